// TFrmAnova1F: one-way analysis of variance of a column of the current data set over groups given
// by another column or by the class numbers, with Levene's test; both tables on the window, the
// report in the report window.
#pragma once

#include "exploration/anovacalc.h"
#include "exploration/frmstatwindow.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class TNumIO2;
class TNumLab;
class TReportListView;

inline constexpr const char *Anova1FClass = "TFrmAnova1F";

class TFrmAnova1F : public TFrmStatWindow {
  Q_OBJECT

 public:
  explicit TFrmAnova1F(QWidget *parent = nullptr);

  QRadioButton *RBbyColumn = nullptr;
  QRadioButton *RBbyClassNumber = nullptr;
  TNumIO2 *NIOCol = nullptr;
  QLineEdit *EdColName = nullptr;
  QToolButton *SButSelCol = nullptr;
  TNumIO2 *NIODepVar = nullptr;
  QLineEdit *EdDepVar = nullptr;
  QToolButton *SButSelDepVar = nullptr;
  TReportListView *RLAnova = nullptr;
  TNumIO2 *NIOSigLev = nullptr;
  TNumLab *NLabCritF = nullptr;
  TReportListView *RLLevene = nullptr;
  QButtonGroup *RGLevType = nullptr;
  QRadioButton *RBLevAbs = nullptr;
  QRadioButton *RBLevSquared = nullptr;
  TNumIO2 *NIOSigLevLevene = nullptr;
  TNumLab *NLabLevene = nullptr;
  QToolButton *SButProtoc = nullptr;

  void CalcAnova();
  void SButProtocClick();
  const TAnovaResult &Result() const { return FResult; }

 protected:
  void DataChanged(int ChangeBits) override;
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *BuildColumnGroup(const QString &Title, bool Treatments);
  QWidget *BuildTable(TReportListView *&List, const char *Name, const QString &Header);
  void InitAnovaTables();
  void FillTable(TReportListView *List, const TAnovaTable &Table);
  void ShowColumnNames();
  void ChooseColumn(bool Treatments);
  void GroupingClick();
  void ShowCriticalValues();

  TAnovaResult FResult;
  bool FShown = false;
};
