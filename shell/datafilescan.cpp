// The data-file search and its worker.
#include "shell/datafilescan.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QMetaObject>
#include <QRegularExpression>
#include <QPointer>
#include <QTimer>

#include <mutex>

QStringList DataFileKinds(const QString &Ext) {
  // "IDT;;Csv" gives idt and csv.
  return Ext.toLower().split(u';', Qt::SkipEmptyParts);
}

QString DataFileKindName(const QString &Ext) {
  static const std::pair<const char *, const char *> names[] = {
      {"idt", "IDT"}, {"asc", "ASC"},         {"xml", "XML"},       {"m", "MatLab Script"},
      {"csv", "CSV"}, {"xls", "Excel (XLS)"}, {"txt", "text (TXT)"}};
  for (const auto &[ext, name] : names)
    if (Ext == QLatin1String(ext)) return QString::fromLatin1(name);
  // Another single kind is named by its extension: the model store's "MLB files", not
  // "unknown files".
  static const QRegularExpression single(QStringLiteral("^\\w+$"));
  // A list such as "csv;txt" fails the match because of its semicolon and ends as unknown.
  if (single.match(Ext).hasMatch()) return Ext.toUpper();
  return QStringLiteral("unknown");
}

QString FilterCountText(int Enabled, int All) {
  return QString::number(Enabled) + QStringLiteral(" [") + QString::number(All) + u']';
}

std::vector<TDataFileEntry> ScanDataFolder(const QString &Folder, const QStringList &Kinds,
                                           const std::atomic<bool> &Cancel,
                                           const std::function<void(int Count)> &Progress) {
  std::vector<TDataFileEntry> found;
  QStringList patterns;
  for (const QString &kind : Kinds) patterns << QStringLiteral("*.") + kind;
  // Without name filters the iterator would return every file, so no kinds must mean no results.
  if (patterns.isEmpty()) return found;
  const QDir root(Folder);
  QDirIterator it(Folder, patterns, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  // Relaxed order is enough because the flag guards no other data. A cancelled scan returns what
  // it has found so far.
  while (it.hasNext() && !Cancel.load(std::memory_order_relaxed)) {
    it.next();
    const QFileInfo info = it.fileInfo();
    found.push_back({root.relativeFilePath(info.filePath()),
                     info.lastModified().toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"))});
    if (Progress && found.size() % 256 == 0) Progress(int(found.size()));
  }
  return found;
}

// Shared by the owner, the worker and the queued delivery, so it lives until the last of them lets
// go.
struct TDataFileScan::TJob {
  QString Folder;
  QStringList Kinds;
  std::atomic<bool> Cancel{false};
  std::atomic<int> Count{0};
  std::atomic<bool> Done{false};
  std::mutex Lock;
  std::vector<TDataFileEntry> Result;
};

TDataFileScan::TDataFileScan(QObject *owner) : QObject(owner), FTicker(new QTimer(this)) {
  FTicker->setInterval(50);
  // The worker only stores a count; polling it here keeps OnProgress on this object's thread.
  connect(FTicker, &QTimer::timeout, this, [this] {
    if (FJob && OnProgress) OnProgress(FJob->Count.load(), FJob->Folder);
  });
}

TDataFileScan::~TDataFileScan() {
  Cancel();
}

void TDataFileScan::Start(const QString &Folder, const QStringList &Kinds) {
  // Ends and joins any earlier scan, so at most one worker runs per object.
  Cancel();
  auto job = std::make_shared<TJob>();
  job->Folder = Folder;
  job->Kinds = Kinds;
  FJob = job;
  FRunning = true;
  FTicker->start();
  QPointer<TDataFileScan> self(this);
  FWorker = std::jthread([job, self] {
    auto result = ScanDataFolder(job->Folder, job->Kinds, job->Cancel,
                                 [&job](int n) { job->Count.store(n); });
    {
      std::lock_guard<std::mutex> guard(job->Lock);
      job->Result = std::move(result);
      job->Count.store(int(job->Result.size()));
      // Set after Result is stored, so whoever sees Done finds the list complete.
      job->Done.store(true);
    }
    if (job->Cancel.load()) return;
    // Queued, so that Deliver and its callbacks run in the owner's event loop. The owner is still
    // alive here, because its destructor joins this thread.
    QMetaObject::invokeMethod(
        self.data(),
        [self, job] {
          if (self) self->Deliver(job);
        },
        Qt::QueuedConnection);
  });
}

void TDataFileScan::Cancel() {
  // The flag must come before the join, or the join would wait for the whole scan.
  if (FJob) FJob->Cancel.store(true);
  if (FWorker.joinable()) FWorker.join();
  // With FJob empty, a delivery already queued no longer matches and is ignored.
  FJob.reset();
  FRunning = false;
  FTicker->stop();
}

void TDataFileScan::WaitForFinished() {
  if (!FJob) return;
  if (FWorker.joinable()) FWorker.join();
  // Delivers directly; the worker's own queued call then finds FJob changed and does nothing.
  Deliver(FJob);
}

void TDataFileScan::Deliver(std::shared_ptr<TJob> job) {
  if (job != FJob || !job->Done.load()) return;
  // State is cleared before the callbacks, so a handler may start a new scan. The by-value job
  // keeps Result alive until both have returned.
  FJob.reset();
  FRunning = false;
  FTicker->stop();
  if (OnProgress) OnProgress(int(job->Result.size()), job->Folder);
  if (OnFinished) OnFinished(job->Result);
}
