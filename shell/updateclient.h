// TUpdateClient, the transfers of the update client over HTTPS: the signed update list, and the
// files of an update streamed into temporary files beside their targets, installed only when
// every one arrived complete and matched its SHA-256.
#pragma once

#include "shell/updatelist.h"

#include <QObject>

#include <functional>
#include <memory>

class QNetworkReply;
class QSslConfiguration;
class QUrl;

class TUpdateClient : public QObject {
  Q_OBJECT

 public:
  // A request fails after this long without progress.
  static constexpr int TransferTimeout = 8000;
  // The list check (list and signature) ends after this long, however slowly data still arrive.
  static constexpr int ListDeadline = 60000;
  // Longest update list accepted.
  static constexpr qint64 MaxListSize = 4 << 20;

  explicit TUpdateClient(QObject *owner = nullptr);
  ~TUpdateClient() override;

  // The TLS settings of every request (the system's trusted certificates by default).
  void SetSslConfiguration(const QSslConfiguration &Config);

  using TListDone = std::function<void(int Bits, const TUpdateList &List)>;
  // Fetches Base + the list and its detached signature and checks the signature with PublicKey
  // before anything of the list is read. Bits: uebInvalidSrvURL for an address or redirect that
  // is not https, uebNoSuchHost for the placeholder address (nothing is sent), uebHttpFault when
  // the list cannot be fetched, uebBadSignature for a missing or wrong signature, uebTimedOut when
  // both have not arrived within ListDeadline (a timer of NewSingleShot), else those of
  // ParseUpdateList. Done runs later, from the event loop.
  void FetchList(const QString &Base, const QByteArray &PublicKey, const TUpdateRoots &Roots,
                 TListDone Done);

  enum TRunOutcome : int { roInstalled, roAborted, roTransferFailed, roBadFile, roWriteFailed };
  struct TRunResult {
    TRunOutcome Outcome = roInstalled;
    int FailedIndex = -1;   // the entry of a failure
    QString Reason;         // the system's text of a transfer or write failure
    QString Folder;         // the folder of a write failure
    QString StagedProgram;  // after an install with the main program: its staged file
  };
  using TRunDone = std::function<void(const TRunResult &Result)>;
  // Downloads Entries in order from Base + their entry as listed. The main program's entry is
  // staged beside the program as "$$$" + its name; every other file replaces its target, all or
  // none of them. Any failure or Abort leaves every target as it was and removes what was staged
  // and the folders the run made for it.
  void Download(const QString &Base, const std::vector<TUpdateEntry> &Entries, TRunDone Done);
  // Ends a running download as roAborted.
  void Abort();
  bool Downloading() const;

  // The entry (index into Entries) whose transfer begins, and the bytes received of it.
  std::function<void(int Index)> OnFileStarted;
  std::function<void(qint64 Received)> OnProgress;

 private:
  struct TImpl;
  struct TRun;
  static QNetworkReply *LimitedGet(TImpl &Impl, const QUrl &Url, qint64 Limit);
  void StartNextFile();
  void ReceiveData();
  void FileArrived();
  void FinishRun(TRunResult Result);
  void InstallStaged();

  std::unique_ptr<TImpl> D;
  std::unique_ptr<TRun> FRun;
};
