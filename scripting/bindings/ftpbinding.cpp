// The script class TFtpConnection: the FTP client with the run's abort, the write rule for
// downloads and the question before the run's first connection to a host. Local names are
// the scripts' own (relative ones lie in the work directory); the password can be set but reads
// back masked, so neither the debugger nor a trace shows it. A connection that runs without TLS
// is written to the action log.
#include "scripting/bindings/ftpbinding.h"

#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"

#include "scripting/ftp/ftpconnection.h"
#include "scripting/library/runconsent.h"
#include "scripting/library/scriptstate.h"
#include "scripting/library/writerule.h"
#include "shell/progdirs.h"

#include <limits>

namespace {

using T = TFtpConnection;

// Whatever a script sends (an uploaded file, the name of a folder, a list mask, the user id, even
// the host name in its look-up) may hold any file the user may read, such as a key in ~/.ssh: the
// user is asked before the run's first connection to each host.
TRunConsent ConnectConsent(
    QStringLiteral("Connect refused: the user did not allow this script to reach the FTP server"),
    QStringLiteral("Connect refused: no one can be asked to allow it in this run"));

bool MayConnect(const QString &Host) {
  std::function<bool()> ask;
  if (AskFtpForScript) ask = [&] { return AskFtpForScript(RunningScriptFileName, Host); };
  QString why;
  return ConnectConsent.Allowed(ask, why, Host);
}

T &F(const TPsCall &c) {
  return ScriptSelf<T>(c);
}

// A connection of the run: transfers keep the user interface alive and stop at the run's Abort.
void CreateConnection(TPsCall &c) {
  auto ftp = std::make_unique<T>();
  ftp->OnIdle = [] {
    if (ScriptProcessEvents) ScriptProcessEvents();
    return ScriptAbortFlag;
  };
  ftp->MayConnect = MayConnect;
  ftp->WriteLocal = [](const QString &file, const std::function<void(const QString &)> &write) {
    WriteScriptFile(file, write);
  };
  ftp->OnUnprotected = [f = ftp.get()] {
    try {
      WriteActionLog(1, QStringLiteral("FTP: the anonymous connection to %1 runs without TLS: "
                                       "what it transfers is not protected and may be read or "
                                       "changed on the way")
                            .arg(f->Server()));
    } catch (const EQKTError &) {
      // An unwritable log stops no transfer.
    }
  };
  c.SetObject(AdoptScriptObject(std::move(ftp)));
}

TPsNative OnePath(int (T::*op)(const QString &)) {
  return [op](TPsCall &c) { c.SetInt((F(c).*op)(c.Str(0))); };
}

std::vector<TBindingRow> Methods() {
  return {
      {"constructor Create (AOwner: TComponent);", CreateConnection, bkDirect},
      FreeRow("procedure Free;", "TFtpConnection"),
      {"procedure Abort;", [](TPsCall &c) { c.SetInt(F(c).Abort()); }, bkTraced, dfNone,
       "Abort();"},
      {"function ChangeDir (Path: string): integer;", OnePath(&T::ChangeDir), bkTraced, dfNone,
       "ChangeDir (\"{Path}\"): {R}"},
      {"function Connect: integer;", [](TPsCall &c) { c.SetInt(F(c).Connect()); }, bkTraced, dfNone,
       "Connect():{R}"},
      {"function Delete (AFile: string): integer;", OnePath(&T::Delete), bkTraced, dfNone,
       "Delete (\"{AFile:s40}\"): {R}"},
      {"function Download (SrcFile, DstFile: string): integer;",
       [](TPsCall &c) { c.SetInt(F(c).Get(c.Str(0), ScriptFileName(c.Str(1)))); }, bkTraced, dfNone,
       "Download (\"{SrcFile:s40}\",\"{DstFile:s40}\"): {R}"},
      // Sizes beyond the script's integer show as its largest value.
      {"function FileSize (AFile: string): integer;",
       [](TPsCall &c) {
         c.SetInt(std::min<int64_t>(F(c).FileSize(c.Str(0)), std::numeric_limits<int32_t>::max()));
       },
       bkTraced, dfNone, "FileSize (\"{AFile:s40}\"): {R}"},
      {"function List (FileMask: string; Details: boolean; FileList: TStringList): integer;",
       [](TPsCall &c) {
         QStringList *list = StringListArg(c, 2);
         if (!list)
           throw EPsScriptError(QStringLiteral("EAccessViolation"),
                                QStringLiteral("List: FileList is nil"));
         c.SetInt(F(c).List(c.Str(0), c.Bool(1), *list));
       },
       bkTraced, dfNone, "List (\"{FileMask}\",{Details:b},FileList): {R}"},
      {"function MakeDir (Path: string): integer;", OnePath(&T::MakeDir), bkTraced, dfNone,
       "MakeDir (\"{Path}\"): {R}"},
      {"function Upload (SrcFile, DstFile: string; Append: boolean): integer;",
       [](TPsCall &c) { c.SetInt(F(c).Put(ReadFileArg(c, 0), c.Str(1), c.Bool(2))); }, bkTraced,
       dfNone, "Upload (\"{SrcFile:s40}\",\"{DstFile:s40}\",{Append:b}): {R}"},
      {"function RemoveDir (Path: string): integer;", OnePath(&T::RemoveDir), bkTraced, dfNone,
       "RemoveDir (\"{Path}\"): {R}"},
      {"function Rename (SrcFile, DstFile: string): integer;",
       [](TPsCall &c) { c.SetInt(F(c).Rename(c.Str(0), c.Str(1))); }, bkTraced, dfNone,
       "Rename (\"{SrcFile:s40}\",\"{DstFile:s40}\"): {R}"},
  };
}

std::vector<TPropertyRow> Properties() {
  return {
      {"Host", "string", [](TPsCall &c) { c.SetStr(F(c).Host()); },
       [](TPsCall &c) { F(c).SetHost(c.Str(0)); }},
      {"UserId", "string", [](TPsCall &c) { c.SetStr(F(c).UserId()); },
       [](TPsCall &c) { F(c).SetUserId(c.Str(0)); }},
      {"Passive", "boolean", [](TPsCall &c) { c.SetBool(F(c).Passive()); },
       [](TPsCall &c) { F(c).SetPassive(c.Bool(0)); }},
      {"Pwd", "string", [](TPsCall &c) { c.SetStr(F(c).MaskedPwd()); },
       [](TPsCall &c) { F(c).SetPwd(c.Str(0)); }},
      {"TimeOut", "integer", [](TPsCall &c) { c.SetInt(F(c).TimeOut()); },
       [](TPsCall &c) { F(c).SetTimeOut(ArgI(c, 0)); }},
  };
}

}  // namespace

const TClassBinding &TFtpConnectionBinding() {
  static const TClassBinding b{QStringLiteral("TFtpConnection"), Methods(), Properties()};
  return b;
}
