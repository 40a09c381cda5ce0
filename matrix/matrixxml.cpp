// TMatrix as an XML element: the writer and the line-then-tag reader.
#include "matrix/matrix.h"

#include "foundation/floattostr.h"
#include "foundation/htmlsupport.h"
#include "foundation/matrixbinfile.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/textfile.h"
#include "foundation/xmltags.h"
#include "matrix/fileparts.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <exception>

namespace {

constexpr qsizetype FlushChars = 1 << 20;

enum TMatrixTag { tgNumCols = 0, tgNumRows = 1, tgCell = 4, tgEndMatrix = 6, tgInvalid = 7 };

const TStrArray &MatrixTags() {
  static const TStrArray tags = {QStringLiteral("numcols"),   QStringLiteral("numrows"),
                                 QStringLiteral("numplanes"), QStringLiteral("numtimeslots"),
                                 QStringLiteral("cell"),      QStringLiteral("matrix"),
                                 QStringLiteral("/matrix"),   QStringLiteral("invalidtag")};
  return tags;
}

// The integer right behind key (such as `dim="`) in text; fallback is the position to scan from
// when key is absent (0: no value then).
int IntAfter(const QString &text, const QString &key, int fallback) {
  const qsizetype at = text.indexOf(key);
  int pos = at >= 0 ? int(at + key.size()) + 1 : fallback;
  if (pos == 0) return 0;
  return ScanIntAt(text, pos);
}

// The id of a lower-cased root line: the text between the quotes after `id=`, trimmed, its
// entities decoded.
QString IdOfRootLine(const QString &line) {
  const qsizetype p = line.indexOf(QStringLiteral("id=\""));
  if (p < 0) return QString();
  const qsizetype close = line.indexOf(u'"', p + 4);
  if (close < 0) return QString();
  return AsciiLowerCase(DecodeHTMLEntities(StripLTBlanks(line.mid(p + 4, close - p - 4))));
}

bool IsRootLine(const QString &lower, const QString &wantedId, QString &id) {
  if (!lower.contains(QStringLiteral("<matrix")) || !lower.contains(QStringLiteral("qktcsuite")))
    return false;
  try {
    if (IntAfter(lower, QStringLiteral("dim=\""), 5) != 2) return false;
  } catch (const std::exception &) {
    return false;
  }
  id = IdOfRootLine(lower);
  return wantedId.isEmpty() || id == wantedId;
}

struct TStreamXML {
  QIODevice &stream;
  bool NextLine(QString &line) {
    bool end = false;
    line = ReadLineFromStream(stream, end, 0);
    return !(end && line.isEmpty());
  }
  int NextTag(QString &attributes, QString &content) {
    return ReadXMLTagFromStream(stream, MatrixTags(), attributes, content);
  }
};

struct TTextXML {
  TTextFile &file;
  bool NextLine(QString &line) {
    if (file.Eof()) return false;
    line = file.ReadLine();
    return true;
  }
  int NextTag(QString &attributes, QString &content) {
    return ReadXMLTagFromText(file, MatrixTags(), attributes, content);
  }
};

}  // namespace

bool TMatrix::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                               const QString &DataID) const {
  const QString id = DataID.isEmpty() ? FDataID : DataID;
  QString text;
  if (CreateHeader) text += QStringLiteral("<?xml version=\"1.0\"?>\r\n");
  text += QStringLiteral("\r\n<!-- TMatrix / QKT Component Suite -->\r\n");
  text += QStringLiteral("<matrix sig=\"QKTCSuite\" vers=\"6.0\" dim=\"2\" id=\"") +
          EncodeForOneLine(id) + QStringLiteral("\">\r\n");
  text +=
      QStringLiteral("<numcols>%1</numcols>\r\n<numrows>%2</numrows>\r\n").arg(FNCol).arg(FNRow);
  bool ok = true;
  for (int r = 0; r < FNRow && ok; ++r) {
    for (int c = 0; c < FNCol; ++c) {
      const double v = Mat[c][r];
      if (v == 0 || std::isnan(v)) continue;
      text += QStringLiteral("<cell ix=\"%1\" iy=\"%2\">").arg(c + 1).arg(r + 1) + FloatToStr(v) +
              QStringLiteral("</cell>\r\n");
    }
    if (text.size() >= FlushChars) {
      ok = WriteStrToStream(OutStream, text);
      text.clear();
    }
  }
  text += QStringLiteral("</matrix>\r\n");
  return ok && WriteStrToStream(OutStream, text);
}

bool TMatrix::WriteToOpenXMLFile(QFile &F, bool CreateHeader, const QString &DataID) const {
  return WriteToXMLStream(F, CreateHeader, DataID);
}

bool TMatrix::SaveAsXMLFile(const QString &FName, const QString &DataID) const {
  QSaveFile file(FName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!WriteToXMLStream(file, true, DataID)) {
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

template <class Source>
bool TMatrix::ReadXML(Source &src, const QString &DataID) {
  const QString wanted = AsciiLowerCase(DataID);
  QString line, id;
  bool found = false;
  while (!found && src.NextLine(line)) found = IsRootLine(AsciiLowerCase(line), wanted, id);
  if (!found) return false;
  FDataID = id;
  FirstCell = true;
  bool result = false;
  try {
    QString attributes, content;
    for (bool more = true; more;) {
      int pos = 1;
      switch (src.NextTag(attributes, content)) {
        case tgNumCols:
          FAuxCol = ScanIntAt(content, pos);
          break;
        case tgNumRows:
          FAuxRow = ScanIntAt(content, pos);
          break;
        case tgCell: {
          if (FirstCell) {
            FirstCell = false;
            if (int64_t(FAuxCol) * FAuxRow > MaxCellsFromFile) {
              more = false;
              break;
            }
            Resize(FAuxCol, FAuxRow);
          }
          const QString lower = AsciiLowerCase(attributes);
          const int col = IntAfter(lower, QStringLiteral("ix=\""), 0);
          const int row = IntAfter(lower, QStringLiteral("iy=\""), 0);
          SetVal(col, row, ScanNumberAt(content, true, dsDot, pos));
          break;
        }
        case tgEndMatrix:
          result = true;
          more = false;
          break;
        case tgInvalid:
          more = false;
          break;
        default:
          break;
      }
    }
  } catch (const std::exception &) {
    result = false;
  }
  Changed();
  Resized();
  return result;
}

bool TMatrix::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  TStreamXML src{InStream};
  return ReadXML(src, DataID);
}

bool TMatrix::ReadFromOpenXMLFile(TTextFile &F, const QString &DataID) {
  TTextXML src{F};
  return ReadXML(src, DataID);
}

bool TMatrix::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  TTextFile file;
  if (!file.Open(FName)) return false;
  return ReadFromOpenXMLFile(file, DataID);
}
