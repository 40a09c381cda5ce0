// The host functions of the variable-set repository: the shell's one list of sets, whose file
// each change rewrites through a temporary file.
#include "foundation/numtotext.h"
#include "scripting/host/hostapi.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/writerule.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"
#include "shell/varsetrepos.h"

namespace {

using C = TPsCall;

// A failed write of the repository file ends the run; the list in memory keeps the change.
void Check(bool saved, const QString &error) {
  if (!saved) throw EPsScriptError(QStringLiteral("EInOutError"), error);
}

void CheckRepositoryWrite() {
  CheckScriptWrite(WorkDir + VarSetFileName);
}

// -1 identifier with ";", -3 no variables, -2 arrays of different lengths, -4 a name with a tab;
// else the entry's text in Line and 0.
int VarSetLine(const QString &Identifier, const std::vector<int64_t> &Varix,
               const TStrArray &VarNames, QString &Line) {
  if (Identifier.contains(u';')) return -1;
  if (Varix.empty() || VarNames.empty()) return -3;
  if (Varix.size() != VarNames.size()) return -2;
  Line = Identifier + u';';
  for (size_t i = 0; i < Varix.size(); ++i) {
    if (VarNames[i].contains(u'\t')) return -4;
    Line += QString::number(Varix[i]) + u':' + VarNames[i] + u'\t';
  }
  return 0;
}

void AddVarSetToRepos(C &c) {
  QString line;
  const int code =
      VarSetLine(c.Str(0), ArgArray<std::vector<int64_t>>(c, 1), ArgArray<TStrArray>(c, 2), line);
  if (code != 0) {
    c.SetInt(code);
    return;
  }
  CheckRepositoryWrite();
  QString error;
  const bool saved = AddVarSet(line, error);
  c.SetInt(VarSetList.size());
  Check(saved, error);
}

void GetVarSetFromRepos(C &c) {
  const int ix = int(c.Int(0));
  if (ix < 1 || ix > VarSetList.size()) {
    c.SetInt(-1);
    return;
  }
  const QString &line = VarSetList[ix - 1];
  std::vector<int64_t> varix;
  TStrArray names;
  for (const TVarSetEntry &e : VarSetEntries(line)) {
    varix.push_back(StrToIntOrDefault(e.Index, -1));
    names.push_back(e.Name);
  }
  SetVarArg(c, 1, TPsValue::Str(VarSetIdentifier(line)));
  StoreArray(c.Arg(2), varix);
  StoreArray(c.Arg(3), names);
  c.SetInt(0);
}

void DeleteVarSetOfRepos(C &c) {
  const int ix = int(c.Int(0));
  if (ix < 1 || ix > VarSetList.size()) {
    c.SetInt(-1);
    return;
  }
  CheckRepositoryWrite();
  QString error;
  const bool saved = DeleteVarSet(ix - 1, error);
  c.SetInt(0);
  Check(saved, error);
}

}  // namespace

void AddHostVarSetApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("host variable-set repository");
  p.Stage = isWindows;
  p.HostHeads = {
      {"function AddVarSetToRepos (Identifier: string; Varix: TIntArray; VarNames: TStrArray): "
       "integer;",
       AddVarSetToRepos, "AddVarSetToRepos (\"{Identifier}\",Varix,VarNames): {R}"},
      {"function GetVarSetFromRepos (VSetIdx: integer; var Identifier: string; var Varix: "
       "TIntArray; var VarNames: TStrArray): integer;",
       GetVarSetFromRepos},
      {"function DeleteVarSetOfRepos (VsetIdx: integer): integer;", DeleteVarSetOfRepos,
       "DeleteVarSetOfRepos ({VsetIdx}): {R}"},
      {"function SizeVarSetRepos: integer;", [](C &c) { c.SetInt(VarSetList.size()); }},
  };
  AddScriptApiProvider(std::move(p));
}
