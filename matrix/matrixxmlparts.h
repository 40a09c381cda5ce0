// The pieces of the matrix XML elements shared by the matrix classes: the tag list, the search
// for the start tag of a given dimension, and the two line-and-tag sources (stream, text file).
#pragma once

#include "foundation/basetypes.h"
#include "foundation/declaredsize.h"
#include "foundation/readfailure.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/suitexml.h"
#include "foundation/textfile.h"
#include "foundation/xmltags.h"
#include "foundation/zerocellquota.h"
#include "matrix/fileparts.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <charconv>
#include <exception>
#include <initializer_list>
#include <utility>

inline constexpr qsizetype XMLFlushBytes = 1 << 20;

inline void AppendDecimal(QByteArray &bytes, int value) {
  char buf[12];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  bytes.append(buf, res.ptr - buf);
}

enum TMatrixTag : int {
  tgNumCols = 0,
  tgNumRows = 1,
  tgNumPlanes = 2,
  tgNumTimeSlots = 3,
  tgCell = 4,
  tgEndMatrix = 6,
  tgInvalid = 7
};

inline const TStrArray &MatrixTags() {
  static const TStrArray tags = {QStringLiteral("numcols"),   QStringLiteral("numrows"),
                                 QStringLiteral("numplanes"), QStringLiteral("numtimeslots"),
                                 QStringLiteral("cell"),      QStringLiteral("matrix"),
                                 QStringLiteral("/matrix"),   QStringLiteral("invalidtag")};
  return tags;
}

// The integer right behind key (such as `dim="`) in text; fallback is the position to scan from
// when key is absent (0: no value then).
inline int IntAfter(const QString &text, const QString &key, int fallback) {
  const qsizetype at = text.indexOf(key);
  int pos = at >= 0 ? int(at + key.size()) + 1 : fallback;
  if (pos == 0) return 0;
  return ScanIntAt(text, pos);
}

// Reads lines until the start tag of a matrix element of dimension dim with the wanted id (any
// id when empty); id receives the element's id in lower case.
template <class Source>
bool FindMatrixRoot(Source &src, const QString &DataID, int dim, QString &id) {
  QString last;
  const auto next = [&](QString &line) {
    if (!src.NextLine(line)) return false;
    last = line;
    return true;
  };
  while (FindSuiteXMLStart(next, QStringLiteral("matrix"), DataID, id)) {
    try {
      if (IntAfter(AsciiLowerCase(last), QStringLiteral("dim=\""), 5) == dim) return true;
    } catch (const std::exception &) {
    }
  }
  return false;
}

// A source of the lines and tags of a matrix element that also gives its position and the failure
// at a position of it: a stream or a text file.
struct TMatrixXMLSource {
  virtual ~TMatrixXMLSource() = default;
  virtual bool NextLine(QString &line) = 0;
  virtual int NextTag(QString &attributes, QString &content) = 0;
  virtual int64_t Left() const = 0;
  virtual int64_t Pos() const = 0;
  virtual TReadFailure FailureAt(int64_t at, const QString &reason) = 0;
};

struct TStreamXML final : TMatrixXMLSource {
  explicit TStreamXML(QIODevice &s) : stream(s) {}
  QIODevice &stream;
  bool NextLine(QString &line) override {
    bool end = false;
    line = ReadLineFromStream(stream, end, 0);
    return !(end && line.isEmpty());
  }
  int NextTag(QString &attributes, QString &content) override {
    return ReadXMLTagFromStream(stream, MatrixTags(), attributes, content);
  }
  int64_t Left() const override { return BytesLeft(stream); }
  int64_t Pos() const override { return stream.pos(); }
  TReadFailure FailureAt(int64_t at, const QString &reason) override {
    return DeviceReadFailureAt(stream, at, reason, false);
  }
};

struct TTextXML final : TMatrixXMLSource {
  explicit TTextXML(TTextFile &f) : file(f) {}
  TTextFile &file;
  bool NextLine(QString &line) override {
    if (file.Eof()) return false;
    line = file.ReadLine();
    return true;
  }
  int NextTag(QString &attributes, QString &content) override {
    return ReadXMLTagFromText(file, MatrixTags(), attributes, content);
  }
  int64_t Left() const override { return file.Size() - file.Pos(); }
  int64_t Pos() const override { return file.Pos(); }
  TReadFailure FailureAt(int64_t at, const QString &reason) override {
    return FileReadFailureAt(file.FileName(), at, reason, false);
  }
};

// The storage of nested arrays of cellBytes cells of the declared extents, outermost first
// (counts below 1 make no storage: the container's resize refuses them).
template <class... Extents>
TDeclaredStorage DeclaredCells(int64_t cellBytes, Extents... extents) {
  return TDeclaredStorage().Arrays({int64_t(std::max(extents, 0))...}, cellBytes);
}

// Whether the rest of src vouches for nested arrays of doubles of the declared extents.
template <class Source, class... Extents>
bool DeclaredCellsFit(const Source &src, Extents... extents) {
  return DeclaredCells(8, extents...).FitsSource(src.Left());
}

// The shortest cell line: <cell ix="1" iy="1">0</cell> and CR LF.
inline constexpr int64_t MinXMLCellBytes = 30;

// Appends `<cell ix="x" iy="y">value</cell>` (with ` iz="z"` behind iy when z > 0) and CR LF.
inline void AppendXMLCell(QByteArray &lines, int x, int y, int z, const QByteArray &value) {
  lines += "<cell ix=\"";
  AppendDecimal(lines, x);
  lines += "\" iy=\"";
  AppendDecimal(lines, y);
  if (z > 0) {
    lines += "\" iz=\"";
    AppendDecimal(lines, z);
  }
  lines += "\">";
  lines += value;
  lines += "</cell>\r\n";
}

// Writes a matrix element: the declaration when asked, an empty line, the comment naming
// ClassName, the start tag with vers (6.0 unless given), dim and the id, one element per (tag,
// count), then the cell lines that cellsOfStep(step, lines) appends for step = 0..steps-1 (written
// out as they grow), and the end tag. False when a write fails.
template <class Cells>
bool WriteMatrixXML(QIODevice &Out, bool CreateHeader, const QString &ClassName, int dim,
                    const QString &id, std::initializer_list<std::pair<const char *, int>> counts,
                    int64_t steps, Cells &&cellsOfStep, const char *vers = "6.0") {
  QString text;
  if (CreateHeader) text += QStringLiteral("<?xml version=\"1.0\"?>\r\n");
  text +=
      QStringLiteral("\r\n<!-- ") + ClassName + QStringLiteral(" / QKT Component Suite -->\r\n");
  text += QStringLiteral("<matrix sig=\"QKTCSuite\" vers=\"%1\" dim=\"%2\" id=\"")
              .arg(QLatin1String(vers))
              .arg(dim) +
          EncodeForOneLine(id) + QStringLiteral("\">\r\n");
  for (const auto &[tag, count] : counts)
    text += QStringLiteral("<%1>%2</%1>\r\n").arg(QLatin1String(tag)).arg(count);
  if (!WriteStrToStream(Out, text)) return false;
  // The cell lines are ASCII; they are put together as bytes.
  QByteArray lines;
  for (int64_t step = 0; step < steps; ++step) {
    cellsOfStep(step, lines);
    if (lines.size() >= XMLFlushBytes) {
      if (Out.write(lines) != lines.size()) return false;
      lines.clear();
    }
  }
  lines += "</matrix>\r\n";
  return Out.write(lines) == lines.size();
}

// The tag loop behind the start tag: setCount(tag, n) for tgNumCols, tgNumRows, tgNumPlanes and
// tgNumTimeSlots;
// before the first cell firstCell() (false ends the reading with false); cell(attributes in lower
// case, content) for every cell. True at the end tag; false at an unknown tag, at the end of the
// source or when a handler throws (failure then tells where).
template <class Source, class Count, class First, class Cell>
bool ReadMatrixXMLTags(Source &src, Count &&setCount, First &&firstCell, Cell &&cell,
                       TReadFailure &failure) {
  bool first = true;
  int64_t at = src.Pos();
  try {
    QString attributes, content;
    for (;;) {
      int pos = 1;
      at = src.Pos();
      const int tag = src.NextTag(attributes, content);
      switch (tag) {
        case tgNumCols:
        case tgNumRows:
        case tgNumPlanes:
        case tgNumTimeSlots:
          setCount(tag, ScanIntAt(content, pos));
          break;
        case tgCell:
          if (first) {
            first = false;
            if (!firstCell()) {
              failure = src.FailureAt(at, QStringLiteral("the counts announce more cells than "
                                                         "the length of the file allows"));
              return false;
            }
          }
          cell(AsciiLowerCase(attributes), content);
          break;
        case tgEndMatrix:
          return true;
        case tgInvalid:
          failure = src.FailureAt(at, QStringLiteral("expected </matrix>, found an unknown "
                                                     "element or the end of the data"));
          return false;
        default:
          break;
      }
    }
  } catch (const std::exception &) {
    failure = src.FailureAt(at, QStringLiteral("a count or an index is out of range"));
    return false;
  }
}

// Reads the first matrix element of dimension dim with the id (any when DataID is empty): dataID
// receives its id in lower case, firstCell is true until the first cell; then the tag loop with
// resize() before the first cell. OnChange and OnResize of m fire at the end once an element was
// found. The tag loop's result; false without an element (m untouched). failure receives the
// place and reason of a false, or is cleared.
template <class Source, class M, class Count, class Resize, class Store>
bool ReadMatrixXMLElement(Source &src, const QString &DataID, int dim, M &m, QString &dataID,
                          bool &firstCell, TReadFailure &failure, Count &&setCount, Resize &&resize,
                          Store &&store) {
  failure.Clear();
  QString id;
  if (!FindMatrixRoot(src, DataID, dim, id)) {
    failure = MissingXMLElement(QStringLiteral("matrix dim=\"%1\"").arg(dim), DataID);
    return false;
  }
  dataID = id;
  firstCell = true;
  const bool result = ReadMatrixXMLTags(
      src, setCount,
      [&] {
        firstCell = false;
        return resize();
      },
      store, failure);
  m.Changed();
  m.Resized();
  return result;
}

// The same for a two-dimensional matrix: numcols and numrows go to auxCol and auxRow, the first
// cell resizes m to them (refused when the rest of the source cannot vouch for the storage, see
// declaredsize.h), every cell goes to
// store(column, row, content).
template <class Source, class M, class Store>
bool ReadMatrix2DXMLElement(Source &src, const QString &DataID, M &m, QString &dataID,
                            bool &firstCell, int &auxCol, int &auxRow, TReadFailure &failure,
                            Store &&store) {
  return ReadMatrixXMLElement(
      src, DataID, 2, m, dataID, firstCell, failure,
      [&](int tag, int n) {
        if (tag == tgNumCols) auxCol = n;
        if (tag == tgNumRows) auxRow = n;
      },
      [&] { return ResizeFromFile(m, auxCol, auxRow, src.Left()); },
      [&](const QString &lower, const QString &content) {
        store(IntAfter(lower, QStringLiteral("ix=\""), 0),
              IntAfter(lower, QStringLiteral("iy=\""), 0), content);
      });
}
