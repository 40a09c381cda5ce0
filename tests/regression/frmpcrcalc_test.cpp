// The principal component regression window opened from the main window on the wine data: the
// calculation with the proposed k, refits for another k from the field and the eigenvalue
// chart, the report, the messages, and screenshots of the summary and the four charts.
#include "regression/frmpcrcalc.h"

#include "charts/bakgndimg.h"
#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "modelwindowworld.h"
#include "regressionfixture.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "statistics/pca.h"

#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

const std::vector<int> Constituents = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

class PCRWindow : public ModelWindowWorld {
 protected:
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmPCRCalc"));
    ModelWindowWorld::TearDown();
  }
  TFrmPCRCalc *Open() {
    FFrm->MenuItem(QStringLiteral("SButPCR1"))->trigger();
    return qobject_cast<TFrmPCRCalc *>(GlobalForm(QStringLiteral("TFrmPCRCalc")));
  }
  TFrmPCRCalc *Calculated() {
    TFrmPCRCalc *w = Open();
    if (!w) return nullptr;
    Choose(w->RLInVars, Constituents);
    Choose(w->RLTargetVar, {WineProline});
    w->SButCalc->click();
    return w;
  }
};

TEST_F(PCRWindow, CalculatesWithTheProposedComponentsAndRefits) {
  TFrmPCRCalc *w = Calculated();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PCAValid) << Shown.join('\n').toStdString();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  int proposed = 0;
  while (proposed < GetPCADim() && GetPCAResult(proposed + 1, 0) > 1) ++proposed;
  EXPECT_EQ(w->NIONumPCs->value(), proposed);
  EXPECT_TRUE(w->NIONumPCs->isEnabled());
  EXPECT_EQ(w->NIONumPCs->maximum(), 12);
  ASSERT_TRUE(w->Result.Valid);
  EXPECT_EQ(w->Result.k, proposed);
  EXPECT_EQ(w->RLPCA->NumSelectedRows(), proposed);
  EXPECT_EQ(w->RCEigVal->Chart->BackGroundImg().AreaMode(), bamLeft);
  EXPECT_TRUE(w->MMProtocol->toPlainText().startsWith(QString(67, '=')));
  const double r2Proposed = w->Result.RXY * w->Result.RXY;

  w->NIONumPCs->setValue(12);
  EXPECT_EQ(w->Result.k, 12);
  EXPECT_GE(w->Result.RXY * w->Result.RXY, r2Proposed);
  w->RCEigValMouseDown(0.2);
  EXPECT_EQ(w->NIONumPCs->value(), 1);
  EXPECT_EQ(w->Result.k, 1);
  w->RCEigValMouseDown(40);
  EXPECT_EQ(w->Result.k, 12);
  w->NIONumPCs->setValue(3);
  OuterFrame(w)->resize(1100, 720);
  const char *const shots[] = {"pcr_summary", "pcr_fit", "pcr_histogram", "pcr_residuals",
                               "pcr_coefficients"};
  for (int page = 0; page < 5; ++page) {
    w->Pages()->setCurrentIndex(page);
    Screenshot(*w, QLatin1String(shots[page]));
  }
}

// A number of components the user chose is what the next calculation fits while the new analysis
// has that many; beyond them the proposal comes back, and stays for the calculations after.
TEST_F(PCRWindow, TheNextCalculationKeepsTheChosenComponents) {
  TFrmPCRCalc *w = Calculated();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Result.Valid);
  const int proposed = w->NIONumPCs->value();
  ASSERT_NE(proposed, 5);
  w->NIONumPCs->setValue(5);
  w->SButCalc->click();
  EXPECT_EQ(w->NIONumPCs->value(), 5);
  EXPECT_EQ(w->Result.k, 5);
  EXPECT_EQ(w->RLPCA->NumSelectedRows(), 5);
  Choose(w->RLInVars, {1, 2, 3, 4});
  w->SButCalc->click();
  EXPECT_EQ(w->NIONumPCs->maximum(), 4);
  EXPECT_LE(w->NIONumPCs->value(), 4);
  EXPECT_EQ(w->Result.k, w->NIONumPCs->value());
  Choose(w->RLInVars, Constituents);
  w->SButCalc->click();
  EXPECT_EQ(w->NIONumPCs->value(), proposed);
  EXPECT_EQ(w->Result.k, proposed);
}

// The eigenvalue chart beside the summary list draws its header whole.
TEST_F(PCRWindow, EigenvalueChartShowsItsWholeHeader) {
  TFrmPCRCalc *w = Calculated();
  ASSERT_TRUE(w && w->Result.Valid);
  w->Pages()->setCurrentIndex(0);
  Deliver();
  EXPECT_EQ(DrawnCaption(*w->RCEigVal->Chart), Translator->Translate("MSG_PCA_infocont"));
}

TEST_F(PCRWindow, MessagesForMissingChoices) {
  TFrmPCRCalc *w = Open();
  ASSERT_NE(w, nullptr);
  w->SButCalcClick();
  Choose(w->RLInVars, Constituents);
  w->SButCalcClick();
  ASSERT_EQ(Shown.size(), 2);
  EXPECT_EQ(Shown[0], Translator->Translate("MSG_PCR_NODESCRIPTOR"));
  EXPECT_EQ(Shown[1], Translator->Translate("MSG_PCR_NOTARGET"));
  EXPECT_FALSE(w->NIONumPCs->isEnabled());
}

// The regression takes every row: an empty cell of a constituent or of the target is refused by
// name before the components are computed.
TEST_F(PCRWindow, AnEmptyCellIsRefusedByName) {
  TDataTable &data = CurrentDataTable();
  for (const int col : {3, WineProline}) {
    SCOPED_TRACE(col);
    data.SetIsEmpty(col, 11, true);
    TFrmPCRCalc *w = Calculated();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->NIONumPCs->isEnabled());
    EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_CHOSEN_CELL_EMPTY",
                                                       {data.RowName(11), data.ColName(col)})});
    Shown.clear();
    data.SetIsEmpty(col, 11, false);
  }
}

TEST_F(PCRWindow, ValueChangeResetsTheDisplays) {
  TFrmPCRCalc *w = Calculated();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Result.Valid);
  w->BroadcastReceived(1, 0);
  EXPECT_FALSE(w->Result.Valid);
  EXPECT_FALSE(w->NIONumPCs->isEnabled());
  EXPECT_EQ(w->MMProtocol->toPlainText(), Translator->Translate("MSG_PCR_NOTYETCALC_SHORT"));
}

}  // namespace
