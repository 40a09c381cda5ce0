// The update copier's command line, verified copy and program start.
#include "relocan/updatecopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <filesystem>

bool ParseCopierArguments(const QStringList &Args, TCopierArgs &Out) {
  if (Args.size() < 2) return false;
  Out = {};
  Out.CpFrom = Args[0];
  const qsizetype mark = Args[1].indexOf(u'?');
  Out.CpTo = mark < 0 ? Args[1] : Args[1].left(mark);
  if (mark >= 0) Out.CpToParam = Args[1].mid(mark + 1, MaxCpToParamLength);
  if (Args.size() > 2) Out.ExpectedSha256 = Args[2];
  return true;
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
