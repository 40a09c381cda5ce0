// Installing loose scripts and script packages into the script directory.
#include "scripting/manager/scriptinstall.h"

#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "foundation/stringutils.h"
#include "scripting/host/scriptheader.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Copies chosen scripts into the script directory and reports each outcome through the callbacks
// in TScriptInstallSteps. InstallScriptFiles picks the route by extension: InstallLoose copies one
// file and then the picture its header tags name, while InstallPackage checks, confirms and
// unpacks an archive into a folder named after it. Both routes return true only for a file that
// was installed, and these are counted. A cancelled overwrite question of a loose script sets the
// stop flag that ends the loop over the remaining files.
const QStringList PictureExtensions = {QStringLiteral("bmp"), QStringLiteral("png"),
                                       QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("gif"), QStringLiteral("ico")};

// Zero means success and is handled in Copy before this is called, so the default branch stands
// for the other nonzero codes.
QString CopyFailure(int Code) {
  switch (Code) {
    case -1:
      return QStringLiteral("the file cannot be opened");
    case -2:
      return QStringLiteral("the copy cannot be created");
    case -3:
      return QStringLiteral("the copy cannot be written");
    default:
      return QStringLiteral("the file cannot be read");
  }
}

// True when copied, else false with the reason.
bool Copy(const QString &Source, const QString &Target, QString &Reason) {
  // A failure can arrive as a return code or as an EQKTError; both end up as text in Reason, so
  // the callers need no handler of their own.
  try {
    const int r = CopyFileWithProgress(Source, Target, true);
    if (r == 0) return true;
    Reason = CopyFailure(r);
  } catch (const EQKTError &e) {
    Reason = e.Message();
  }
  return false;
}

// The picture of a user button travels with its script from the source folder.
void CopyButtonPicture(const QString &Source, const QString &Installed, const QString &Dir) {
  TScriptMetaTags tags;
  // The numbers match plPython (1) and plPascal (0) and tell the header reader which language's
  // tags to expect.
  const int language = Installed.endsWith(QStringLiteral(".py"), Qt::CaseInsensitive) ? 1 : 0;
  ReadScriptFileMetaTags(Installed, ScrMetaAnal, language, tags);
  if (tags.ScriptType != QStringLiteral("userbtn")) return;
  const QString picture = InstallablePicture(tags.BtnPicture);
  const QString from = QFileInfo(Source).dir().filePath(picture);
  QString reason;
  // The empty name is tested first because the path built from it would be the source folder
  // itself. A missing picture or a failed copy is not reported: the script is installed already
  // and still counts.
  if (!picture.isEmpty() && QFileInfo(from).isFile()) Copy(from, Dir + picture, reason);
}

// False when the file was not installed; Stop is set when the user cancelled the rest.
bool InstallLoose(const QString &File, const QString &Dir, const TScriptInstallSteps &Steps,
                  bool &Stop) {
  const QString name = FileNameOfPath(File);
  const QString target = Dir + name;
  if (QFileInfo::exists(target)) {
    // No leaves Stop false, so the next file is tried; Cancel sets it. Both return false before
    // anything is written.
    const TInstallAnswer a = Steps.AskOverwriteScript(name);
    Stop = a == iaCancel;
    if (a != iaYes) return false;
  }
  QString reason;
  if (!QDir().mkpath(Dir)) reason = QStringLiteral("the script directory cannot be created");
  // A reason set by the failed mkpath skips the copy, so the message names the directory and not a
  // later copy error.
  if (!reason.isEmpty() || !Copy(File, target, reason)) {
    Steps.Error(QStringLiteral("MSG_SCRIPTNOTINSTALLED"), {name, reason});
    return false;
  }
  // Must follow the copy, because the header tags are read from the installed file.
  CopyButtonPicture(File, target, Dir);
  Steps.Inform(QStringLiteral("MSG_SCRIPTBUT_RESTART"), {name});
  return true;
}

bool InstallPackage(const QString &File, const QString &Dir, const TScriptInstallSteps &Steps) {
  // A name such as "..ispk" would make the script directory or its parent the package folder.
  const QString name = StripFileExt(FileNameOfPath(File));
  const QString folder = Dir + name;
  const QFileInfo fi(folder);
  // For "..ispk" the stripped name is "." and for "...ispk" it is "..", so both end here. A plain
  // file that already has the folder's name is refused too. Only the script directory is created
  // at this point; the package folder comes from the unpack.
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
      (fi.exists() && !fi.isDir()) || !QDir().mkpath(Dir)) {
    Steps.Error(QStringLiteral("MSG_CANNOTCREATEDIR"), {folder});
    return false;
  }
  const auto refused = [&](const TPackageResult &r) {
    Steps.Error(QStringLiteral("MSG_SCRIPTPACKAGE_REFUSED"), {FileNameOfPath(File), r.Message()});
    return false;
  };
  // The user sees what will run with all of the rights before anything is written, and what is
  // unpacked is the copy that was checked and confirmed.
  const TPackageCopy copy(File, Steps.Limits);
  const TPackageResult check = CheckScriptPackage(copy, Steps.Limits);
  if (!check.OK) return refused(check);
  if (!Steps.ConfirmPackage(FileNameOfPath(File), check.PythonFiles)) return false;
  if (!IsDirectoryEmpty(folder) && !Steps.AskOverwriteFolder(folder)) return false;
  const TPackageResult r = UnpackScriptPackage(copy, folder, Steps.Limits);
  if (!r.OK) return refused(r);
  Steps.Inform(QStringLiteral("MSG_SCRIPTBUT_RESTART"), {FileNameOfPath(File)});
  return true;
}

}  // namespace

QString InstallablePicture(const QString &BtnPicture) {
  const QString name = BtnPicture.trimmed();
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') ||
      name.contains(QStringLiteral("..")))
    return {};
  // The suffix is compared in lower case but the name is returned as written: " Icon.PNG " gives
  // "Icon.PNG", while "img/a.png" and "notes.txt" give an empty string.
  return PictureExtensions.contains(QFileInfo(name).suffix().toLower()) ? name : QString();
}

int InstallScriptFiles(const QStringList &Files, const QString &ScriptDir,
                       const TScriptInstallSteps &Steps) {
  // The file and folder names are appended to this string directly, so it has to end with a
  // separator.
  const QString dir = AddTrailingBackslash(ScriptDir);
  int installed = 0;
  bool stop = false;
  for (const QString &file : Files) {
    if (stop) break;
    // Only the last suffix counts: "tools.v2.ISPK" is handled as "ispk".
    const QString ext = QFileInfo(file).suffix().toLower();
    bool done = false;
    if (ext == QStringLiteral("iscr") || ext == QStringLiteral("py"))
      done = InstallLoose(file, dir, Steps, stop);
    else if (ext == QStringLiteral("ispk") || ext == QStringLiteral("pypk"))
      done = InstallPackage(file, dir, Steps);
    else
      Steps.Error(QStringLiteral("MSG_FILENOTASCRIPT"), {FileNameOfPath(file)});
    installed += done ? 1 : 0;
  }
  return installed;
}
