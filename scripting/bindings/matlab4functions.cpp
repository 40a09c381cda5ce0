// The host functions for MAT files on a script's TMixedFStream: recognising level 4 and 5, the
// matrices of a level-4 file, their headers and values. The level-4 routines write their own
// trace lines, so that GetML4FileInfo shows the calls it makes as the script's own would.
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"

#include "dataedit/matlab4.h"
#include "dataedit/matlab5workspace.h"
#include "foundation/formatting.h"
#include "foundation/streams.h"
#include "scripting/library/scriptstate.h"

namespace {

using C = TPsCall;

// Gives the stream in parameter 0 as a reference. The null test is made here once, so that the
// routines below can use the result directly; a script that passes no stream gets an exception and
// no result code.
TMixedFStream &Stream(const C &c) {
  TMixedFStream *s = ScriptArg<TMixedFStream>(c, 0);
  if (!s)
    throw EPsScriptError(QStringLiteral("EAccessViolation"),
                         QStringLiteral("Invalid object reference"));
  return *s;
}

void Trace(const QString &line) {
  if (FuncMonOn) ScriptOut(line);
}

// Shared by CountMatrices and FileInfo, so that both write the same trace line for the count.
int CountTraced(TMixedFStream &s, std::vector<int64_t> &offsets) {
  const int r = CountML4Matrices(s, offsets);
  Trace(QStringLiteral("CountML4Matrices (IFile,Offsets): %1").arg(r));
  return r;
}

// The sizes and the name become 0 and empty, then the header's on success.
int InfoTraced(TMixedFStream &s, int64_t offset, int &cols, int &rows, QString &name) {
  cols = rows = 0;
  name.clear();
  // The header is read into a local record first, so that a failing call leaves the cleared values
  // in place. The trace line then shows 0, 0 and an empty name beside the error code.
  TMatlab4MatrixInfo info;
  const int r = GetML4MatrixInfo(s, offset, info);
  if (r == ml4OK) {
    cols = info.NrOfColumns;
    rows = info.NrOfRows;
    name = info.MatrixName;
  }
  Trace(QStringLiteral("GetML4MatrixInfo (IFile,%1,%2,\"%3\"): %4")
            .arg(cols)
            .arg(rows)
            .arg(name)
            .arg(r));
  return r;
}

// Builds the host function for one level test. The closure keeps the pointer in name, not a copy
// of the text, so name has to outlive the table; the string literals in MatFileHostHeads do.
TPsNative IsLevel(bool (*test)(QFile &), const char *name) {
  return [test, name](C &c) {
    TMixedFStream &s = Stream(c);
    const bool r = test(s);
    Trace(QStringLiteral("%1 (%2): %3").arg(QLatin1String(name), s.fileName(), BoolToText(r, 0)));
    c.SetBool(r);
  };
}

void CountMatrices(C &c) {
  std::vector<int64_t> offsets;
  const int r = CountTraced(Stream(c), offsets);
  // A negative count is an error code and leaves the script's Offsets as it was. A count of 0
  // still replaces the array.
  if (r >= 0) SetVarArray(c, 1, TIntArray(offsets.begin(), offsets.end()));
  c.SetInt(r);
}

void MatrixInfo(C &c) {
  int cols = 0, rows = 0;
  QString name;
  c.SetInt(InfoTraced(Stream(c), c.Int(1), cols, rows, name));
  SetVarInt(c, 2, cols);
  SetVarInt(c, 3, rows);
  SetVarStr(c, 4, name);
}

void FileInfo(C &c) {
  TMixedFStream &s = Stream(c);
  std::vector<int64_t> offsets;
  const int n = CountTraced(s, offsets);
  // The script gets the count even when it is negative or 0; the three arrays are replaced only
  // for a positive count.
  SetVarInt(c, 1, n);
  int r = -1;
  if (n > 0) {
    TIntArray cols(static_cast<size_t>(n)), rows(static_cast<size_t>(n));
    TStrArray names(static_cast<size_t>(n));
    // Index i stands for the same matrix in offsets and in the three arrays. The codes of the
    // single calls are not collected: a header that fails leaves 0, 0 and an empty name at its
    // index, and the function still returns 0.
    for (size_t i = 0; i < size_t(n); ++i) InfoTraced(s, offsets[i], cols[i], rows[i], names[i]);
    SetVarArray(c, 2, cols);
    SetVarArray(c, 3, rows);
    SetVarArray(c, 4, names);
    r = 0;
  }
  Trace(QStringLiteral("GetML4FileInfo (IFile,%1,NCols[],NRows[],MatNames[]): %2").arg(n).arg(r));
  c.SetInt(r);
}

void LoadMatrix(C &c) {
  TDouble2DArray data;
  QString name;
  const int r = LoadML4Matrix(Stream(c), c.Int(1), data, name);
  // Only a successful load writes to DataArr and MName; otherwise the script's variables keep
  // their contents.
  if (r == ml4OK) {
    SetVarArray(c, 2, data);
    SetVarStr(c, 3, name);
  }
  c.SetInt(r);
}

}  // namespace

// Only LoadML4Matrix has a trace template, because its host function writes no line of its own. A
// template on one of the other rows would trace that call twice.
std::vector<TScriptHead> MatFileHostHeads() {
  return {
      {"function IsML4File(IFile: TMixedFStream): boolean;", IsLevel(IsML4File, "IsML4File")},
      {"function IsML5File(IFile: TMixedFStream): boolean;",
       IsLevel(&TMatlab5Workspace::IsML5File, "IsML5File")},
      {"function CountML4Matrices (IFile: TMixedFStream; var Offsets: TIntArray): integer;",
       CountMatrices},
      {"function GetML4MatrixInfo (IFile: TMixedFStream; Offset: integer; var NCols, NRows: "
       "integer; var MatName: string): integer;",
       MatrixInfo},
      {"function GetML4FileInfo (IFile: TMixedFStream; var NrOfMatrices: integer; var NCols, "
       "NRows: TIntArray; var MatNames: TStrArray): integer;",
       FileInfo},
      {"function LoadML4Matrix (IFile: TMixedFStream; Offset: integer; var DataArr: "
       "TDouble2DArray; var MName: string): integer;",
       LoadMatrix, "LoadML4Matrix (IFile,{Offset},DataArr,\"{MName}\"): {R}"},
  };
}
