// TFrmDataList, the program's own file chooser: every file of some kinds found in a folder and
// its subfolders, newest first, with a filter; or a list the caller gives. One instance for the
// whole program (FrmDataList()), always shown modally; the caller reads Filename after OK. The
// search runs on a worker while the window answers. The keys choose among the rows a filter
// leaves, which come first; a greyed row is never chosen. A name typed or picked for saving comes
// back joined to the folder shown when it is relative ("r3/x.csv" is a file of its subfolder r3).
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QToolButton;
class TDataFileScan;
class TReportListView;
struct TDataFileEntry;

class TFrmDataList : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmDataList(QWidget *parent = nullptr);

  QString Filename;
  QString HelpTopicId;
  bool CheckOverWrite = true;
  bool SuppressSort = false;
  int UIMode() const { return FUIMode; }
  const QString &ScannedExt() const { return FScannedExt; }
  const QString &IniDir() const { return FIniDir; }

  // Kinds separated by ";" without dots; MsgCaption is the caption key (<%1%> the kind name,
  // <%2%> the work directory). A folder that does not exist is reported and the list kept.
  void ScanDataFiles(const QString &Ext, const QString &InitialDir, const QString &MsgCaption);
  // Modes 1 (choose a file), 2 (save, overwriting asked), 3 (choose from a given list), 4 (as 3
  // with one column), 5 (save, the caller asks); any other value changes nothing.
  void SetUIMode(int mode);
  // Lines "first#second": column 1 and column 2.
  void LoadDataFromTokenizedStringList(const QStringList &Lines, const QString &MsgCaption);

  bool Scanning() const;
  // Waits for a running search and shows its result (for callers that need the list now).
  void WaitForScan();

  QLineEdit *EdFName = nullptr, *EdComment = nullptr, *EdFilter = nullptr;
  QLabel *LblFltNum = nullptr;
  QToolButton *SButOK = nullptr, *SButAnyFiles = nullptr;
  QWidget *PnlFName = nullptr;
  TReportListView *RLDataFiles = nullptr;

  void FilterChanged();
  void OKClick();
  void CopyFNameToClipboard();

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void done(int r) override;

 private:
  void ScanFinished(const std::vector<TDataFileEntry> &Entries);
  void ScanProgress(int Count, const QString &Folder);
  void FitColumns();
  void SortNewestFirst();
  void EscapePressed();
  void AnyFilesClick();
  bool FilterShown() const;
  bool Saving() const;
  void UpdateOK();
  void RowChosen();
  // The first row from row on, in steps of step, that is not greyed; 0 when there is none.
  int EnabledRowFrom(int row, int step) const;
  void ChooseRow(int row);
  void KeepOrChooseFirstMatch();
  bool MoveSelection(int key);
  void FilterReturn();
  QString FilterValueName() const;

  int FUIMode = 0;
  QString FScannedExt, FIniDir;
  TDataFileScan *FScan = nullptr;
  QLabel *FLblFilter = nullptr;
  bool FPressOnRow = false;
  bool FListGiven = false;  // the rows came from the caller, not from a search
};

TFrmDataList *FrmDataList();
