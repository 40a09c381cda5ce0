// TFrmUpdate, the update window: checks the signed update list, shows the files that differ from
// the installed ones, downloads the marked ones with progress and Abort, installs them only when
// every one is verified, and hands a new main program to the update copier relocan.
#pragma once

#include "shell/updateclient.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class TProgBar;
class TReportListView;
class TSingleShot;
class TUrlLab;

class TFrmUpdate : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmUpdate(QWidget *owner = nullptr);
  ~TFrmUpdate() override;

  QString UpdateVersion;
  double UDFileLeng = 0;
  bool AbortUpdate = false;

  // Empties the file list and fetches the update list: 0 when it was read (the rows then hold the
  // files, those that differ marked), else its error bits.
  int GetUpdateInfo();
  int CountMarkedFiles() const;

  // The transfers, so tests can set what TLS trusts.
  TUpdateClient &Client() { return *FClient; }
  // The folders an update goes to (the program's by default).
  TUpdateRoots Roots() const;
  void SetRoots(const TUpdateRoots &Roots) { FRoots = Roots; }
  // Starts relocan detached: program, arguments, working folder; true when it started.
  std::function<bool(const QString &, const QStringList &, const QString &)> OnStartRelocan;
  // Ends the program once relocan runs (default: closes the main window).
  std::function<void()> OnCloseProgram;

  TProgBar *PBarProgress = nullptr;
  QLabel *LblCurrentVers = nullptr;
  QLabel *LblUpdtVers = nullptr;
  TUrlLab *UrlWhatsNew = nullptr;
  QToolButton *SButHelp = nullptr;
  QToolButton *SButUpdate = nullptr;
  QToolButton *SButAbort = nullptr;
  QToolButton *SButUseCurrent = nullptr;
  TReportListView *RL1 = nullptr;

  void Timer1Timer();
  void SButUpdateClick();
  void SButAbortClick();
  bool Running() const { return FClient->Downloading(); }

 protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // A value of the program key, empty when absent or unreadable.
  static QString Setting(const char *Name);
  void BuildControls();
  void FillFileList(const std::vector<TUpdateEntry> &Entries);
  void FitColumns();
  void RunEnded(const TUpdateClient::TRunResult &Result, const std::vector<int> &Rows);
  void ReportFailure(const TUpdateClient::TRunResult &Result, const TUpdateEntry &Entry);
  void StartRelocan(const QString &StagedProgram, const TUpdateEntry &Program);

  QLabel *FHint = nullptr;  // what to do next: the Update button, or where to set the address
  std::unique_ptr<TUpdateClient> FClient;
  std::unique_ptr<TSingleShot> Timer1;
  std::optional<TUpdateRoots> FRoots;
  std::vector<TUpdateEntry> FEntries;  // the rows of RL1, in order
  bool FFetching = false;
};

// The update window the program body made at start.
inline TFrmUpdate *FrmUpdate = nullptr;

// The text of the error bits as the window shows it: the translation of ErrorBitsToText with the
// bits as eight hexadecimal digits.
QString UpdateErrorMessage(int Bits);
