// The data editor's tool panel, the class editor, the class colour and symbol dialogs, the mark
// colours, the text dialog and the row headings from a column, offscreen on wine.asc.
#include "charts/deridi.h"
#include "controls/colsel.h"
#include "controls/numio2.h"
#include "dataedit/frmassignclsy.h"
#include "dataedit/frmclassedit.h"
#include "dataedit/frmclassvars.h"
#include "dataedit/frmclcol.h"
#include "dataedit/frmcopycoltohd.h"
#include "dataedit/frmdataedittools.h"
#include "dataedit/frmmarkcolors.h"
#include "dataedit/frmmemodialog.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "foundation/random.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "windowworld.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// The symbol picker as the class-symbol dialog reaches it: by name and properties.
class TStubSelMarks : public TSmallDialog {
  Q_OBJECT
  Q_PROPERTY(int MarkerType MEMBER MarkerType)
  Q_PROPERTY(int MarkerIx MEMBER MarkerIx)
  Q_PROPERTY(QString HelpContext MEMBER HelpContext)

 public:
  int MarkerType = 0, MarkerIx = -1;
  QString HelpContext;
  static inline int ShownIx = -1;
  int exec() override {
    ShownIx = MarkerIx;
    MarkerType = 60;
    return QDialog::Accepted;
  }
};

class ClassTools : public WindowWorld {
 protected:
  void SetUp() override {
    WindowWorld::SetUp();
    LoadSample();
    ResetClassColors();
    InitClassSymbols();
  }
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmClassEdit"));
    UnregisterWindowClass(QStringLiteral("TFrmSelMarks"));
    WindowWorld::TearDown();
  }
  TFrmDataEditTools *Panel() {
    FrmDataEdit->ShowEditor();
    Deliver();
    return FrmDataEdit->findChild<TFrmDataEditTools *>();
  }
  static void Click(QWidget *w, const char *name) {
    auto *b = w->findChild<QToolButton *>(QLatin1String(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  static int CountMarks(uint8_t mark) {
    const TDataTable &t = CurrentDataTable();
    int n = 0;
    for (int c = 1; c <= t.NrOfColumns(); ++c)
      for (int r = 1; r <= t.NrOfRows(); ++r) n += (t.CellState(c, r) & mark) != 0;
    return n;
  }
};

TEST_F(ClassTools, EditorPanelMarksByThresholdExtremesAndChance) {
  TFrmDataEditTools *panel = Panel();
  ASSERT_NE(panel, nullptr);
  TNTabEd *grid = FrmDataEdit->DContainer;
  grid->SetSelection({3, 2, 4, 6});
  panel->ShowSelectionStatus();
  EXPECT_EQ(panel->SGStatus->item(0, 1)->text(), "2/2-3/6");
  EXPECT_EQ(panel->SGStatus->item(1, 1)->text(), "10");
  panel->NIOThreshold->SetValue(3);
  Click(panel, "SBBelowThresh");
  int atOrBelow = 0;
  for (int c = 2; c <= 3; ++c)
    for (int r = 2; r <= 6; ++r) atOrBelow += CurrentDataTable().Elem(c, r) <= 3;
  EXPECT_EQ(CountMarks(csMarkA), atOrBelow);
  grid->SetSelection({2, 1, 2, 1});
  Click(panel, "SBMax");
  EXPECT_EQ(grid->Selection().Left, grid->Selection().Right);
  const int maxCol = grid->Selection().Left - 1, maxRow = grid->Selection().Top;
  EXPECT_TRUE(CurrentDataTable().CellState(maxCol, maxRow) & csMarkA);
  SetRandSeed(3);
  grid->SetSelection({2, 10, 6, 29});
  panel->RButAbs->click();
  panel->NIO1RandSize->SetValue(12.6);
  panel->RButAbsClick();
  EXPECT_EQ(panel->NIO1RandSize->Value(), 13);
  Click(panel, "SButRandomMarkB");
  EXPECT_EQ(CountMarks(csMarkB), 13);
  Click(panel, "SButExchangeAB");
  EXPECT_EQ(CountMarks(csMarkA), 13);
  panel->RButPerc->click();
  panel->NIO1RandSize->SetValue(250);
  panel->RButPercClick();
  EXPECT_EQ(panel->NIO1RandSize->Value(), 100);
  Click(panel, "SButBottomRight");
  EXPECT_EQ(grid->Selection().Top, CurrentDataTable().NrOfRows());
  EXPECT_EQ(grid->Selection().Left, CurrentDataTable().NrOfColumns() + 1);
  Click(panel, "SButTopLeft");
  EXPECT_EQ(grid->LeftCol(), 1);
  EXPECT_EQ(grid->TopRow(), 1);
  grid->SetSelection({4, 60, 4, 60});
  panel->ShowSelectionStatus();
  Click(panel, "SBMarkRowA");
  OuterFrame(FrmDataEdit)->resize(1180, 600);
  Deliver();
  Click(panel, "SButCenter");
  EXPECT_GT(grid->TopRow(), 40);
  Deliver();
  Screenshot(FrmDataEdit, "dataedit_editor_tools");
}

TEST_F(ClassTools, ClassEditorChangesInBulkAndUpdatesTheDataSet) {
  auto *editor = qobject_cast<TFrmClassEdit *>(CreateRegisteredForm("TFrmClassEdit"));
  ASSERT_NE(editor, nullptr);
  OuterFrame(editor)->show();
  OuterFrame(editor)->resize(760, 560);
  Deliver();
  TDataTable &data = CurrentDataTable();
  ASSERT_EQ(editor->NTClass->NrOfRows(), data.NrOfRows());
  EXPECT_FALSE(editor->GBMarked->isEnabled());
  EXPECT_EQ(editor->LblMarkCnt->text(), "0");
  const int before = data.RowAttrib(1);
  editor->IncClick(TFrmClassEdit::rgAll);
  EXPECT_EQ(data.RowAttrib(1), before);
  editor->SButUpdateClick();
  EXPECT_EQ(data.RowAttrib(1), before + 1);
  editor->NIOSetAll->SetValue(127);
  editor->SetClassClick(TFrmClassEdit::rgAll);
  editor->IncClick(TFrmClassEdit::rgAll);
  EXPECT_EQ(editor->NTClass->GetElem(1, 5), 127);
  editor->SButRevertClick();
  EXPECT_EQ(editor->NTClass->GetElem(1, 1), before);
  data.SetCellState(1, 3, csMarkA);
  editor->BroadcastReceived(bcMarks, 0);
  EXPECT_TRUE(editor->GBMarked->isEnabled());
  EXPECT_EQ(editor->LblMarkCnt->text(), "1");
  Screenshot(editor, "dataedit_class_editor");
  QPointer<TFrmClassEdit> alive(editor);
  editor->BroadcastReceived(bcEverything, 1);
  Deliver();
  EXPECT_TRUE(alive.isNull());
}

TEST_F(ClassTools, TheMenuOpensTheClassEditorAndThePreview) {
  FFrm->MenuItem(QStringLiteral("menEditClasses"))->trigger();
  Deliver();
  auto *editor = qobject_cast<TFrmClassEdit *>(GlobalForm("TFrmClassEdit"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->NTClass->NrOfRows(), CurrentDataTable().NrOfRows());
  EXPECT_EQ(editor->NTClass->GetColName(1), "Class");  // not the indicator columns' "class"
  FFrm->MenuItem(QStringLiteral("MenAssignClassVars"))->trigger();
  Deliver();
  auto *preview = qobject_cast<QWidget *>(GlobalForm("TFrmClassVars"));
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  auto *vars = qobject_cast<TFrmClassVars *>(preview);
  ASSERT_NE(vars, nullptr);
  // Before a choice the field asks for a column instead of calling it invalid.
  EXPECT_EQ(vars->EdVarName->text(), QString());
  EXPECT_FALSE(vars->EdVarName->placeholderText().isEmpty());
  EXPECT_FALSE(vars->EdVarName->placeholderText().contains("invalid"));
  vars->SetSelVar(13);
  EXPECT_TRUE(vars->EdVarName->text().startsWith("13: "));
  vars->NIO2LowClass->SetValue(50);
  vars->NIO2HighClass->SetValue(20);
  vars->NIO2HighClassChange();
  EXPECT_EQ(vars->NIO2LowClass->Value(), 20);
  preview->findChild<QToolButton *>("SBOK")->click();
  EXPECT_TRUE(preview->isVisible());
  Screenshot(preview, "dataedit_class_variables");
  delete preview;
}

TEST_F(ClassTools, ClassColoursPickInterpolateAndRestoreOnCancel) {
  const TClColors start = ClassColors;
  auto dialog = std::make_unique<TFrmClCol>(FFrm.get());
  int asked = -1;
  dialog->ChooseColor = [&](TColor &c) {
    asked = 1;
    c = 0x123456;
    return true;
  };
  QTimer::singleShot(0, dialog.get(), [&] {
    dialog->ClickAt(5, 2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ClassColors[37], TColor(0x123456));
    dialog->CSelC[0]->SetSelColor(0x0000FF);
    dialog->CSelC[1]->SetSelColor(0x00FF00);
    dialog->CSelC[2]->SetSelColor(0xFF0000);
    dialog->SetColorsClick();
    EXPECT_EQ(ClassColors[20], TColor(0x007F7F));
    dialog->SelectPivotClick(2);
    dialog->ClickAt(0, 0);
    EXPECT_EQ(dialog->ClassColPivot[1], 0);
    EXPECT_EQ(dialog->WaitForColor, 0);
    dialog->SetColorsClick();
    EXPECT_EQ(Shown.size(), 1u);
    dialog->SelectPivotClick(2);
    dialog->ClickAt(8, 1);
    QTemporaryDir dir;
    dialog->SaveTo(dir.filePath("x.clcol"));
    dialog->StandardColorsClick();
    dialog->LoadFrom(dir.filePath("x.clcol"));
    EXPECT_EQ(ClassColors[37], TColor(0x123456));
    dialog->resize(620, 460);
    Screenshot(dialog.get(), "dataedit_class_colours");
    dialog->reject();
  });
  dialog->exec();
  EXPECT_EQ(ClassColors, start);
}

TEST_F(ClassTools, ClassColoursAreSavedThroughTheSaveDialogUnderTheDataFilesName) {
  QTemporaryDir dir;
  CurrentDataFile = dir.filePath("wine.asc");
  TFrmClCol dialog(FFrm.get());
  QString proposed;
  SetSaveDialogExecHook([&](QFileDialog &d) {
    proposed = d.selectedFiles().value(0);
    d.selectFile(dir.filePath("mine"));
    return int(QDialog::Accepted);
  });
  dialog.SButSaveClick();
  SetSaveDialogExecHook({});
  EXPECT_TRUE(proposed.endsWith("wine.clcol")) << proposed.toStdString();
  QFile saved(dir.filePath("mine.clcol"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), ClassColorFileText(ClassColors));
}

TEST_F(ClassTools, ClassSymbolsGoThroughThePickerAndCloseBoxRestores) {
  auto dialog = std::make_unique<TFrmAssignClSy>(FFrm.get());
  QTimer::singleShot(0, dialog.get(), [&] {
    dialog->ClickAt(5, 2);  // no picker registered: only the highlight
    EXPECT_EQ(dialog->FSelSy, 37);
    dialog->resize(700, 420);
    Screenshot(dialog.get(), "dataedit_class_symbols");
    RegisterWindowClass(QStringLiteral("TFrmSelMarks"), {[] { return new TStubSelMarks; }});
    dialog->ClickAt(5, 2);
    EXPECT_EQ(TStubSelMarks::ShownIx, 37);
    EXPECT_EQ(ClassSymbols[37], 60);
    EXPECT_EQ(ClassSymbols[36], DefaultClassSymbols[36]);
    dialog->ClickAt(1, 0);
    dialog->reject();
  });
  dialog->exec();
  EXPECT_EQ(ClassSymbols[37], DefaultClassSymbols[37]);
  EXPECT_EQ(ClassSymbols[1], DefaultClassSymbols[1]);
  QTimer::singleShot(0, dialog.get(), [&] {
    ClassSymbols[3] = 99;
    dialog->SButStandardSyClick();
    EXPECT_EQ(ClassSymbols[3], DefaultClassSymbols[3]);
    dialog->SButOopsClick();
    EXPECT_EQ(ClassSymbols[3], 99);
    dialog->accept();
  });
  ClassSymbols[3] = 99;
  dialog->exec();
  EXPECT_EQ(ClassSymbols[3], 99);
}

TEST_F(ClassTools, MarkColoursDefaultsAndTheTextDialogsProperties) {
  auto colors = std::make_unique<TFrmMarkColors>(FFrm.get());
  colors->setProperty("CSelClA", 0x00FF00);
  EXPECT_EQ(colors->property("CSelClA").toInt(), 0x00FF00);
  colors->SButDefColorsClick();
  EXPECT_EQ(colors->property("CSelClA").toInt(), 0x0000FF);
  EXPECT_EQ(colors->property("CSelClB").toInt(), 0xFF0000);
  EXPECT_EQ(colors->property("CSelClBoth").toInt(), 0xCC00BB);
  EXPECT_EQ(colors->property("CSelClShadow").toInt(), 0x808080);
  QStringList stored;
  for (const char *name : {"CSelClA", "CSelClB", "CSelClBoth", "CSelClShadow"})
    stored << ColorToHexStr(TColor(colors->property(name).toInt()));
  EXPECT_EQ(stored.join(u' '), "000000FF 00FF0000 00CC00BB 00808080");
  auto memo = std::make_unique<TFrmMemoDialog>(FFrm.get());
  EXPECT_TRUE(memo->MmScript->toPlainText().contains("paste"));
  memo->setProperty("MmScript", QStringLiteral("3 2 0\n1 2"));
  memo->setProperty("HelpContext", QStringLiteral("loading_asc_clipboard"));
  EXPECT_EQ(memo->HelpContext, "loading_asc_clipboard");
  EXPECT_EQ(memo->property("MmScript").toString(), "3 2 0\n1 2");
  memo->findChild<QToolButton *>("SButEmptyMemo")->click();
  EXPECT_TRUE(memo->Text().isEmpty());
}

TEST_F(ClassTools, RowHeadingsFromAColumnAndUndoToTheOpeningNames) {
  TDataTable &data = CurrentDataTable();
  const QString first = data.RowName(1);
  auto dialog = std::make_unique<TFrmCopyColToHd>(FFrm.get());
  QTimer::singleShot(0, dialog.get(), [&] {
    dialog->NIOCol->SetValue(1);
    dialog->NIOColChange();
    dialog->NIOFwid->SetValue(8);
    dialog->NIODecPl->SetValue(2);
    dialog->EdLeadingStr->setText("w");
    dialog->SButExecuteClick();
    EXPECT_EQ(data.RowName(1), "w" + strff(data.Elem(1, 1), 8, 2));
    dialog->NIOFwid->SetValue(4);
    dialog->SButExecuteClick();
    dialog->NIOCol->SetRangeHigh(1000);
    dialog->NIOCol->SetValue(999);
    dialog->SButExecuteClick();
    EXPECT_EQ(Shown.size(), 1u);
    dialog->SButOopsClick();
    Screenshot(dialog.get(), "dataedit_copy_column_to_headings");
    dialog->reject();
  });
  dialog->exec();
  EXPECT_EQ(data.RowName(1), first);
}

}  // namespace

#include "classtools_test.moc"
