// The script class TMatlab5Workspace: named 2-D, 3-D and 4-D real arrays and character arrays,
// read from a MAT level-5 file the script opened as a TFileStream and saved through the write
// rule.
#include "scripting/bindings/matlab5binding.h"

#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"
#include "scripting/library/scriptstate.h"
#include "scripting/library/writerule.h"

#include <QFile>

namespace {

using T = TScriptMatlab5Workspace;

// The workspace the script's call was made on. T derives from TMatlab5Workspace, so the member
// pointers taken from that base class can be applied to the result.
T &W(const TPsCall &c) {
  return ScriptSelf<T>(c);
}

// The helpers from here on turn a member pointer into a host function, so that one body serves the
// 2-D, 3-D and 4-D variants. A names the array type and must be the one the member function takes.
template <class A>
TPsNative Add(int (TMatlab5Workspace::*op)(const QString &, const A &)) {
  return [op](TPsCall &c) { c.SetInt((W(c).*op)(c.Str(0), ArrayArg<A>(c, 1))); };
}

template <class A>
TPsNative CopyTo(int (TMatlab5Workspace::*op)(int, A &) const) {
  return [op](TPsCall &c) {
    // The local array starts with the script's contents and is written back whatever the result
    // code is. When the workspace call leaves it alone, for instance after an error, the script
    // gets its own values again.
    A dest = ArrayArg<A>(c, 1);
    c.SetInt((W(c).*op)(ArgI(c, 0), dest));
    SetVarArray(c, 1, dest);
  };
}

template <class A>
TPsNative CopyFrom(int (TMatlab5Workspace::*op)(int, const A &)) {
  // The source array is only read, so nothing goes back to the script, unlike in CopyTo.
  return [op](TPsCall &c) { c.SetInt((W(c).*op)(ArgI(c, 0), ArrayArg<A>(c, 1))); };
}

TPsNative DimOf(int (TMatlab5Workspace::*op)(int, TDims) const) {
  // The script's Dim arrives as an integer and is cast without conversion, so TDims must number
  // its values the same way in the script and in the host.
  return [op](TPsCall &c) { c.SetInt((W(c).*op)(ArgI(c, 0), TDims(c.Int(1)))); };
}

TPsNative Find(int (TMatlab5Workspace::*op)(const QString &) const) {
  return [op](TPsCall &c) { c.SetInt((W(c).*op)(c.Str(0))); };
}

// GetDims2DMat ... GetDims4DMat: the sizes into the var parameters 1 .. N.
template <int N>
TPsNative GetDims() {
  // N is the number of dimensions and must be 2, 3 or 4: s has room for four sizes, and any N
  // below 2 would match no branch and leave r at -1.
  return [](TPsCall &c) {
    int s[4] = {};
    // Parameter 0 is the matrix index, so size k sits in parameter k + 1: for N = 2, s[0] is sx in
    // parameter 1 and s[1] is sy in parameter 2. Reading the old values first means that sizes the
    // call does not set go back as they were.
    for (int k = 0; k < N; ++k) s[k] = ArgI(c, k + 1);
    const int idx = ArgI(c, 0);
    int r = -1;
    if constexpr (N == 2) r = W(c).GetDims2DMat(idx, s[0], s[1]);
    if constexpr (N == 3) r = W(c).GetDims3DMat(idx, s[0], s[1], s[2]);
    if constexpr (N == 4) r = W(c).GetDims4DMat(idx, s[0], s[1], s[2], s[3]);
    for (int k = 0; k < N; ++k) SetVarInt(c, k + 1, s[k]);
    c.SetInt(r);
  };
}

// The value of a cell into the last parameter (unchanged when the cell is outside).
template <int N>
TPsNative CellOf() {
  return [](TPsCall &c) {
    // The parameters are the matrix index, N cell indices and then the value, which puts the value
    // at N + 1. For CellOf3DMat these are MatIdx at 0, ix, iy and il at 1 to 3, and value at 4.
    double v = c.Real(N + 1);
    const int idx = ArgI(c, 0);
    int r = -1;
    if constexpr (N == 2) r = W(c).CellOf2DMat(idx, ArgI(c, 1), ArgI(c, 2), v);
    if constexpr (N == 3) r = W(c).CellOf3DMat(idx, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), v);
    if constexpr (N == 4)
      r = W(c).CellOf4DMat(idx, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), v);
    SetVarReal(c, N + 1, v);
    c.SetInt(r);
  };
}

// The trace shows the stream's file name, which the template cannot reach.
void LoadMATFile(TPsCall &c) {
  // The cast gives null both for a null stream and for a stream that is no QFile, such as one in
  // memory, so the single test below covers both cases. The workspace reads from a QFile, and the
  // trace needs its fileName.
  auto *file = dynamic_cast<QFile *>(PsStreamOf(*c.Exec, c.Object(0)));
  if (!file)
    throw EPsScriptError(QStringLiteral("EAccessViolation"),
                         QStringLiteral("LoadMATFile: IFile is no open file stream"));
  const int r = W(c).LoadMATFile(*file);
  c.SetInt(r);
  // Written after the load, so the line shows the result code, also that of a failed load. A call
  // that ends in the exception above leaves no line here.
  if (FuncMonOn) ScriptOut(QStringLiteral("LoadMATFile (\"%1\"): %2").arg(file->fileName()).arg(r));
}

// Builds the script's record from the host's header. The items carry no field names and are told
// apart by position alone: text, version, byte swapping. A field added to or moved in the script's
// TMatlab5Header needs the same change here.
TPsValue HeaderRecord(const TMatlab5Header &h) {
  TPsValue r(vkBlock, 0);
  r.B = std::make_shared<TPsBlock>();
  r.B->ByValue = true;
  r.B->Items = {TPsValue::Str(h.DescriptiveText), TPsValue::Int(h.Version),
                TPsValue::Bool(h.ByteSwapping)};
  return r;
}

std::vector<TBindingRow> Methods() {
  using M = TMatlab5Workspace;
  // A row holds the Pascal declaration, the host function, the kind of binding, a df flag and the
  // trace template. Names in braces in a template are parameter names from the declaration and R
  // is the result, so a renamed parameter has to be changed in both strings. The bkDirect rows
  // have no template; LoadMATFile is bkTraced without one because it writes its own line.
  return {
      CreateRow<T>("constructor Create;"),
      {"function Add2DMat (MatrixName: string; DataArr: TDouble2DArray): integer;",
       Add<TDouble2DArray>(&M::Add2DMat), bkTraced, dfNone,
       "Add2DMat (\"{MatrixName}\",DataArr): {R}"},
      {"function Add3DMat (MatrixName: string; DataArr: TDouble3DArray): integer;",
       Add<TDouble3DArray>(&M::Add3DMat), bkTraced, dfNone,
       "Add3DMat (\"{MatrixName}\",DataArr): {R}"},
      {"function Add4DMat (MatrixName: string; DataArr: TDouble4DArray): integer;",
       Add<TDouble4DArray>(&M::Add4DMat), bkTraced, dfNone,
       "Add4DMat (\"{MatrixName}\",DataArr): {R}"},
      {"function AddCharArray (MatrixName: string; content: string): integer;",
       [](TPsCall &c) { c.SetInt(W(c).AddCharArray(c.Str(0), c.Str(1))); }, bkTraced, dfNone,
       "AddCharArray (\"{MatrixName}\",\"{content}\"): {R}"},
      {"function CopyTo2DMat (MatIdx: integer; var DestMat: TDouble2DArray): integer;",
       CopyTo<TDouble2DArray>(&M::CopyTo2DMat), bkTraced, dfNone,
       "CopyTo2DMat ({MatIdx},DestMat): {R}"},
      {"function CopyTo3DMat (MatIdx: integer; var DestMat: TDouble3DArray): integer;",
       CopyTo<TDouble3DArray>(&M::CopyTo3DMat), bkTraced, dfNone,
       "CopyTo3DMat ({MatIdx},DestMat): {R}"},
      {"function CopyTo4DMat (MatIdx: integer; var DestMat: TDouble4DArray): integer;",
       CopyTo<TDouble4DArray>(&M::CopyTo4DMat), bkTraced, dfNone,
       "CopyTo4DMat ({MatIdx},DestMat): {R}"},
      {"function CopyFrom2DMat (MatIdx: integer; SrcMat: TDouble2DArray): integer;",
       CopyFrom<TDouble2DArray>(&M::CopyFrom2DMat), bkTraced, dfNone,
       "CopyFrom2DMat ({MatIdx},SrcMat): {R}"},
      {"function CopyFrom3DMat (MatIdx: integer; SrcMat: TDouble3DArray): integer;",
       CopyFrom<TDouble3DArray>(&M::CopyFrom3DMat), bkTraced, dfNone,
       "CopyFrom3DMat ({MatIdx},SrcMat): {R}"},
      {"function CopyFrom4DMat (MatIdx: integer; SrcMat: TDouble4DArray): integer;",
       CopyFrom<TDouble4DArray>(&M::CopyFrom4DMat), bkTraced, dfNone,
       "CopyFrom4DMat ({MatIdx},SrcMat): {R}"},
      {"function CopyCharArrayFromString (MatIdx: integer; Content: string): integer;",
       [](TPsCall &c) { c.SetInt(W(c).CopyCharArrayFromString(ArgI(c, 0), c.Str(1))); }, bkDirect},
      {"function CopyCharArrayToString (MatIdx: integer; var Content: string): integer;",
       [](TPsCall &c) {
         // Content is a var parameter: the local string starts with the script's text, so a call
         // that does not set it hands the same text back.
         QString content = c.Str(1);
         c.SetInt(W(c).CopyCharArrayToString(ArgI(c, 0), content));
         SetVarStr(c, 1, content);
       },
       bkDirect},
      {"function DimOf2DMat (MatIdx: integer; Dim: TDims): integer;", DimOf(&M::DimOf2DMat),
       bkDirect},
      {"function DimOf3DMat (MatIdx: integer; Dim: TDims): integer;", DimOf(&M::DimOf3DMat),
       bkDirect},
      {"function DimOf4DMat (MatIdx: integer; Dim: TDims): integer;", DimOf(&M::DimOf4DMat),
       bkDirect},
      {"function Find2DMat (MatrixName: string): integer;", Find(&M::Find2DMat), bkTraced, dfNone,
       "Find2DMat (\"{MatrixName}\"): {R}"},
      {"function Find3DMat (MatrixName: string): integer;", Find(&M::Find3DMat), bkTraced, dfNone,
       "Find3DMat (\"{MatrixName}\"): {R}"},
      {"function Find4DMat (MatrixName: string): integer;", Find(&M::Find4DMat), bkTraced, dfNone,
       "Find4DMat (\"{MatrixName}\"): {R}"},
      {"function FindCharArray (MatrixName: string): integer;", Find(&M::FindCharArray), bkTraced,
       dfNone, "FindCharArray (\"{MatrixName}\"): {R}"},
      FreeRow("procedure Free;", "TMatlab5Workspace"),
      {"function GetDims2DMat (MatIdx: integer; var sx, sy: integer): integer;", GetDims<2>(),
       bkTraced, dfNone, "GetDims2DMat ({MatIdx,sx,sy}): {R}"},
      {"function GetDims3DMat (MatIdx: integer; var sx, sy, sl: integer): integer;", GetDims<3>(),
       bkTraced, dfNone, "GetDims3DMat ({MatIdx,sx,sy,sl}): {R}"},
      {"function GetDims4DMat (MatIdx: integer; var sx, sy, sl, st: integer): integer;",
       GetDims<4>(), bkTraced, dfNone, "GetDims4DMat ({MatIdx,sx,sy,sl,st}): {R}"},
      {"function LoadMATFile (IFile: TFileStream): integer;", LoadMATFile, bkTraced},
      {"function CellOf2DMat (MatIdx: integer; ix, iy: integer; var value: double): integer;",
       CellOf<2>(), bkDirect},
      {"function CellOf3DMat (MatIdx: integer; ix, iy, il: integer; var value: double): integer;",
       CellOf<3>(), bkDirect},
      {"function CellOf4DMat (MatIdx: integer; ix, iy, il, it: integer; var value: double): "
       "integer;",
       CellOf<4>(), bkDirect},
      {"function SaveMATFile (FileName: string): integer;",
       [](TPsCall &c) {
         // The file is saved under the name f that WriteFileArg passes in, not under the script's
         // FileName, so that the write rule decides on the target. Calling SaveMATFile with
         // c.Str(0) would go round that rule.
         c.SetInt(WriteFileArg(c, 0, [&](const QString &f) { return W(c).SaveMATFile(f); }));
       },
       bkTraced, dfNone,
       "SaveMATFile (\"{FileName}\"): {R}"},
  };
}

// For the indexed name properties: the index in the script's brackets arrives as parameter 0.
TPsNative NameOf(QString (TMatlab5Workspace::*op)(int) const) {
  return [op](TPsCall &c) { c.SetStr((W(c).*op)(ArgI(c, 0))); };
}

TPsNative Count(int (TMatlab5Workspace::*op)() const) {
  return [op](TPsCall &c) { c.SetInt((W(c).*op)()); };
}

std::vector<TPropertyRow> Properties() {
  using M = TMatlab5Workspace;
  // The second string gives the type of the property, followed by the types of its indices:
  // "string integer" is a string with one integer index. The last entry is the setter; it is null
  // in every row, so scripts can read these properties but not assign them.
  return {
      {"MATFileHeader", "TMatlab5Header",
       [](TPsCall &c) { *c.Result = HeaderRecord(W(c).MATFileHeader()); }, nullptr},
      {"NameOf2DMat", "string integer", NameOf(&M::NameOf2DMat), nullptr},
      {"NameOf3DMat", "string integer", NameOf(&M::NameOf3DMat), nullptr},
      {"NameOf4DMat", "string integer", NameOf(&M::NameOf4DMat), nullptr},
      {"NameOfCharArray", "string integer", NameOf(&M::NameOfCharArray), nullptr},
      {"NrOf2DMats", "integer", Count(&M::NrOf2DMats), nullptr},
      {"NrOf3DMats", "integer", Count(&M::NrOf3DMats), nullptr},
      {"NrOf4DMats", "integer", Count(&M::NrOf4DMats), nullptr},
      {"NrOfCharArrays", "integer", Count(&M::NrOfCharArrays), nullptr},
  };
}

}  // namespace

const TClassBinding &TMatlab5WorkspaceBinding() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference. As a local static it does not depend on the order in which the static objects of
  // different source files are set up.
  static const TClassBinding b{QStringLiteral("TMatlab5Workspace"), Methods(), Properties()};
  return b;
}
