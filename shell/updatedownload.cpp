// TUpdateClient: the download run, staged in temporary files and installed all together.
#include "shell/updateclient_internal.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace {

// An installed file keeps the permissions of the file it replaces; the staged main program takes
// those of the running one; a new file is readable by everyone.
QFileDevice::Permissions InstallPermissions(const TUpdateEntry &Entry) {
  const QFileInfo existing(Entry.TargetFile);
  if (existing.exists()) return existing.permissions();
  return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
         QFileDevice::ReadOther;
}

TUpdateClient::TRunResult Ending(TUpdateClient::TRunOutcome Outcome, int Index = -1,
                                 const QString &Reason = {}, const QString &Folder = {}) {
  TUpdateClient::TRunResult result;
  result.Outcome = Outcome;
  result.FailedIndex = Index;
  result.Reason = Reason;
  result.Folder = Folder;
  return result;
}

}  // namespace

bool TUpdateClient::Downloading() const {
  return FRun != nullptr;
}

void TUpdateClient::Download(const QString &Base, const std::vector<TUpdateEntry> &Entries,
                             TRunDone Done) {
  Abort();
  FRun = std::make_unique<TRun>();
  FRun->Base = Base;
  FRun->Entries = Entries;
  FRun->Done = std::move(Done);
  if (!IsSecureAddress(Base)) {
    // Queued like every other end of a run, so the caller's state is set up when it arrives.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (FRun) FinishRun(Ending(roTransferFailed, 0, QStringLiteral("https only")));
        },
        Qt::QueuedConnection);
    return;
  }
  QMetaObject::invokeMethod(this, &TUpdateClient::StartNextFile, Qt::QueuedConnection);
}

void TUpdateClient::Abort() {
  if (FRun) FinishRun(Ending(roAborted));
}

void TUpdateClient::StartNextFile() {
  if (!FRun) return;
  TRun &run = *FRun;
  if (run.Next == run.Entries.size()) return InstallStaged();
  const TUpdateEntry &entry = run.Entries[run.Next];
  const QString folder = QFileInfo(StagedTarget(entry)).absolutePath();
  QDir().mkpath(folder);
  run.Current = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.varelo-update-XXXXXX"));
  if (!run.Current->open())
    return FinishRun(Ending(roWriteFailed, int(run.Next), run.Current->errorString(), folder));
  run.Hash.reset();
  run.Received = 0;
  if (OnFileStarted) OnFileStarted(int(run.Next));
  QString path = entry.Entry;
  run.Reply = D->Get(QUrl(run.Base + path.replace(u'\\', u'/')), "Varelo Update");
  connect(run.Reply, &QNetworkReply::readyRead, this, &TUpdateClient::ReceiveData);
  connect(run.Reply, &QNetworkReply::finished, this, &TUpdateClient::FileArrived);
}

void TUpdateClient::ReceiveData() {
  if (!FRun || !FRun->Reply) return;
  TRun &run = *FRun;
  const TUpdateEntry &entry = run.Entries[run.Next];
  const QByteArray data = run.Reply->readAll();
  run.Received += data.size();
  if (run.Received > entry.Size) return FinishRun(Ending(roBadFile, int(run.Next)));
  run.Hash.addData(data);
  if (run.Current->write(data) != data.size())
    return FinishRun(Ending(roWriteFailed, int(run.Next), run.Current->errorString(),
                            QFileInfo(run.Current->fileName()).absolutePath()));
  if (OnProgress) OnProgress(run.Received);
}

void TUpdateClient::FileArrived() {
  if (!FRun || !FRun->Reply) return;
  TRun &run = *FRun;
  QNetworkReply *reply = run.Reply;
  if (reply->property(InsecureRedirect).toBool())
    return FinishRun(Ending(roTransferFailed, int(run.Next), QStringLiteral("redirect to http")));
  if (reply->error() != QNetworkReply::NoError)
    return FinishRun(Ending(roTransferFailed, int(run.Next), reply->errorString()));
  ReceiveData();
  if (!FRun) return;
  const TUpdateEntry &entry = run.Entries[run.Next];
  if (run.Received != entry.Size || QString::fromLatin1(run.Hash.result().toHex()) != entry.Sha256)
    return FinishRun(Ending(roBadFile, int(run.Next)));
  if (!run.Current->flush())
    return FinishRun(Ending(roWriteFailed, int(run.Next), run.Current->errorString(),
                            QFileInfo(run.Current->fileName()).absolutePath()));
  reply->deleteLater();
  run.Reply = nullptr;
  run.Staged.push_back(std::move(run.Current));
  ++run.Next;
  StartNextFile();
}

void TUpdateClient::InstallStaged() {
  TRun &run = *FRun;
  TRunResult result = Ending(roInstalled);
  for (size_t i = 0; i < run.Staged.size(); ++i) {
    QTemporaryFile &staged = *run.Staged[i];
    const TUpdateEntry &entry = run.Entries[i];
    const QString target = StagedTarget(entry);
    staged.setPermissions(InstallPermissions(entry));
    staged.close();
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(staged.fileName()).toStdString(),
                            QFile::encodeName(target).toStdString(), error);
    if (error)
      return FinishRun(Ending(roWriteFailed, int(i), QString::fromStdString(error.message()),
                              QFileInfo(target).absolutePath()));
    staged.setAutoRemove(false);
    if (entry.MainProgram) result.StagedProgram = target;
  }
  FinishRun(result);
}

void TUpdateClient::FinishRun(TRunResult Result) {
  std::unique_ptr<TRun> run = std::move(FRun);
  if (run->Reply) {
    run->Reply->disconnect(this);
    if (!run->Reply->isFinished()) run->Reply->abort();
    run->Reply->deleteLater();
  }
  // The staged files that were not installed go with the run.
  if (run->Done) run->Done(Result);
}
