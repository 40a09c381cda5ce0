// TFrmModelApplicator, the frame of the four model applicators: load a stored model, show what
// it holds, find its variables among the data columns and store the estimates of every row in a
// chosen column, in new columns or in a slot of the matrix clipboard.
#pragma once

#include "learning/modelapply.h"
#include "regression/frmmodelwindow.h"

#include <functional>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QRadioButton;
class TDataTable;

// RGWriteMode's choices.
enum TWriteMode : int { wmColumn = 0, wmAppend = 1, wmClipboard = 2 };

// What an application stored.
struct TApplyOutcome {
  TWriteMode Mode = wmAppend;
  int First = 0;    // the first target column (1 for a slot)
  int Written = 0;  // result columns written
  int NotEstimated = 0;
  int Results = 0;  // result columns of the model
};

class TFrmModelApplicator : public TFrmModelWindow {
  Q_OBJECT

 public:
  TFrmModelApplicator(const QString &ClassName, const QString &ListCaption,
                      const QString &CaptionKey, QWidget *parent = nullptr);

  void BroadcastReceived(int ChangeBits, int NewData) override;
  // Load Model: the data-file browser (or OnChooseModelFile) and the window's loader.
  void SButOpenModelClick();
  // Apply Model: match, choose the target, estimate and store.
  void SBApplyModelClick();
  TWriteMode WriteMode() const;
  void SetWriteMode(TWriteMode Mode);
  QString ModelFile() const { return FModelFile; }

  // The model file to open, empty to cancel; the data-file browser by default.
  std::function<QString()> OnChooseModelFile;
  // The first target column of mode 0, 0 to cancel; the variable dialog by default.
  std::function<int()> OnChooseTargetColumn;
  // The clipboard slot's table of mode 2, nullptr to cancel; the slot chooser by default.
  std::function<TDataTable *(const QString &ProposedName)> OnChooseSlot;

  QToolButton *SButOpenModel = nullptr, *SBApplyModel = nullptr;
  QGroupBox *RGWriteMode = nullptr;
  QCheckBox *CBoxBinary = nullptr;
  TReportListView *RLModVars = nullptr, *RLModOutVars = nullptr;

 protected:
  // What one model delivers to an application.
  struct TApplySpec {
    QStringList Names;  // the model's input variables
    TNameMatch Rule = nmUpperAZ;
    QString MismatchKey = QStringLiteral("MSG_vars_dont_match");
    QStringList ResultNames;
    TBlockEstimator Estimator;
    bool ThreadSafe = true;      // the estimator may run on the worker
    bool Stateless = false;      // it keeps nothing between calls: blocks may run at once
    bool RefuseOverlap = false;  // mode 0 never writes over an input column
  };
  // Reads the chosen file into a fresh model and shows it; false (with its own message) keeps
  // the previous model.
  virtual bool LoadModel(const QString &FileName) = 0;
  virtual TApplySpec ApplySpec() = 0;
  // The information after results were stored.
  virtual QString AppliedText(const TApplyOutcome &Outcome) const = 0;
  // The file's browser: extension, title key, help topic.
  virtual void BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const = 0;

  void ResetResults() override {}
  void UpdateCalcEnabled() override {}
  void RedrawCharts(bool) override {}

  // A value label of the model's description with its caption.
  QLabel *NewInfo(const char *Name, const QString &CaptionKey);
  void SetInfoVisible(QLabel *Value, bool Visible);
  // A list of the model's variables: name (bold) and Columns more translated headers.
  TReportListView *NewModelList(const char *Name, const QString &HeaderKey,
                                const QStringList &Columns);
  // Widths fitted to the contents, column 1 taking what room is left.
  static void FitModelList(TReportListView *List);
  // "[*] " and the model file's name without folder and extension.
  QString ProposedName() const;
  // The storage text of the linear, forest and learner windows.
  static QString StorageText(TWriteMode Mode);

  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  bool ChooseTarget(TWriteMode Mode, int Results, const std::vector<int> &Inputs, bool Overlap,
                    int &First, TDataTable *&Slot);
  TModelEstimates Estimate(const TApplySpec &Spec, const std::vector<int> &Columns);

  QFormLayout *FInfo = nullptr;
  QVBoxLayout *FLists = nullptr;
  QString FModelFile;
};
