// The search of the data-file browser: every file of the given kinds in a folder and all its
// subfolders with its path relative to the folder and its modification time, on a worker thread
// so that the program keeps answering; a new scan cancels the one that runs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

struct TDataFileEntry {
  QString RelPath;   // "/" between folders, as the file system spells it
  QString Modified;  // "YYYY-MM-DD  HH:mm:ss"
};

// The kinds of "idt;asc" as a list, lower case, empty parts dropped.
QStringList DataFileKinds(const QString &Ext);
// The caption key of the kind name: "IDT", "ASC", "XML", "MatLab Script", "CSV", "Excel (XLS)",
// "text (TXT)" for exactly those kinds, another single kind's extension in capitals ("MLB"),
// "unknown" for several kinds.
QString DataFileKindName(const QString &Ext);
// The rows' count label: enabled, " [", all, "]".
QString FilterCountText(int Enabled, int All);

// The search itself; Progress (may be empty) is called with the count so far. Stops early, with
// what it found, when Cancel becomes true.
std::vector<TDataFileEntry> ScanDataFolder(const QString &Folder, const QStringList &Kinds,
                                           const std::atomic<bool> &Cancel,
                                           const std::function<void(int Count)> &Progress);

class TDataFileScan : public QObject {
  Q_OBJECT

 public:
  explicit TDataFileScan(QObject *owner = nullptr);
  ~TDataFileScan() override;

  // Both run on the thread of this object. OnFinished gets the whole result of a scan that was
  // not cancelled.
  std::function<void(int Count, const QString &Folder)> OnProgress;
  std::function<void(const std::vector<TDataFileEntry> &Entries)> OnFinished;

  // Cancels a running scan (its result is dropped) and starts a new one.
  void Start(const QString &Folder, const QStringList &Kinds);
  void Cancel();
  bool Running() const { return FRunning; }
  // Waits for the running scan and delivers its result now (tests and callers that need it).
  void WaitForFinished();

 private:
  struct TJob;
  void Deliver(std::shared_ptr<TJob> job);

  std::shared_ptr<TJob> FJob;
  std::jthread FWorker;
  bool FRunning = false;
  class QTimer *FTicker = nullptr;
};
