// TFrmDistCalc: tail probabilities and critical values of the normal, chi-square, t, F and
// binomial distributions, each half with its density chart and probability table.
#pragma once

#include "exploration/distcalc.h"
#include "exploration/frmstatwindow.h"
#include "foundation/basetypes.h"

#include <array>

class QCheckBox;
class QRadioButton;
class QTabWidget;
class TDEridi;
class TNumIO2;
class TNumLab;
class TReportListView;

inline constexpr const char *DistCalcClass = "TFrmDistCalc";

// The controls of one page.
struct TDistPageControls {
  TNumIO2 *ProbDf1 = nullptr;  // df, df1 or the binomial n
  TNumIO2 *ProbDf2 = nullptr;
  TNumIO2 *ProbP = nullptr;  // binomial p in percent
  TNumIO2 *ProbValue = nullptr;
  TNumLab *ProbResult = nullptr;
  TNumIO2 *CritDf1 = nullptr;
  TNumIO2 *CritDf2 = nullptr;
  TNumIO2 *CritP = nullptr;
  TNumIO2 *CritAlpha = nullptr;
  QRadioButton *OneSided = nullptr;
  QRadioButton *TwoSided = nullptr;
  TNumLab *CritResult = nullptr;
  TNumLab *CritLow = nullptr;
};

class TFrmDistCalc : public TFrmStatWindow {
  Q_OBJECT

 public:
  explicit TFrmDistCalc(QWidget *parent = nullptr);

  QCheckBox *CBoxAutoY = nullptr;
  QTabWidget *PCDistri = nullptr;
  TDEridi *RCProb = nullptr;
  TDEridi *RCCRit = nullptr;
  TReportListView *RLProbTab = nullptr;
  TReportListView *RLCritTab = nullptr;
  std::array<TDistPageControls, 5> Pages;

  void CalcProbability();
  void CalcCritical();
  // The page change: ranges of both charts, both halves, the table headers.
  void PageChanged();
  const TDistHalf &ProbHalf() const { return FProb; }
  const TDistHalf &CritHalf() const { return FCrit; }

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *BuildPage(int Page);
  TDistKind Kind() const;
  TDistArgs ProbArgs() const;
  TDistArgs CritArgs() const;
  void DrawHalf(TDEridi *Chart, const TDistHalf &Half, TColor Background);
  void ShowInvalid(TDEridi *Chart);
  void FillTable(TReportListView *List, const TDistHalf &Half);

  TDistHalf FProb;
  TDistHalf FCrit;
  bool FShown = false;
};
