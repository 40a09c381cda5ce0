// The matrix clipboard window offscreen: producers fill slots through the chooser, heading
// clicks mark, the transfer buttons move columns into the data matrix, the script handle's
// shared table may be freed, and the load chooser offers the occupied slots.
#include "dataedit/frmauxmats.h"

#include "controls/onoffbut.h"
#include "controls/translator.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmmatrix.h"
#include "dataedit/frmmatrixstack.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/windowregistry.h"
#include "windowworld.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {

class ClipboardWindow : public WindowWorld {
 protected:
  // The producer protocol: the chooser asked with a heading, the chosen slot filled.
  int Produce(const QString &heading, int cols, int rows, int choose = 0) {
    auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel"));
    if (!chooser) chooser = qobject_cast<TFrmAuxmSel *>(CreateRegisteredForm("TFrmAuxmSel"));
    chooser->EdName->setText(heading);
    QTimer::singleShot(0, chooser, [chooser, choose] {
      if (choose > 0) chooser->RBAuxM[choose - 1]->setChecked(true);
      chooser->SBOK->click();
    });
    if (chooser->exec() != QDialog::Accepted) return -1;
    TNTabEd *grid = chooser->SelectedAuxMat;
    grid->SetSuppressPaint(true);
    grid->Redimension(cols, rows);
    grid->setVisible(true);
    for (int c = 1; c <= cols; ++c) {
      grid->SetColName(c, "PC" + QString::number(c));
      for (int r = 1; r <= rows; ++r) grid->SetElem(c, r, c + r / 10.0);
    }
    grid->SetSuppressPaint(false);
    return Clipboard()->PGCtrl->currentIndex();
  }
  void ClickHeading(TNTabEd *grid, int gridCol, int gridRow) {
    const QRect cell = grid->CellRect(gridCol, gridRow);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
};

TEST_F(ClipboardWindow, ProducersFillTheFirstFreeSlotsAndHeadingClicksAppendColumns) {
  TFrmAuxmats *clip = Clipboard();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(Produce("Scores", 3, 100), 1);
  EXPECT_EQ(Produce(QString(45, u'L'), 2, 7), 2);
  EXPECT_EQ(clip->SlotCaption(2), QString(38, u'L') + "..");
  EXPECT_TRUE(clip->SlotVisible(1));

  clip->PGCtrl->setCurrentIndex(1);
  qobject_cast<QMdiSubWindow *>(clip->parentWidget())->showNormal();
  qobject_cast<QMdiSubWindow *>(clip->parentWidget())->resize(520, 420);
  Deliver();
  TNTabEd *slotA = clip->SlotGrid(1);
  // The class column shows its heading "Attrib" whole.
  EXPECT_GE(slotA->GetColWidths(-1), slotA->fontMetrics().horizontalAdvance("Attrib") + 8);
  ClickHeading(slotA, 3, 0);  // data column 2
  ClickHeading(slotA, 4, 0);
  EXPECT_TRUE(clip->SButAppendCol->isEnabled());
  EXPECT_TRUE(clip->SButReplace->isEnabled());
  EXPECT_FALSE(clip->SButAppendRow->isEnabled());
  Screenshot(clip, "dataedit_clipboard_two_slots");
  clip->SButAppendCol->click();
  const TDataTable &data = CurrentDataTable();
  ASSERT_EQ(data.NrOfColumns(), 7);
  EXPECT_EQ(data.ColName(6), "[Scores] PC2");
  EXPECT_EQ(data.ColName(7), "[Scores] PC3");
  EXPECT_EQ(data.Elem(7, 100), 13);
  EXPECT_EQ(data.CellState(7, 1) & 0xC0, 0);

  clip->PGCtrl->setCurrentIndex(2);
  Deliver();
  clip->BFMarkAllCells1Click();
  clip->SButAppendCol->click();
  ASSERT_FALSE(Shown.isEmpty());
  EXPECT_TRUE(Shown.last().contains("7 rows")) << Shown.last().toStdString();
  EXPECT_EQ(data.NrOfColumns(), 7);
}

// Clear Clipboard empties the slots and leaves the window where it was; Show Clipboard brings it
// back from a minimised or a hidden frame.
TEST_F(ClipboardWindow, ClearingLeavesTheWindowAndShowBringsItBack) {
  TFrmAuxmats *clip = Clipboard();
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(Produce("Scores", 2, 5), 1);
  auto *frame = qobject_cast<QMdiSubWindow *>(clip->parentWidget());
  ASSERT_NE(frame, nullptr);
  frame->showNormal();
  Deliver();
  FFrm->MenuItem(QStringLiteral("MenClearMatClipbd"))->trigger();
  Deliver();
  EXPECT_FALSE(clip->SlotVisible(1));
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(frame->isMinimized());
  for (bool hidden : {false, true}) {
    if (hidden)
      frame->hide();
    else
      frame->showMinimized();
    Deliver();
    FFrm->MenuItem(QStringLiteral("MenShowClipboard"))->trigger();
    Deliver();
    EXPECT_TRUE(frame->isVisible()) << hidden;
    EXPECT_FALSE(frame->isMinimized()) << hidden;
  }
}

// A slot's cell editor ends as the data editor's does: Enter and a click on another cell store
// a number, a text that is no number stays in the editor with the reason beside it, and Escape
// drops it without reaching the window, which Escape would minimise.
TEST_F(ClipboardWindow, ASlotsCellEditorEndsOnEnterAClickElsewhereAndEscape) {
  TFrmAuxmats *clip = Clipboard();
  ASSERT_EQ(Produce("Scores", 3, 10), 1);
  clip->PGCtrl->setCurrentIndex(1);
  auto *frame = qobject_cast<QMdiSubWindow *>(clip->parentWidget());
  ASSERT_NE(frame, nullptr);
  frame->showNormal();
  frame->resize(520, 420);
  // Keys reach the shortcuts of the focused window only.
  QApplication::setActiveWindow(frame->window());
  Deliver();
  TNTabEd *slot = clip->SlotGrid(1);
  const auto click = [slot](int col, int row) {
    QTest::mouseClick(slot->viewport(), Qt::LeftButton, {}, slot->CellRect(col, row).center());
  };
  // A second click opens the editor. Grid column 2 is data column 1 (the class column first).
  const auto edit = [&](int row, const QString &text) -> QWidget * {
    click(2, row);
    click(2, row);
    auto *line = qobject_cast<QLineEdit *>(slot->InplaceEditor());
    if (!line) return nullptr;
    line->selectAll();
    QTest::keyClicks(line, text);
    return QApplication::focusWidget() == line ? line : nullptr;
  };
  QWidget *editor = edit(2, "7.5");
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(slot->InplaceEditor(), nullptr);
  EXPECT_EQ(slot->Data->Elem(1, 2), 7.5);
  ASSERT_NE(editor = edit(4, "8.25"), nullptr);
  click(3, 6);
  EXPECT_EQ(slot->InplaceEditor(), nullptr);
  EXPECT_EQ(slot->Data->Elem(1, 4), 8.25);
  const double before = slot->Data->Elem(1, 5);
  ASSERT_NE(editor = edit(5, "n/a"), nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(slot->InplaceEditor(), editor);
  EXPECT_EQ(QToolTip::text(), Translator->Translate("MSG_CELL_NOT_A_NUMBER", {"n/a"}));
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(slot->InplaceEditor(), nullptr);
  EXPECT_EQ(slot->Data->Elem(1, 5), before);
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_TRUE(frame->isVisible());
}

// The chooser is wide enough for its whole title, in bold beside three title bar buttons.
TEST_F(ClipboardWindow, TheChooserShowsItsWholeTitle) {
  auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel"));
  if (!chooser) chooser = qobject_cast<TFrmAuxmSel *>(CreateRegisteredForm("TFrmAuxmSel"));
  ASSERT_NE(chooser, nullptr);
  int width = 0;
  QTimer::singleShot(0, chooser, [chooser, &width] {
    width = chooser->width();
    chooser->reject();
  });
  chooser->exec();
  QFont bold = chooser->font();
  bold.setBold(true);
  const int bar = chooser->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, chooser);
  EXPECT_EQ(chooser->windowTitle(), "Copy to Matrix Clipboard");
  EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(chooser->windowTitle()) + 3 * bar);
}

TEST_F(ClipboardWindow, ReplaceAsksAndMakesANewUnnamedDataSet) {
  Produce("Rows", 5, 100);
  TFrmAuxmats *clip = Clipboard();
  clip->PGCtrl->setCurrentIndex(1);
  clip->BFMarkAllCells1Click();
  FrmProtoc()->Lines() << "of the data before";
  Answer = mbCancel;
  clip->SButReplace->click();
  EXPECT_EQ(CurrentDataTable().ColName(1), "C-1");
  EXPECT_EQ(FrmProtoc()->Lines(), QStringList{"of the data before"});
  Answer = mbYes;
  clip->SButReplace->click();
  EXPECT_EQ(CurrentDataTable().ColName(1), "PC1");
  EXPECT_EQ(CurrentDataFile, "unnamed");
  // saved, the old report would be named after the new data set
  EXPECT_TRUE(FrmProtoc()->Lines().isEmpty());
  EXPECT_FALSE(CurrentDataTable().IfAnyCellHasCellState(1, 1, 5, 100, 0xC0));
}

TEST_F(ClipboardWindow, AFreedScriptTableLeavesTheSlotOnAnEmptyTableOfItsOwn) {
  TFrmAuxmats *clip = Clipboard();
  auto *shared = new TDataTable;
  shared->Resize(2, 3);
  shared->SetColName(1, "shared");
  clip->MatClipBd->SetClipBd(4, shared);
  clip->MatClipBd->SetVisible(4, true);
  EXPECT_EQ(clip->MatClipBd->GetClipBd(4), shared);
  EXPECT_EQ(clip->SlotGrid(4)->GetColName(1), "shared");
  delete shared;
  Deliver();
  TDataTable *own = clip->MatClipBd->GetClipBd(4);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->ColName(1), "shared");
  EXPECT_TRUE(clip->SlotVisible(4));
  clip->SlotGrid(4)->viewport()->repaint();
  clip->MatClipBd->Reset();
  EXPECT_FALSE(clip->SlotVisible(4));
}

TEST_F(ClipboardWindow, LoadChooserOffersOccupiedSlotsAndADoubleClickChooses) {
  auto *stack = qobject_cast<TFrmMatrixStack *>(GlobalForm("TFrmMatrixStack"));
  ASSERT_NE(stack, nullptr);
  stack->FormShow();
  EXPECT_TRUE(stack->OnOffBut[0]->Enabled());
  for (int i = 1; i <= 8; ++i) EXPECT_FALSE(stack->OnOffBut[i]->Enabled()) << i;
  EXPECT_EQ(stack->GetSelectedMatix(), 0);
  Produce("A", 2, 2);
  Produce("B", 2, 2);
  Produce("C", 4, 6);
  QTimer::singleShot(0, stack, [stack] { QTest::mouseDClick(stack->OnOffBut[3], Qt::LeftButton); });
  ASSERT_EQ(stack->exec(), QDialog::Accepted);
  EXPECT_EQ(stack->GetSelectedMatix(), 3);
  EXPECT_EQ(stack->OnOffBut[3]->RightText(), "4 x 6");
  Matrix()->LoadFromClipboardSlot(3);
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 4);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 6);
}

}  // namespace
