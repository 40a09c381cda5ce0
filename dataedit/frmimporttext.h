// TFrmImportText, the text importer: a text file listed line by line, a trigger line after which
// the data begin, an extraction script run on a worker once per line after it, the emitted
// values in a preview table, filters stored in ".iflt" files, and the preview copied into the
// data matrix as a new data set.
#pragma once

#include "dataedit/importfilter.h"

#include <QStringList>
#include <QWidget>

#include <atomic>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QTableView;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TNTabEd;
class TNumIO2;
class TTextLinesModel;

class TFrmImportText : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmImportText(QWidget *parent = nullptr);
  ~TFrmImportText() override;

  int LineCnt = 0;
  std::atomic<bool> AbortImport{false};
  QToolButton *SButLoadDataFile = nullptr, *SButCalc = nullptr, *SButAbort = nullptr;
  QToolButton *SButCopyToDContainer = nullptr, *SButLoadFilter = nullptr;
  QToolButton *SButSaveFilter = nullptr, *SBHelp = nullptr;
  QCheckBox *CBoxDebug = nullptr;
  QLabel *LblDataFName = nullptr;
  QLineEdit *EdTrigger = nullptr;
  TNumIO2 *NIOSkipBefore = nullptr, *NIOSkipAfter = nullptr, *NIONumVars = nullptr;
  QTableWidget *RLColNames = nullptr;
  QPlainTextEdit *MMScript = nullptr;
  QTabWidget *PageControl = nullptr;
  QWidget *TSDataFile = nullptr, *TSPreview = nullptr, *TSDebug = nullptr;
  QTableView *RLDataFile = nullptr;
  TNTabEd *NTData = nullptr;
  QListWidget *RLDebugList = nullptr;
  QProgressBar *PBar = nullptr;

  void SButLoadDataFileClick();
  // The file listed; false (after the message) when it cannot be read.
  bool LoadDataFile(const QString &FName);
  // The extraction on a worker; returns when it has ended.
  void SButCalcClick();
  void SButCopyToDContainerClick();
  void SButLoadFilterClick();
  void SButSaveFilterClick();
  // A filter file read into the controls; false when it cannot be read.
  bool LoadFilter(const QString &FName);
  // The controls written as a filter file (".iflt" appended without an extension); false when
  // writing failed.
  bool SaveFilter(const QString &FName);
  TImportFilter CurrentFilter() const;
  void SetNumVars(int n);
  // The trigger becomes the text of the first selected line of the list.
  void DefineLineAsTrigger();

 protected:
  // While a run lasts the window stays: closing asks the run to stop instead.
  void closeEvent(QCloseEvent *event) override;

 private:
  QWidget *BuildSettings();
  void SetPageVisible(QWidget *Page, bool Visible);
  void ShowDebugList();

  QString FFileName;
  TTextLinesModel *FLines = nullptr;
  bool FRunning = false;
};
