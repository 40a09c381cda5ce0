// The update copier's command line, verified copy and program start.
#include "relocan/updatecopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <filesystem>

namespace {

// The target's folder with links resolved as the system resolves them ("a/link/.." is the link's
// parent, a relative folder counts from the current one) and the program's name, or empty when
// the target is not that program in ProgramFolder.
QString ProgramBeside(const QString &Target, const QString &ProgramFolder) {
  const qsizetype slash = Target.lastIndexOf(u'/');
  if (Target.mid(slash + 1) != UpdatedProgramName) return {};
  const QString folder =
      QFileInfo(slash < 0 ? QStringLiteral(".") : Target.left(slash + 1)).canonicalFilePath();
  if (folder.isEmpty() || folder != QFileInfo(ProgramFolder).canonicalFilePath()) return {};
  return folder + u'/' + UpdatedProgramName;
}

}  // namespace

TParseResult ParseCopierArguments(const QStringList &Args, const QString &ProgramFolder,
                                  TCopierArgs &Out) {
  Out = {};
  if (Args.size() < 2) return prTooFew;
  Out.CpFrom = Args[0];
  Out.ExpectedSha256 = Args.value(2);
  Out.CpToParam = Args.value(3).left(MaxCpToParamLength);
  // The copy goes to the very path that was checked.
  Out.CpTo = ProgramBeside(Args[1], ProgramFolder);
  if (!Out.CpTo.isEmpty()) return prOk;
  Out.CpTo = Args[1];
  return prForeignTarget;
}

QString LogoFileName(const QString &Target) {
  return QStringLiteral("rlc_") + QFileInfo(Target).completeBaseName() +
         QStringLiteral("_logo.bmp");
}

namespace {

// The modification time of Source onto Target; a failure leaves the time of the copy.
void CopyModificationTime(const QString &Source, const QString &Target) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(QFile::encodeName(Source).toStdString(), ec);
  if (!ec) std::filesystem::last_write_time(QFile::encodeName(Target).toStdString(), time, ec);
}

}  // namespace

TCopyResult CopyDownloadOverTarget(const TCopierArgs &Args, QString &ErrorText) {
  ErrorText.clear();
  QFile source(Args.CpFrom);
  if (!QFileInfo(Args.CpFrom).isFile()) return crNoSource;
  if (!source.open(QIODevice::ReadOnly)) {
    ErrorText = source.errorString();
    return crFailed;
  }
  const QFileInfo target(Args.CpTo);
  const QFileDevice::Permissions permissions =
      target.exists() ? target.permissions() : source.permissions();
  QSaveFile copy(Args.CpTo);
  if (!copy.open(QIODevice::WriteOnly)) {
    ErrorText = copy.errorString();
    return crFailed;
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  char block[8192];
  for (qint64 n; (n = source.read(block, sizeof block)) > 0;) {
    hash.addData(QByteArrayView(block, n));
    if (copy.write(block, n) != n) break;
  }
  if (source.error() != QFileDevice::NoError || copy.error() != QFileDevice::NoError) {
    ErrorText = source.error() != QFileDevice::NoError ? source.errorString() : copy.errorString();
    copy.cancelWriting();
    copy.commit();
    return crFailed;
  }
  if (!Args.ExpectedSha256.isEmpty() &&
      hash.result().toHex() != Args.ExpectedSha256.toLatin1().toLower()) {
    copy.cancelWriting();
    copy.commit();
    return crHashMismatch;
  }
  copy.setPermissions(permissions);
  if (!copy.commit()) {
    ErrorText = copy.errorString();
    return crFailed;
  }
  source.close();
  CopyModificationTime(Args.CpFrom, Args.CpTo);
  QFile::remove(Args.CpFrom);
  return crCopied;
}

int StartDetachedProgram(const QString &Program, const QStringList &Args) {
  if (!QFileInfo::exists(Program)) return 2;
  QProcess process;
  process.setProgram(Program);
  process.setArguments(Args);
  process.setWorkingDirectory(QFileInfo(Program).absolutePath());
  return process.startDetached() ? 0 : 11;
}
