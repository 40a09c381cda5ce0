// The host functions for the data set, the program's folders and files, favourites, settings
// and a few text helpers. Files written or deleted pass the write rule first.
#include "foundation/filesys.h"
#include "foundation/openarrays_files.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "scripting/host/hostapi.h"
#include "scripting/host/systemparams.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/scriptstate.h"
#include "scripting/library/writerule.h"
#include "shell/commdata.h"
#include "shell/idtfile_dataset.h"
#include "shell/indicatorvariables.h"
#include "shell/mainwindowhooks.h"
#include "shell/progdirs.h"
#include "shell/recentfiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

using C = TPsCall;

// What VrloVersion returns to scripts as a plain integer, so a script can compare versions with <
// and >.
constexpr int ProgramVersionNumber = 5200;

// The hook may be unset, and then the text is dropped, so the data functions also work where
// nothing shows a status.
void StatusText(const QString &text) {
  if (OnMainStatusText) OnMainStatusText(1, text);
}

// A name without folder lies in the work directory; its extension becomes ".idt".
QString NativeFileName(const QString &name) {
  // Another extension is replaced, not kept: "run.csv" becomes "run.idt". Saving and deleting both
  // use this, so a script reaches the same file with either name.
  return ScriptFileName(StripFileExt(name) + QStringLiteral(".idt"));
}

// Dir is the ordinal of the script type TVrloDir, so the cases must follow the order of its
// members. A number outside 0 .. 5 gives an empty text, not an error.
QString VrloDir(int dir) {
  switch (dir) {
    case 0:
      return HomeDir;
    case 1:
      return WorkDir;
    case 2:
      return ScriptDir;
    case 3:
      return ScratchDir;
    case 4:
      // The subfolder is appended directly, which relies on WorkDir ending in a slash.
      return WorkDir + QStringLiteral("colormaps/");
    case 5:
      // Qt returns the temporary folder without a slash at its end; it is added so that a script
      // can append a file name, as with the other folders.
      return QDir::tempPath() + u'/';
    default:
      return QString();
  }
}

std::vector<TScriptHead> DataFileHeads() {
  return {
      {"function CurrentDataFile: string;", [](C &c) { c.SetStr(CurrentDataFile); },
       "CurrentDataFile (): \"{R}\""},
      {"function VrloVersion: integer;", [](C &c) { c.SetInt(ProgramVersionNumber); }},
      {"function GetVrloDir (Dir: TVrloDir): string;",
       [](C &c) { c.SetStr(VrloDir(int(c.Int(0)))); }, "GetVrloDir ({Dir}): \"{R}\""},
      {"function LoadVrloFile (FName: string; var FileVersion: integer; "
       "ForceLoadingFutureVersion: boolean): integer;",
       [](C &c) {
         StatusText(QStringLiteral("loading data..."));
         const QString name = ScriptFileName(c.Str(0));
         // FileVersion is an output only: what the script passed in is not read.
         int version = 0;
         const bool force = c.Bool(2);
         const TIdtResult code = LoadVrloFile(name, version, force);
         // Written back whatever the result code, so the script has the version also when the file
         // was not accepted.
         SetVarArg(c, 1, TPsValue::Int(version));
         // A file newer than the program counts as loaded only when the script forced it. The main
         // window is told in just these two cases, while the script gets the code in all of them.
         if ((code == idtOk || (code == idtTooNew && force)) && OnMainDataSetLoaded)
           OnMainDataSetLoaded(name);
         c.SetInt(code);
       },
       "LoadVrloFile (\"{FName}\",{FileVersion},{ForceLoadingFutureVersion:b}): {R}"},
      {"function SaveVrloFile (FName: string): integer;",
       [](C &c) {
         // Comes before the status text and the saving, so the write rule has seen the completed
         // name before anything is written.
         TScriptWriteFile file(NativeFileName(c.Str(0)));
         StatusText(QStringLiteral("saving data..."));
         const bool saved = SaveVrloFile(file.Path());
         file.Commit();
         c.SetInt(saved ? 0 : -1);
         ShowInTrace(c, 0, TPsValue::Str(file.FileName()));  // the completed name
       },
       "SaveVrloFile (\"{FName}\"): {R}"},
      {"function DeleteVrloFile (FName: string): integer;",
       [](C &c) {
         const QString name = NativeFileName(c.Str(0));
         // False for a folder as well as for a missing name; RemoveScriptFile is then not called
         // and the result is -1.
         const bool exists = QFileInfo(name).isFile();
         c.SetInt(exists && RemoveScriptFile(name) ? 0 : -1);
       },
       "DeleteVrloFile (\"{FName}\"): {R}"},
      {"function CreateIndicatorVars (Varix: integer; var FirstCol, LastCol: integer): integer;",
       [](C &c) {
         // Both columns go in and come back, so they pass through locals that the routine can
         // change. They are written back on failure too.
         int first = int(c.Int(1)), last = int(c.Int(2));
         const int result = CreateIndicatorVars(int(c.Int(0)), first, last);
         SetVarArg(c, 1, TPsValue::Int(first));
         SetVarArg(c, 2, TPsValue::Int(last));
         // Set only on success, so a refused call does not mark the data as changed.
         if (result == 0) DataChangedByScript = true;
         c.SetInt(result);
       },
       "CreateIndicatorVars ({Varix,FirstCol,LastCol}): {R}"},
  };
}

std::vector<TScriptHead> MatrixAndTextHeads() {
  return {
      {"function LoadMatrixBin (FName: string; var Mat: TDouble2DArray; var DataID: string): "
       "integer;",
       [](C &c) {
         // Loaded into locals, so that the script's Mat and DataID keep their values unless the
         // result is 0.
         TDouble2DArray m;
         QString id;
         const int result = LoadMatrixBin(ScriptFileName(c.Str(0)), m, id, true);
         if (result == 0) {
           StoreArray(c.Arg(1), m);
           SetVarArg(c, 2, TPsValue::Str(id));
         }
         c.SetInt(result);
       },
       "LoadMatrixBin (\"{FName}\",Mat,\"{DataID}\"): {R}"},
      {"procedure SaveMatrixBin (FName: string; Data: TDouble2DArray; DataID: string);",
       [](C &c) {
         // The bytes go to the name f that WriteScriptFile hands over, not to the name the script
         // gave; the returned flag tells it whether the writing succeeded.
         WriteScriptFile(c.Str(0), [&](const QString &f) {
           return SaveMatrixBin(f, ArgArray<TDouble2DArray>(c, 1), c.Str(2));
         });
       },
       "SaveMatrixBin (\"{FName}\",Data,\"{DataID}\")"},
      {"function ReadStringFromTextFile (FName, StartTrigger, EndTrigger: string): string;",
       [](C &c) {
         c.SetStr(ReadStringFromTextFile(ScriptFileName(c.Str(0)), c.Str(1), c.Str(2)));
       }},
      {"function RemoveCharInString (Instring: string; CharToRemove: char): string;",
       [](C &c) {
         // The character arrives as a text. An empty one has no ch[0], so Instring is then
         // returned unchanged.
         const QString ch = c.Str(1);
         c.SetStr(ch.isEmpty() ? c.Str(0) : RemoveCharInString(c.Str(0), ch[0]));
       }},
      {"function RemoveControlChars (Instring: string): string;",
       [](C &c) { c.SetStr(StripControlChars(c.Str(0))); }},
      {"function ScanFPNum (Instring: string; AllowExp: boolean; DecPChar: integer; var Idx: "
       "integer): double;",
       [](C &c) {
         // Idx is the position to scan from and is written back after the scan, so a script can
         // read several numbers from one text by passing the same variable again.
         int idx = int(c.Int(3));
         c.SetReal(ScanNumberAt(c.Str(0), c.Bool(1), int(c.Int(2)), idx));
         SetVarArg(c, 3, TPsValue::Int(idx));
       },
       "ScanFPNum (\"{Instring}\",{AllowExp:b},{Idx}): {R:f10.5}"},
  };
}

std::vector<TScriptHead> SettingsHeads() {
  return {
      {"function GetFavorites (Favos: TStringList): integer;",
       [](C &c) {
         // Null when the argument holds no list, which gives -1. Otherwise the list's old lines
         // are replaced, not extended, and the result is the number of favourites.
         QStringList *lines = StringListArg(c, 0);
         if (lines) *lines = Favorites;
         c.SetInt(lines ? Favorites.size() : -1);
       },
       "GetFavorites(Favos): {R}"},
      {"function SetFavorites (Favos: TStringList): integer;",
       [](C &c) {
         const QStringList *lines = StringListArg(c, 0);
         if (lines) {
           // Keeps the first MaxFavorites lines and takes a shorter list whole. The result is 0
           // also when lines were cut off, so a script that needs to know must read the list back.
           Favorites = lines->mid(0, MaxFavorites);
           StoreFavorites();
         }
         c.SetInt(lines ? 0 : -1);
       },
       "SetFavorites(Favos): {R}"},
      {"function SetSystemParams (MakePermanent: boolean; Parameters: string): integer;",
       [](C &c) { c.SetInt(SetSystemParams(c.Bool(0), c.Str(1))); },
       "SetSystemParams({Parameters}): {R}"},
  };
}

}  // namespace

void AddHostDataApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("host data set and files");
  p.Stage = isWindows;
  // The groups are joined in the order written here. Each is copied, since the elements of a
  // braced list are const.
  for (auto heads : {DataFileHeads(), MatrixAndTextHeads(), SettingsHeads()})
    p.HostHeads.insert(p.HostHeads.end(), heads.begin(), heads.end());
  AddScriptApiProvider(std::move(p));
}
