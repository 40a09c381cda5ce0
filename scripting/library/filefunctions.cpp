// The script functions for file names, files, folders and matrix files. Relative names lie in
// the work directory; every file written or folder made passes the write rule first.
#include "foundation/arrayimage.h"
#include "foundation/filesys.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/matrixtextfile.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/scriptstate.h"
#include "scripting/library/writerule.h"

#include <QFileInfo>

namespace {

using C = TPsCall;

// For names that are only read or looked up; handlers that write pass the script's name to the
// write rule instead.
QString FileArg(const C &c, int i) {
  return ScriptFileName(c.Str(i));
}

// Writer's result on the file of argument i, written through the write rule; an empty name
// reaches Writer empty (the routines refuse it, or mean the clipboard by it).
template <class F>
int WrittenArg(const C &c, int i, F &&Writer) {
  // Writer has to use the name it is handed, not fetch the argument again, as only that name has
  // gone through the write rule. Its int result becomes the script's result.
  return c.Str(i).isEmpty() ? Writer(QString()) : WriteScriptFile(c.Str(i), Writer);
}

// The platform's name parts: the path up to and with the last "/", the name after it, the
// extension from the last dot of the name.
QString FilePathPart(const QString &name) {
  // Without a "/", lastIndexOf gives -1 and the sum is 0, so the path is empty. "a/b/c.txt" gives
  // "a/b/".
  return name.left(name.lastIndexOf(u'/') + 1);
}

QString FileNamePart(const QString &name) {
  // The same -1 + 1 = 0 returns the whole string when there is no "/"; a name ending in "/" gives
  // an empty one.
  return name.mid(name.lastIndexOf(u'/') + 1);
}

QString FileExtPart(const QString &name) {
  // The dot is sought in the file name alone, so that "run.1/data" has no extension instead of
  // ".1/data". The dot stays in the result: "x.tar.gz" gives ".gz".
  const QString file = FileNamePart(name);
  const int dot = file.lastIndexOf(u'.');
  return dot < 0 ? QString() : file.mid(dot);
}

// The Extract functions cut the script's text as it stands, without resolving it against the work
// directory, so a relative name yields a relative path.
std::vector<TScriptHead> NameHeads() {
  return {
      {"function ExtractFileExt (FName: string): string;",
       [](C &c) { c.SetStr(FileExtPart(c.Str(0))); }},
      {"function ExtractFileName (FName: string): string;",
       [](C &c) { c.SetStr(FileNamePart(c.Str(0))); }},
      {"function ExtractFilePath (FName: string): string;",
       [](C &c) { c.SetStr(FilePathPart(c.Str(0))); }},
      {"function StripFileExt (FName: string): string;",
       [](C &c) { c.SetStr(StripFileExt(c.Str(0))); }},
      {"function ScriptFName: string;", [](C &c) { c.SetStr(RunningScriptFileName); }},
  };
}

std::vector<TScriptHead> FolderHeads() {
  return {
      {"procedure AppendToTextFile (FName, Text: string);",
       [](C &c) {
         // Calls the write rule directly and not through WrittenArg, so an empty name goes to
         // WriteScriptFile as well. The heading is a procedure, and no result reaches the script.
         WriteScriptFile(c.Str(0), [&](const QString &f) { AppendToTextFile(f, c.Str(1)); });
       }},
      {"function FileExists (FName: string): boolean;",
       [](C &c) { c.SetBool(QFileInfo(FileArg(c, 0)).isFile()); },
       "FileExists (\"{FName}\"): {R:b}"},
      {"function ForceDirectories (Dir: string): boolean;",
       [](C &c) { c.SetBool(!c.Str(0).isEmpty() && MakeScriptFolders(c.Str(0))); },
       "ForceDirectories (\"{Dir}\"): {R:b}"},
      {"function ScanFolder (FileMask: string; IncludeSubDirs: boolean; SL: TSTringList): integer;",
       [](C &c) {
         // The pointer can be null; the scan is then skipped and the result is 0.
         QStringList *lines = StringListArg(c, 2);
         if (lines) ScanFolder(FileArg(c, 0), c.Bool(1), lines);
         // The result is the length of the whole list after the scan, not a count reported by
         // ScanFolder.
         c.SetInt(lines ? lines->size() : 0);
       },
       "ScanFolder  (\"{FileMask}\",{IncludeSubDirs:b},StringList): {R}"},
      {"function ReadHeaderOfASC (FName: string; var Comment: string; var NFeat, NObj: integer; "
       "var ClInf, NamFeat, NamObj, NominalVars: boolean): integer;",
       [](C &c) {
         // The locals start from the script's own values, so whatever ReadHeaderOfASC leaves alone
         // goes back unchanged.
         QString comment = c.Str(1);
         int nFeat = int(c.Int(2)), nObj = int(c.Int(3));
         bool clInf = c.Bool(4), namFeat = c.Bool(5), namObj = c.Bool(6), nominal = c.Bool(7);
         c.SetInt(
             ReadHeaderOfASC(FileArg(c, 0), comment, nFeat, nObj, clInf, namFeat, namObj, nominal));
         // All seven var arguments are written back whatever the result code, unlike LoadMatrix,
         // which assigns only on success.
         SetVarArg(c, 1, TPsValue::Str(comment));
         SetVarArg(c, 2, TPsValue::Int(nFeat));
         SetVarArg(c, 3, TPsValue::Int(nObj));
         // The pairs copy the flags, so this list has to come after the header is read. The first
         // pair spells out its type so that the others can be plain braces.
         for (auto [i, b] : {std::pair{4, clInf}, {5, namFeat}, {6, namObj}, {7, nominal}})
           SetVarArg(c, i, TPsValue::Bool(b));
       },
       "ReadHeaderOfASC (\"{FName}\",\"{Comment}\",{NFeat,NObj},{ClInf,NamFeat,NamObj,"
       "NominalVars:b}): {R}"},
  };
}

std::vector<TScriptHead> MatrixFileHeads() {
  return {
      {"function LoadMatrix (FName: string; var Matrix: TDouble2DArray; var Comment: string): "
       "integer;",
       [](C &c) {
         // Loading fills locals, and the script's matrix and comment are assigned only when the
         // result is 0; a failed load leaves both as they were.
         TDouble2DArray m;
         QString comment;
         const int result = LoadMatrixTextFile(FileArg(c, 0), m, comment);
         if (result == 0) {
           StoreArray(c.Arg(1), m);
           SetVarArg(c, 2, TPsValue::Str(comment));
         }
         c.SetInt(result);
       },
       "LoadMatrix (\"{FName}\",Matrix,\"{Comment}\"): {R}"},
      {"function StoreMatrix (FName: string; Overwrite: boolean; Matrix: TDouble2DArray; Comment: "
       "string): integer;",
       [](C &c) {
         // The matrix argument is converted inside the lambda, so that work is done only when the
         // writer is actually called.
         c.SetInt(WrittenArg(c, 0, [&](const QString &f) {
           return StoreMatrixTextFile(f, c.Bool(1), ArgArray<TDouble2DArray>(c, 2), c.Str(3));
         }));
       },
       "StoreMatrix (\"{FName}\",{Overwrite:b},Matrix,\"{Comment:nc}\"): {R}"},
      {"function SaveMatrixAsASC (FName: string; Data: TDouble2DArray; Comment: string; ColNames, "
       "RowNames: TStrArray): integer;",
       [](C &c) {
         // Converted before the writer is chosen, because whether the matrix is empty decides
         // which way the call goes.
         const auto data = ArgArray<TDouble2DArray>(c, 1);
         const auto save = [&](const QString &f) {
           return SaveMatrixAsASCFile(f, data, c.Str(2), ArgArray<TStrArray>(c, 3),
                                      ArgArray<TStrArray>(c, 4));
         };
         // An empty matrix goes to the save routine with an empty name, past the write rule, so
         // the named file isn't involved and the script still gets the routine's own result code.
         c.SetInt(data.empty() ? save(QString()) : WrittenArg(c, 0, save));
       },
       "SaveMatrixAsASC (\"{FName}\",Data,\"{Comment}\",ColNames,RowNames): {R}"},
      {"function SaveMatrixAsImg (FName: string; Data: TInt2DArray; MagFact: integer): integer;",
       [](C &c) {
         // MagFact is passed on as given; its range isn't checked here.
         c.SetInt(WrittenArg(c, 0, [&](const QString &f) {
           return SaveMatrixAsImg(f, ArgArray<TInt2DArray>(c, 1), int(c.Int(2)));
         }));
       },
       "SaveMatrixAsImg (\"{FName}\",Data,{MagFact}): {R}"},
  };
}

}  // namespace

// Joins the three groups into one provider, which has to be complete before the last line moves it
// away. A new group of headings takes effect only once it is added to the loop's list.
void AddScriptFileApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library files");
  for (auto heads : {NameHeads(), FolderHeads(), MatrixFileHeads()})
    p.LibraryHeads.insert(p.LibraryHeads.end(), heads.begin(), heads.end());
  AddScriptApiProvider(std::move(p));
}
