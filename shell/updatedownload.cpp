// TUpdateClient: the download run, staged in temporary files and installed all together.
#include "shell/updateclient_internal.h"
#include "shell/updateinstall.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An installed file keeps the permissions of the file it replaces; the staged main program takes
// those of the running one; a new file is readable by everyone.
QFileDevice::Permissions InstallPermissions(const TUpdateEntry &Entry) {
  const QFileInfo existing(Entry.TargetFile);
  if (existing.exists()) return existing.permissions();
  return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
         QFileDevice::ReadOther;
}

// Appends the levels of Folder that do not exist yet, outermost first.
void NoteMissingFolders(const QString &Folder, std::vector<QString> &Missing) {
  std::vector<QString> levels;
  for (QFileInfo level(Folder); !level.exists() && !level.isSymLink() && !level.isRoot();
       level = QFileInfo(level.absolutePath()))
    levels.push_back(level.absoluteFilePath());
  Missing.insert(Missing.end(), levels.rbegin(), levels.rend());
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
  NoteMissingFolders(folder, run.CreatedFolders);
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
  std::vector<TInstallStep> steps;
  for (size_t i = 0; i < run.Staged.size(); ++i) {
    QTemporaryFile &staged = *run.Staged[i];
    const TUpdateEntry &entry = run.Entries[i];
    staged.setPermissions(InstallPermissions(entry));
    staged.close();
    steps.push_back({staged.fileName(), StagedTarget(entry)});
    if (entry.MainProgram) result.StagedProgram = steps.back().Target;
  }
  TInstallFailure failure;
  if (!InstallAllOrNothing(steps, failure))
    return FinishRun(Ending(roWriteFailed, failure.Index, failure.Reason,
                            QFileInfo(steps[size_t(failure.Index)].Target).absolutePath()));
  for (const auto &staged : run.Staged) staged->setAutoRemove(false);
  FinishRun(result);
}

void TUpdateClient::FinishRun(TRunResult Result) {
  std::unique_ptr<TRun> run = std::move(FRun);
  if (run->Reply) {
    run->Reply->disconnect(this);
    if (!run->Reply->isFinished()) run->Reply->abort();
    run->Reply->deleteLater();
  }
  // A run that installed nothing leaves nothing behind: its staged files, then the folders it
  // made for them.
  if (Result.Outcome != roInstalled) {
    run->Current.reset();
    run->Staged.clear();
    for (auto it = run->CreatedFolders.rbegin(); it != run->CreatedFolders.rend(); ++it)
      QDir().rmdir(*it);
  }
  if (run->Done) run->Done(Result);
}
