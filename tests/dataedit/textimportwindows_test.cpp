// The text import windows offscreen, opened through the File menu's commands: the simple import
// with its list, ignored lines, separator and preview, the clipboard paste; the text importer
// with a filter, a debug run and its pages; the CSV options dialog; and copying a preview into
// the data matrix as a new data set.
#include "dataedit/frmexportcsv.h"
#include "dataedit/frmimportcsv.h"
#include "dataedit/frmimporttext.h"
#include "dataedit/frmsimpletextimport.h"

#include "controls/numio2.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "tests/common/reportabort.h"
#include "windowworld.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the text import windows as a user would, by menu commands, clicks and key presses, and
// reads the results from their widgets. Open runs a command of the main window and fetches the
// form it registered. Source files are written to the test's own folder, loaded into a form and
// turned into a preview, which a button then copies into the current data table. Messages are
// collected in Shown instead of being waited for. The CSV dialogs are tested through the
// properties by which the commands exchange options with them.
class TextImportWindows : public WindowWorld {
 protected:
  QString Write(const QString &name, const QByteArray &bytes) {
    const QString path = FRoot.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Deliver() handles the pending events before the form is looked up by its class name. The
  // result is null when no such form exists or it has another type, so callers check it first.
  template <class Form>
  Form *Open(void (TFrmVarelo::*Command)(), const char *ClassName) {
    (FFrm.get()->*Command)();
    Deliver();
    return qobject_cast<Form *>(GlobalForm(QLatin1String(ClassName)));
  }
  // The size is set on the MDI frame around the form; a form without such a frame keeps its size.
  static void Resize(QWidget *form, int w, int h) {
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget())) frame->resize(w, h);
  }
};

TEST_F(TextImportWindows, SimpleImportListsIgnoresAndPreviewsThenInstallsANewDataSet) {
  auto *w =
      Open<TFrmSimpleTextImport>(&TFrmVarelo::MenSimpleTextImportClick, "TFrmSimpleTextImport");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Simple Text Import");
  const QString src = Write("table.txt", "Oven run 17\r\nmass\ttemp\r\n1.5\t20\r\n2.5\t21\r\n");
  // The file chooser is replaced by a function that returns the path, so the click below opens no
  // dialog that would wait for input.
  FFrm->OnChooseDataFile = [src](const QString &, const QString &) { return src; };
  w->SButLoadDataFile->click();
  EXPECT_EQ(w->LblDataFName->text(), src);
  ASSERT_EQ(w->RLDataFile->rowCount(), 4);
  EXPECT_EQ(w->RLDataFile->item(1, 0)->text(), "00002");
  EXPECT_EQ(w->RLDataFile->item(1, 2)->text(), "mass\u00bbtemp");
  w->SetIgnored(1, true);
  EXPECT_EQ(w->RLDataFile->item(0, 2)->foreground().color(), QColor(192, 192, 192));
  EXPECT_FALSE(w->SButCopyToDContainer->isEnabled());
  // Turning to the preview page builds the preview, and this enables the copy button.
  w->PageControl->setCurrentWidget(w->TSPreview);
  EXPECT_TRUE(w->SButCopyToDContainer->isEnabled());
  // The reference stays good through the changes of separator below, since the preview is rebuilt
  // in the same table.
  const TDataTable &preview = *w->NTData->Data;
  ASSERT_EQ(preview.NrOfColumns(), 2);
  EXPECT_EQ(preview.ColName(1), "mass");
  EXPECT_EQ(preview.Elem(2, 2), 21);
  Resize(w, 640, 420);
  Screenshot(w, "dataedit_simple_text_import_preview");
  w->CBoxCSVSep->setCurrentIndex(2);  // semicolon: one column of whole lines
  EXPECT_EQ(preview.NrOfColumns(), 1);
  // The tab is chosen again so that the two-column preview is the one copied.
  w->CBoxCSVSep->setCurrentIndex(5);
  w->SButCopyToDContainer->click();
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 2);
  EXPECT_EQ(CurrentDataTable().Elem(1, 2), 2.5);
  // Copied data has no file yet, so the data set carries the no-name file and the title starts
  // with the program's name.
  EXPECT_EQ(CurrentDataFile, NoNameDataFile);
  EXPECT_TRUE(FFrm->windowTitle().startsWith("Varelo - Version"));
  ASSERT_FALSE(Shown.isEmpty());
  EXPECT_TRUE(Shown.last().contains("data matrix")) << Shown.last().toStdString();
}

TEST_F(TextImportWindows, PastingAnEmptyClipboardIsRefusedAndTextIsImportedWhole) {
  auto *w =
      Open<TFrmSimpleTextImport>(&TFrmVarelo::MenSimpleTextImportClick, "TFrmSimpleTextImport");
  // Blanks alone count as an empty clipboard: one message is shown and the list stays empty.
  QApplication::clipboard()->setText("   ");
  w->SButLoadFromClipBd->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(w->RLDataFile->rowCount(), 0);
  QApplication::clipboard()->setText("a\tb\n1\t2\n3\t4\n");
  w->SButLoadFromClipBd->click();
  // Text with line feeds only is a single entry in the list, yet the preview splits it into a
  // heading and two rows.
  EXPECT_EQ(w->RLDataFile->rowCount(), 1);
  EXPECT_EQ(w->DFileName, QDir(ScratchDir).filePath("auxclipbd.txt"));
  EXPECT_EQ(w->NTData->Data->NrOfRows(), 2);
}

TEST_F(TextImportWindows, TextImporterRunsAFilterWithDebugAndCopiesThePreview) {
  auto *w = Open<TFrmImportText>(&TFrmVarelo::MenExtractFromTextClick, "TFrmImportText");
  ASSERT_NE(w, nullptr);
  const QString text = Write("report.txt",
                             "Instrument X-17\r\nRESULTS\r\nsample\tvalue\r\nA1\t1.25\r\n"
                             "A2\t2.5\r\nA3\tn.a.\r\n");
  // The trigger matches "RESULTS" in spite of its case, and one skipped line passes the headings.
  // The three lines A1 to A3 then give a row each. The second name belongs to a column the script
  // does not emit.
  const QString filter =
      Write("f.iflt",
            "/skiplbeftrig 0\r\n/skiplafttrig 1\r\n/trigger results\r\n"
            "/varnames 2\r\nvalue\r\nunused\r\n/extdatalines 3\r\n"
            "copyuntil('\\t',n)\r\nemit(rowname=n)\r\ncopy(10,v);emit(c1=v)\r\n");
  ASSERT_TRUE(w->LoadDataFile(text));
  // The run needs both a data file and a filter, so the button stays disabled after the first of
  // them.
  EXPECT_FALSE(w->SButCalc->isEnabled());
  ASSERT_TRUE(w->LoadFilter(filter));
  EXPECT_TRUE(w->SButCalc->isEnabled());
  EXPECT_TRUE(w->CBoxDebug->isEnabled());
  EXPECT_EQ(w->RLColNames->rowCount(), 2);
  EXPECT_TRUE(w->NIOSkipAfter->isEnabled());
  w->CBoxDebug->setChecked(true);
  w->SButCalcClick();
  const TDataTable &preview = *w->NTData->Data;
  ASSERT_EQ(preview.NrOfRows(), 3);
  EXPECT_EQ(preview.RowName(2), "A2");
  EXPECT_EQ(preview.Elem(1, 2), 2.5);
  // "n.a." is not a number, so its cell holds the marker value instead.
  EXPECT_EQ(preview.Elem(1, 3), -9999.9999);
  EXPECT_EQ(preview.ColName(1), "value");
  EXPECT_TRUE(w->PageControl->isTabVisible(w->PageControl->indexOf(w->TSDebug)));
  EXPECT_GT(w->RLDebugList->count(), 3);
  EXPECT_TRUE(w->SButCopyToDContainer->isEnabled());
  Resize(w, 760, 560);
  w->PageControl->setCurrentWidget(w->TSDebug);
  Screenshot(w, "dataedit_text_import_debug");
  w->PageControl->setCurrentWidget(w->TSPreview);
  Screenshot(w, "dataedit_text_import_preview");
  w->SButCopyToDContainer->click();
  EXPECT_EQ(CurrentDataTable().RowName(3), "A3");
  // The name is given without an extension; SaveFilter adds .iflt.
  const QString saved = FRoot.filePath("again");
  ASSERT_TRUE(w->SaveFilter(saved));
  QFile f(saved + ".iflt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("/trigger results\r\n/varnames 2\r\nvalue\r\nunused\r\n"));
}

// A filter run over 10^5 data lines, aborted once its bar shows the first lines done: it ends,
// says so, and leaves the data set as it was.
TEST_F(TextImportWindows, TextImporterAbortEndsALongRunSoonAndKeepsTheData) {
  auto *w = Open<TFrmImportText>(&TFrmVarelo::MenExtractFromTextClick, "TFrmImportText");
  ASSERT_NE(w, nullptr);
  constexpr int Lines = 100000;
  QByteArray text = "RESULTS\r\nsample\tvalue\r\n";
  for (int i = 1; i <= Lines; ++i) text += "A" + QByteArray::number(i) + "\t1.25\r\n";
  ASSERT_TRUE(w->LoadDataFile(Write("big.txt", text)));
  // The count of script lines is far larger than the three lines that follow it. The reader stops
  // at the end of the file, so the script has three lines.
  ASSERT_TRUE(w->LoadFilter(Write("f.iflt", "/skiplbeftrig 0\r\n/skiplafttrig 1\r\n"
                                            "/trigger results\r\n/varnames 1\r\nvalue\r\n"
                                            "/extdatalines " +
                                                QByteArray::number(Lines) +
                                                "\r\ncopyuntil('\\t',n)\r\nemit(rowname=n)\r\n"
                                                "copy(10,v);emit(c1=v)\r\n")));
  // The data set's size and first value are kept so that the end of the test can show that the run
  // did not touch them.
  const int rows = CurrentDataTable().NrOfRows();
  const double first = CurrentDataTable().Elem(1, 1);
  // The arguments are the bar to watch, the test that abort is possible, the abort itself and the
  // start of the run. The checks inside the block apply to an aborted run, those after it to a run
  // that finished first as well.
  if (AbortWhenTheBarMoves(
          *w->PBar, [w] { return w->SButAbort->isEnabled(); }, [w] { w->SButAbort->click(); },
          [w] { w->SButCalcClick(); })) {
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
    EXPECT_EQ(FFrm->StatusPanel(0)->text(), Translator->Translate("MSG_calc_aborted"));
    // The preview of no complete run: nothing to copy.
    EXPECT_FALSE(w->SButCopyToDContainer->isEnabled());
  }
  EXPECT_FALSE(w->PBar->isVisible());
  EXPECT_FALSE(w->SButAbort->isEnabled());
  // The flag is shared by the program's calculations, so it must be down again when the run has
  // ended.
  EXPECT_FALSE(CalcAbort);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), rows);
  EXPECT_EQ(CurrentDataTable().Elem(1, 1), first);
}

TEST_F(TextImportWindows, CsvImportAsksItsOptionsAndKeepsTheDefaultSeparator) {
  auto *dialog = qobject_cast<TFrmImportCsv *>(GlobalForm("TFrmImportCsv"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->CBoxCSVSep->count(), 6);
  dialog->RGHeaders[1]->click();
  EXPECT_TRUE(dialog->IncludeColHeaders);
  EXPECT_FALSE(dialog->IncludeRowHeaders);
  dialog->SetSeparator(5);
  // The import command knows the dialog by property names alone, so values set by method or click
  // must be readable this way.
  EXPECT_EQ(dialog->property("Separator").toInt(), 5);
  dialog->RGHeaders[2]->click();
  EXPECT_EQ(dialog->property("IncludeRowHeaders").toBool(), true);
  EXPECT_EQ(dialog->property("IncludeColHeaders").toBool(), false);
  // The decimal separator beside the field separator, as the import command hands it over.
  EXPECT_EQ(dialog->property("DecimalSeparator").toString(), ".");
  dialog->setProperty("DecimalSeparator", ",");
  // The combo box is checked as well, because QObject stores an undeclared property without
  // complaint and would return it just the same.
  EXPECT_EQ(dialog->CBoxDecSep->currentText(), ", (comma)");
  dialog->CBoxDecSep->setCurrentIndex(0);
  EXPECT_EQ(dialog->property("DecimalSeparator").toString(), ".");
  // The headings the import command hands over select their item.
  for (int item = 0; item < 4; ++item) {
    // The items are none, columns, rows and both: item 3 sets both flags, item 2 only the one for
    // rows. Both flags are written in each pass, since the dialog still holds those of the pass
    // before.
    dialog->setProperty("IncludeColHeaders", item == 1 || item == 3);
    dialog->setProperty("IncludeRowHeaders", item >= 2);
    EXPECT_TRUE(dialog->RGHeaders[item]->isChecked()) << item;
  }
}

// Return presses Import wherever the focus is in the dialog; the combo boxes and the radio buttons
// do not swallow it.
TEST_F(TextImportWindows, ReturnInTheCsvImportDialogImports) {
  auto *dialog = qobject_cast<TFrmImportCsv *>(GlobalForm("TFrmImportCsv"));
  ASSERT_NE(dialog, nullptr);
  // Return and the keypad's Enter are different keys in Qt, so both appear among the cases.
  const std::pair<QWidget *, Qt::Key> presses[] = {{dialog->CBoxCSVSep, Qt::Key_Return},
                                                   {dialog->CBoxDecSep, Qt::Key_Enter},
                                                   {dialog->RGHeaders[2], Qt::Key_Return},
                                                   {dialog->SButOK, Qt::Key_Return}};
  for (const auto &[field, key] : presses) {
    SCOPED_TRACE(field->objectName().toStdString());
    // The same dialog serves all passes. Without this reset, the Accepted of one pass would let
    // the next succeed without a key press.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    // Focus is set only once the window is exposed, so that the key reaches a visible field.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    field->setFocus();
    QTest::keyClick(field, key);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
  }
}

// The save dialog's choices go in and come out by the properties the save command uses; the
// digits start at the export precision.
TEST_F(TextImportWindows, CsvSaveOptionsGoInAndComeOut) {
  // The dialog takes the precision when it is constructed. The global is set to 6 right
  // afterwards, so the 11 found below must have been read by the constructor.
  ExportPrecision = 11;
  TFrmExportCsv dialog;
  ExportPrecision = 6;
  EXPECT_EQ(dialog.property("Digits").toInt(), 11);
  EXPECT_EQ(dialog.CBoxCSVSep->count(), 5);
  // Separator 5 is a code and not a list position: the list has five entries, at 0 to 4, and the
  // code selects the tab.
  const std::pair<const char *, QVariant> choices[] = {
      {"Separator", 5}, {"DecimalSeparator", ","}, {"Digits", 17}, {"Encoding", 1}};
  for (const auto &[name, value] : choices) {
    dialog.setProperty(name, value);
    EXPECT_EQ(dialog.property(name), value) << name;
  }
  EXPECT_EQ(dialog.CBoxCSVSep->currentText(), "  (tab)");
  EXPECT_EQ(dialog.CBoxEncoding->currentText(), "UTF-8");
  dialog.CBoxCSVSep->setCurrentIndex(0);
  EXPECT_EQ(dialog.property("Separator").toInt(), csvBlank);
}

}  // namespace
