// The headings generator and the nominal identifier editor offscreen: generation and undo, the
// digit check, Escape closing, a new data set closing the generator, and dragging identifiers.
#include "dataedit/frmdategen.h"

#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "dataedit/frmmatrix.h"
#include "dataedit/frmnomedit.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/windowregistry.h"
#include "windowworld.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Adds to the shared window setup a way to open the headings generator through the matrix window,
// as its user does.
class SmallTools : public WindowWorld {
 protected:
  // The flag selects column headings when true and row headings when false. The result is null if
  // no generator is registered after the call, so callers should check it.
  TFrmDateGen *OpenGenerator(bool columns) {
    Matrix()->OpenHeadingsGenerator(columns);
    return qobject_cast<TFrmDateGen *>(GlobalForm("TFrmDateGen"));
  }
};

TEST_F(SmallTools, GeneratorNamesRowsAndUndoRestoresTheOpeningNames) {
  TFrmDateGen *gen = OpenGenerator(false);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(Matrix()->PCMat->currentIndex(), 2);
  gen->EdLeft->setText("S");
  gen->SButExecute->click();
  // The text on the left is followed by a running number padded with zeros to three digits, so row
  // 1 becomes S001 and row 100 becomes S100.
  EXPECT_EQ(CurrentDataTable().RowName(1), "S001");
  EXPECT_EQ(CurrentDataTable().RowName(100), "S100");
  // The second action adds the generated text to the existing name instead of replacing it, so
  // S002 becomes S002S002.
  gen->RGAction[1]->setChecked(true);
  gen->SButExecute->click();
  EXPECT_EQ(CurrentDataTable().RowName(2), "S002S002");
  // One undo takes back both runs, because it restores the names found at opening; nothing is left
  // to undo after that.
  gen->SButUndo->click();
  EXPECT_EQ(CurrentDataTable().RowName(2), "R-2");
  EXPECT_FALSE(gen->SButUndo->isEnabled());
  qobject_cast<QMdiSubWindow *>(gen->parentWidget())->resize(560, 620);
  Screenshot(gen, "dataedit_headings_generator");
}

TEST_F(SmallTools, GeneratorRefusesADigitCountOutsideOneToSixteen) {
  TFrmDateGen *gen = OpenGenerator(true);
  EXPECT_TRUE(gen->RGRowCol[1]->isChecked());
  // The field's own limit is raised so that it can hold 17 and the check made on execution is the
  // one that answers.
  gen->NIODigits->SetRangeHigh(100);
  gen->NIODigits->SetValue(17);
  gen->SButExecute->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("between 1 and 16"));
  EXPECT_EQ(CurrentDataTable().ColName(1), "C-1");
}

TEST_F(SmallTools, EscapeAndANewDataSetCloseTheGenerator) {
  // The guarded pointer becomes null only when the window is destroyed, so the checks tell closing
  // from mere hiding. Deliver lets pending deletions happen before each check.
  QPointer<TFrmDateGen> gen = OpenGenerator(false);
  gen->activateWindow();
  gen->EdLeft->setFocus();
  QTest::keyClick(gen->EdLeft, Qt::Key_Escape);
  Deliver();
  EXPECT_TRUE(gen.isNull());
  gen = OpenGenerator(false);
  ASSERT_FALSE(gen.isNull());
  LoadSample();
  Deliver();
  EXPECT_TRUE(gen.isNull());
}

TEST_F(SmallTools, NominalEditorMovesAnIdentifierByDragging) {
  TDataTable &data = CurrentDataTable();
  data.SetMScaleType(2, stNominal);
  data.SetNominalID(2, 0, "zero");
  data.SetNominalID(2, 1, "one");
  data.SetNominalID(2, 2, "two");
  auto *editor = qobject_cast<TFrmNomEdit *>(GlobalForm("TFrmNomEdit"));
  ASSERT_NE(editor, nullptr);
  editor->LoadColumn(2);
  EXPECT_EQ(editor->RL->NrOfRows(), 151);
  // Rows count from 1 and identifiers from 0, so row 4 stands for identifier 3, which has no text
  // yet.
  EXPECT_EQ(editor->RL->GetElem(2, 4), "(undefined)");
  editor->resize(320, 480);
  editor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  QWidget *view = editor->RL->viewport();
  // CellRect counts the heading rows too, so the first identifier sits at CountHeadRows() and the
  // target three rows further down is that of identifier 3.
  const QPoint from = editor->RL->CellRect(1, editor->RL->CountHeadRows()).center();
  const QPoint to = editor->RL->CellRect(1, editor->RL->CountHeadRows() + 3).center();
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  // The event is built by hand so that it reports the left button as held during the move, which
  // is what marks it as a drag.
  QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  // The dragged text lands in front of the row it is dropped on, and the texts between move up by
  // one. The numbers in column 1 stay in place, so the drag changes which number each text belongs
  // to.
  EXPECT_EQ(editor->ListedIDs().mid(0, 4), QStringList({"one", "two", "zero", "(undefined)"}));
  EXPECT_EQ(editor->RL->GetElem(1, 1), "0");
  Screenshot(editor, "dataedit_nominal_editor");
  editor->hide();
  // Queued before EditColumn, which does not return until the dialog is closed; the timer runs
  // while it waits.
  QTimer::singleShot(0, editor, [editor, view, from] {
    EXPECT_FALSE(editor->SBOK->isEnabled());  // until the first click into the list
    QTest::mouseClick(view, Qt::LeftButton, {}, from);
    editor->SBOK->click();
  });
  // Shown again by EditColumn: the list is read anew from the column, so OK stores it unchanged.
  ASSERT_TRUE(editor->EditColumn(2));
  EXPECT_EQ(data.NominalID(2, 0), "zero");
  // The placeholder for an undefined identifier must not be stored as if it were a text.
  EXPECT_TRUE(data.NominalID(2, 3).isEmpty());
  QTimer::singleShot(0, editor, [editor] { editor->reject(); });
  EXPECT_FALSE(editor->EditColumn(2));
}

}  // namespace
