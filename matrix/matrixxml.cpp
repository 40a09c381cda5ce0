// TMatrix as an XML element: the writer and the line-then-tag reader.
#include "matrix/matrix.h"

#include "foundation/matrixbinfile.h"
#include "foundation/platformtext.h"
#include "foundation/safesave.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/suitexml.h"
#include "foundation/textfile.h"
#include "foundation/xmltags.h"
#include "matrix/fileparts.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <exception>

namespace {

constexpr qsizetype FlushBytes = 1 << 20;

void AppendDecimal(QByteArray &bytes, int value) {
  char buf[12];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  bytes.append(buf, res.ptr - buf);
}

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

// Reads lines until the start tag of a matrix element of dim 2 with the wanted id (any id when
// empty); id receives the element's id in lower case.
template <class Source>
bool FindMatrixRoot(Source &src, const QString &DataID, QString &id) {
  QString last;
  const auto next = [&](QString &line) {
    if (!src.NextLine(line)) return false;
    last = line;
    return true;
  };
  while (FindSuiteXMLStart(next, QStringLiteral("matrix"), DataID, id)) {
    try {
      if (IntAfter(AsciiLowerCase(last), QStringLiteral("dim=\""), 5) == 2) return true;
    } catch (const std::exception &) {
    }
  }
  return false;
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
  if (!WriteStrToStream(OutStream, text)) return false;
  // The cell lines are ASCII; they are put together as bytes.
  QByteArray lines;
  bool ok = true;
  for (int r = 0; r < FNRow && ok; ++r) {
    for (int c = 0; c < FNCol; ++c) {
      const double v = Mat[c][r];
      if (v == 0 || std::isnan(v)) continue;
      lines += "<cell ix=\"";
      AppendDecimal(lines, c + 1);
      lines += "\" iy=\"";
      AppendDecimal(lines, r + 1);
      lines += "\">";
      lines += FloatToStrGeneral(v).toLatin1();
      lines += "</cell>\r\n";
    }
    if (lines.size() >= FlushBytes) {
      ok = OutStream.write(lines) == lines.size();
      lines.clear();
    }
  }
  lines += "</matrix>\r\n";
  return ok && OutStream.write(lines) == lines.size();
}

bool TMatrix::WriteToOpenXMLFile(QFile &F, bool CreateHeader, const QString &DataID) const {
  return WriteToXMLStream(F, CreateHeader, DataID);
}

bool TMatrix::SaveAsXMLFile(const QString &FName, const QString &DataID) const {
  return SaveThroughTemporary(
      FName, [&](QIODevice &file) { return WriteToXMLStream(file, true, DataID); });
}

template <class Source>
bool TMatrix::ReadXML(Source &src, const QString &DataID) {
  QString id;
  if (!FindMatrixRoot(src, DataID, id)) return false;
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
