// TFrmProtoc: the one report window of the program. Callers start a report (Init), append its
// lines, set the help topic and show it (ShowTextOnly); the window saves, prints and copies the
// text and shows the bivariate report of two columns with their scatter plot.
#pragma once

#include "shell/protocolreport.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QTabWidget;
class QToolButton;
class TDEridi;
class TNTabEd;
class TOnOffBut;

class TFrmProtoc : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmProtoc(QWidget *parent = nullptr);

  // A new report: no lines, the picture of PictureName (empty: none) at its head.
  void Init(const QString &PictureName);
  // The report's lines; callers append, ShowTextOnly shows them.
  QStringList &Lines() { return FReport.Lines; }
  const TProtocolReport &Report() const { return FReport; }
  QString HelpTopicID() const { return FReport.HelpTopicID; }
  void SetHelpTopicID(const QString &Topic) { FReport.HelpTopicID = Topic; }
  // The grid the current report was computed from; kept for the callers only.
  TNTabEd *UsedSpreadSheet = nullptr;
  // Sets the picture panel's height (callers may after Init).
  void SetPicturePanelHeight(int Height);

  // The text page active and its tab alone shown.
  void TextPageOnly();
  // Text page only, normal state, the memo at its start, shown.
  void ShowTextOnly();
  // Out of minimised or hidden, in front of the other windows and active.
  void ShowInFront();
  // The bivariate report of columns ix and iy of the current data set and their scatter plot;
  // both pages shown, the window itself not.
  void CreateXYProtocol(int ix, int iy);
  // The scatter plot of the rows whose two cells hold numbers.
  void ShowXYPlot(int xvar, int yvar);

  // Asks for a file name and saves the text; a failure is shown as "MSG_fileaccess_error".
  void BButSaveClick();
  // Asks for a printer and prints the text.
  void BButPrintClick();
  // The text on Printer in the printer font: two empty lines, then each line after five blanks.
  // False when the printer cannot be used.
  bool PrintReport(QPrinter &Printer);

  // The file chooser (filter, proposed name in the work folder): empty when cancelled. Tests
  // replace it.
  std::function<QString(const QString &Filter, const QString &Proposal)> OnChooseSaveFile;
  // The print dialog: true when the user chose to print. Tests replace it.
  std::function<bool(QPrinter &Printer)> OnChoosePrinter;

  QPlainTextEdit *Memo = nullptr;
  QTabWidget *PCProtocol = nullptr;
  QWidget *TSProtocol = nullptr;
  QWidget *TSChart = nullptr;
  QWidget *PnlTopImg = nullptr;
  QLabel *TopImg = nullptr;
  TDEridi *RCData = nullptr;
  TOnOffBut *OOButMDI = nullptr;
  QToolButton *SButDistCalc = nullptr;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void BuildToolBar();
  void BuildMemoMenu();
  void RefreshMemo();
  // The memo's text back into the lines when the user changed it.
  void TakeMemoEdits();
  void MemoCopy();
  void MemoPaste();
  void ShowDistCalc();

  TProtocolReport FReport;
};

// The program's report window once the program body built it; nullptr before.
TFrmProtoc *FrmProtoc();
