// The spreadsheet import window offscreen: pages of a workbook, the name choices by header
// clicks, the single-cell question, copying into the data matrix and into a clipboard slot, and
// a damaged workbook's message.
#include "dataedit/frmimportxls.h"

#include "controls/frmprogress.h"
#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/sheetimport.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/windowregistry.h"
#include "tests/common/reportabort.h"
#include "tests/common/testpaths.h"
#include "windowworld.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <zip.h>

#include <array>

namespace {

const QString Books = (VareloSourceDir() + QStringLiteral("/tests/dataedit/data/workbooks/"));

class ImportXLS : public WindowWorld {
 protected:
  TFrmImportXLS *Window() { return qobject_cast<TFrmImportXLS *>(GlobalForm("TFrmImportXLS")); }
  // Selects the sheet block rows Top..Bottom, columns Left..Right of the current page.
  void Select(int Left, int Top, int Right, int Bottom) {
    TSheetView *grid = Window()->SGrids[Window()->Pgc1->currentIndex()];
    const QAbstractItemModel *m = grid->model();
    grid->selectionModel()->select(QItemSelection(m->index(Top, Left), m->index(Bottom, Right)),
                                   QItemSelectionModel::ClearAndSelect);
  }
  // The block of Book's first sheet extracted into the data matrix, the variable names from the
  // grid row ColHd and the object names from the grid column RowHd.
  void Extract(const char *Book, int ColHd, int RowHd, int Left, int Top, int Right, int Bottom) {
    TFrmImportXLS *w = Window();
    ASSERT_TRUE(w->ReadXLSFile(Books + Book));
    w->ColHdIx = ColHd;
    w->RowHdIx = RowHd;
    Select(Left, Top, Right, Bottom);
    w->SBExtract->click();
  }
  // The window shown on the sheets of kinds.xlsx.
  void ShowKinds() {
    TFrmImportXLS *w = Window();
    ASSERT_TRUE(w->ReadXLSFile(Books + "kinds.xlsx"));
    w->resize(900, 500);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  }
  void ClickHeader(QHeaderView *header, int Section) {
    const int mid = header->sectionViewportPosition(Section) + header->sectionSize(Section) / 2;
    const QPoint at = header->orientation() == Qt::Horizontal ? QPoint(mid, header->height() / 2)
                                                              : QPoint(header->width() / 2, mid);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
};

// An .xlsx of one sheet, Rows x Cols numbers, with the parts the reader needs.
bool WriteNumberWorkbook(const QString &FName, int Rows, int Cols) {
  QByteArray sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                     "spreadsheetml/2006/main\"><sheetData>";
  sheet.reserve(qsizetype(Rows) * (Cols * 30 + 20));
  for (int r = 1; r <= Rows; ++r) {
    const QByteArray row = QByteArray::number(r);
    sheet += "<row r=\"" + row + "\">";
    for (int c = 0; c < Cols; ++c)
      sheet += "<c r=\"" + QByteArray(1, char('A' + c)) + row + "\"><v>" +
               QByteArray::number(r * 0.25 + c) + "</v></c>";
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::pair<const char *, QByteArray> parts[] = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
       "content-types\"/>"},
      {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"r1\" Type=\"" +
                          rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"s1\" Type=\"" + rel +
           "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns:r=\"" + rel.chopped(1) +
                              "\"><sheets><sheet name=\"big\" sheetId=\"1\" r:id=\"s1\"/>"
                              "</sheets></workbook>"},
      {"xl/worksheets/sheet1.xml", sheet}};
  zip_t *zip = zip_open(FName.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  if (!zip) return false;
  for (const auto &[name, text] : parts) {
    zip_source_t *source = zip_source_buffer(zip, text.constData(), text.size(), 0);
    const zip_int64_t ix = source ? zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) : -1;
    // The fastest deflate: the test is about reading.
    if (ix < 0 || zip_set_file_compression(zip, zip_uint64_t(ix), ZIP_CM_DEFLATE, 1) < 0) {
      zip_source_free(source);
      zip_discard(zip);
      return false;
    }
  }
  return zip_close(zip) == 0;  // the buffers are read here
}

TEST_F(ImportXLS, AWorkbookOfTwentyFiveSheetsShowsTheFirstTwenty) {
  TFrmImportXLS *w = Window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->ReadXLSFile(Books + "sheets25.xlsx"));
  EXPECT_EQ(w->NumSheets, 20);
  EXPECT_EQ(w->Pgc1->count(), 20);
  EXPECT_EQ(w->Pgc1->tabText(19), "S20");
  ASSERT_TRUE(w->ReadXLSFile(Books + "sheets25.xls"));
  EXPECT_EQ(w->Pgc1->count(), 20);
  EXPECT_TRUE(w->windowTitle().endsWith(" - sheets25.xls"));
}

TEST_F(ImportXLS, HeaderClicksChooseTheNamesAndTheCornerClearsThem) {
  TFrmImportXLS *w = Window();
  ASSERT_NO_FATAL_FAILURE(ShowKinds());
  TSheetView *grid = w->SGrids[0];
  ClickHeader(grid->verticalHeader(), 0);
  ClickHeader(grid->horizontalHeader(), 0);
  EXPECT_EQ(w->ColHdIx, 1);
  EXPECT_EQ(w->RowHdIx, 1);
  Select(1, 1, 3, 4);
  EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "C");
  EXPECT_EQ(grid->model()->data(grid->model()->index(1, 2), Qt::DisplayRole).toString(),
            "2024-02-29 13:45");
  w->Pgc1->setCurrentIndex(2);
  w->Pgc1->setCurrentIndex(0);
  Screenshot(w, "dataedit_import_xls_block");
  auto *corner = grid->findChild<QAbstractButton *>();
  ASSERT_NE(corner, nullptr);
  corner->click();
  EXPECT_EQ(w->ColHdIx, -1);
  EXPECT_EQ(w->RowHdIx, -1);
  w->hide();
}

// Ctrl+A leaves out the names row and column, chosen before or after it; the corner's clearing
// of the choices gives the whole sheet again.
TEST_F(ImportXLS, SelectAllStartsBelowTheNamesRowAndRightOfTheNamesColumn) {
  TFrmImportXLS *w = Window();
  ASSERT_NO_FATAL_FAILURE(ShowKinds());
  TSheetView *grid = w->SGrids[0];
  // Left, top, right, bottom of the selected block.
  const auto selected = [w] {
    TSheetBlock b;
    EXPECT_TRUE(w->SelectedBlock(b));
    return std::array{b.Left, b.Top, b.Right, b.Bottom};
  };
  using TCorners = std::array<int, 4>;
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selected(), (TCorners{0, 0, 4, 5}));
  ClickHeader(grid->verticalHeader(), 0);
  EXPECT_EQ(selected(), (TCorners{0, 1, 4, 5}));
  ClickHeader(grid->horizontalHeader(), 0);
  EXPECT_EQ(selected(), (TCorners{1, 1, 4, 5}));
  grid->findChild<QAbstractButton *>()->click();
  EXPECT_EQ(selected(), (TCorners{0, 0, 4, 5}));
  ClickHeader(grid->verticalHeader(), 0);
  ClickHeader(grid->horizontalHeader(), 0);
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selected(), (TCorners{1, 1, 4, 5}));
  // A block chosen by hand keeps the names row and column.
  Select(0, 0, 2, 2);
  ClickHeader(grid->horizontalHeader(), 3);
  EXPECT_EQ(selected(), (TCorners{0, 0, 2, 2}));
  ClickHeader(grid->horizontalHeader(), 0);
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  w->SBExtract->click();
  const TDataTable &data = CurrentDataTable();
  ASSERT_EQ(data.NrOfColumns(), 4);
  ASSERT_EQ(data.NrOfRows(), 5);
  EXPECT_EQ(data.ColName(1), "value");
  EXPECT_EQ(data.RowName(1), "abc");
  EXPECT_NE(data.MScaleType(1), stNominal);
  EXPECT_EQ(data.Elem(1, 2), 0.1);
}

// Keys extend the block from the clicked cell as in a spreadsheet, typed at a person's pace:
// Shift+arrows by a cell, Ctrl+Shift+End to the sheet's last cell, Ctrl+Shift+Home to its first.
TEST_F(ImportXLS, ShiftKeysExtendTheBlockFromTheClickedCell) {
  TFrmImportXLS *w = Window();
  ASSERT_NO_FATAL_FAILURE(ShowKinds());
  TSheetView *grid = w->SGrids[0];
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(1, 1)).center());
  ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }));
  const struct {
    const char *Keys;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::array<int, 4> Block;  // left, top, right, bottom
  } steps[] = {
      {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, {1, 1, 2, 1}},
      {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, {1, 1, 2, 2}},
      {"Ctrl+Shift+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, {1, 1, 4, 5}},
      {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, {1, 1, 4, 4}},
      {"Ctrl+Shift+Home", Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, {0, 0, 1, 1}},
      {"Ctrl+Shift+End again", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, {1, 1, 4, 5}},
  };
  for (const auto &step : steps) {
    QTest::keyClick(grid, step.Key, step.Modifiers, 150);
    TSheetBlock b;
    ASSERT_TRUE(w->SelectedBlock(b));
    EXPECT_EQ((std::array{b.Left, b.Top, b.Right, b.Bottom}), step.Block) << step.Keys;
    // A block, never a ragged selection: every cell inside it is selected.
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(),
              (b.Right - b.Left + 1) * (b.Bottom - b.Top + 1))
        << step.Keys;
  }
  w->hide();
}

TEST_F(ImportXLS, ExtractReplacesTheDataMatrixByTheBlock) {
  FrmProtoc()->Lines() << "of the data before";
  Extract("kinds.xlsx", 1, 1, 0, 1, 2, 3);  // the names in sheet row 0 and column 0
  // saved, the old report would be named after the workbook
  EXPECT_TRUE(FrmProtoc()->Lines().isEmpty());
  const TDataTable &data = CurrentDataTable();
  ASSERT_EQ(data.NrOfColumns(), 3);
  ASSERT_EQ(data.NrOfRows(), 3);
  EXPECT_EQ(data.ColName(2), "value");
  EXPECT_EQ(data.RowName(2), "ABC");
  EXPECT_EQ(data.Elem(2, 2), 0.1);
  EXPECT_EQ(data.Elem(3, 2), 61);
  EXPECT_EQ(data.CountNominalIDs(1), 2);
  // the workbook by its name alone, none of the user's folders
  EXPECT_EQ(data.Comment(), "Imported from the workbook kinds.xlsx.");
  ASSERT_FALSE(Shown.isEmpty());
  // "abc" and "ABC" of the name column became one value, which the message says
  EXPECT_EQ(Shown.last(),
            "The selected data have been copied into the data matrix.\n"
            "column 1 \"name\": the texts \"abc\" and \"ABC\" became one nominal value, which "
            "keeps 10 characters and does not tell capitals from small letters; 3 different "
            "texts became 2 values");
}

// The "label" column holds formulas whose results are texts; the title names the workbook.
TEST_F(ImportXLS, FormulaTextsArriveAsNominalCellsAndTheTitleNamesTheWorkbook) {
  for (const char *book : {"libreoffice.xls", "libreoffice.xlsx"}) {
    SCOPED_TRACE(book);
    FFrm->setWindowTitle("Varelo - before.idt");
    Extract(book, 3, 1, 0, 3, 4, 6);  // the names in sheet row 2 and column 0
    const TDataTable &data = CurrentDataTable();
    ASSERT_EQ(data.NrOfColumns(), 5);
    ASSERT_EQ(data.NrOfRows(), 4);
    EXPECT_EQ(data.ColName(5), "label");
    EXPECT_EQ(data.MScaleType(5), stNominal);
    EXPECT_EQ(data.CountNominalIDs(5), 4);
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ(data.ElemNominal(5, r), QStringLiteral("S0%1-ok").arg(r));
      EXPECT_EQ(data.CellState(5, r), 0);
    }
    EXPECT_EQ(data.MScaleType(4), stInterval);
    EXPECT_NEAR(data.Elem(4, 1), 1.2376237623762376, 1e-14);  // .xlsx keeps 15 digits
    EXPECT_EQ(CurrentDataFile, Books + book);
    EXPECT_EQ(FFrm->windowTitle(), "Varelo - " + Books + book);
  }
}

// openpyxl writes formulas without their results: the load says so, and why the columns that
// the formulas fill come in empty. The block extracted becomes the clipboard's master page too.
TEST_F(ImportXLS, FormulasWithoutStoredValuesAreNamedAsTheWorkbookLoads) {
  TFrmImportXLS *w = Window();
  ASSERT_TRUE(w->ReadXLSFile(Books + "openpyxl_unstored.xlsx"));
  EXPECT_EQ(Shown, QStringList{Translator->Translate(
                       "MSG_XLSX_FORMULAS_NOT_STORED",
                       {"openpyxl_unstored.xlsx", "6", "sheet \"Run\", cell D2"})});
  EXPECT_TRUE(Shown.value(0).contains("opening and saving the workbook in a spreadsheet program"));
  Shown.clear();
  w->ColHdIx = 1;
  w->RowHdIx = 1;
  Select(1, 1, 4, 3);
  w->SBExtract->click();
  const TDataTable &data = CurrentDataTable();
  ASSERT_EQ(data.NrOfColumns(), 4);
  ASSERT_EQ(data.NrOfRows(), 3);
  EXPECT_EQ(data.ColName(3), "density");
  EXPECT_EQ(data.Elem(1, 3), 11);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_TRUE(data.IsEmpty(3, r)) << r;
    EXPECT_TRUE(data.IsEmpty(4, r)) << r;
  }
  const TDataTable *master = Clipboard()->SlotTable(0);
  ASSERT_EQ(master->NrOfRows(), 3);
  EXPECT_EQ(master->RowName(2), "S2");
  EXPECT_EQ(master->Elem(2, 2), 10.4);
  EXPECT_EQ(Clipboard()->SlotCaption(0), "Master");
  // A workbook whose formulas were stored says nothing of them.
  Shown.clear();
  ASSERT_TRUE(w->ReadXLSFile(Books + "libreoffice.xlsx"));
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join("\n").toStdString();
}

TEST_F(ImportXLS, ASingleCellAsksFirstAndCancelLeavesTheData) {
  TFrmImportXLS *w = Window();
  ASSERT_TRUE(w->ReadXLSFile(Books + "kinds.xlsx"));
  Select(1, 1, 1, 1);
  const int cols = CurrentDataTable().NrOfColumns();
  Answer = mbCancel;
  w->SBExtract->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), cols);
  Answer = mbYes;
  w->SBExtract->click();
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 1);
  EXPECT_EQ(CurrentDataTable().Elem(1, 1), 1);
}

TEST_F(ImportXLS, TransferFillsTheChosenSlotAndKeepsDateSerials) {
  TFrmImportXLS *w = Window();
  ASSERT_TRUE(w->ReadXLSFile(Books + "kinds.xls"));
  Select(1, 1, 2, 4);
  auto *chooser = qobject_cast<TFrmAuxmSel *>(CreateRegisteredForm("TFrmAuxmSel"));
  ASSERT_NE(chooser, nullptr);
  QTimer::singleShot(0, chooser, [chooser] { chooser->SBOK->click(); });
  const int before = CurrentDataTable().NrOfColumns();
  w->SButExtToClip->click();
  EXPECT_EQ(chooser->EdName->text(), "Excel Import");
  TDataTable *slot = Clipboard()->SlotTable(1);
  ASSERT_EQ(slot->NrOfColumns(), 2);
  ASSERT_EQ(slot->NrOfRows(), 4);
  EXPECT_EQ(slot->RowName(1), "R-1");
  EXPECT_NEAR(slot->Elem(2, 1), 45351.572916666664, 1e-9);
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), before);
}

TEST_F(ImportXLS, ADamagedWorkbookIsReportedAndKeepsThePages) {
  TFrmImportXLS *w = Window();
  ASSERT_TRUE(w->ReadXLSFile(Books + "kinds.xlsx"));
  EXPECT_FALSE(w->ReadXLSFile(Books + "damaged/bomb.xlsx"));
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("XLS(X)")) << Shown[0].toStdString();
  EXPECT_TRUE(Shown[0].contains("more than is sensible")) << Shown[0].toStdString();
  EXPECT_EQ(w->NumSheets, 3);
}

// A workbook of 10^5 rows x 10 columns, its read aborted at its first progress report: it ends,
// says so in the status bar only, and leaves the pages, the title and the data set as they were.
TEST_F(ImportXLS, AbortEndsTheReadOfALargeWorkbookSoonAndKeepsThePages) {
  TFrmImportXLS *w = Window();
  auto *progress = FFrm->findChild<TFrmProgress *>();
  ASSERT_NE(progress, nullptr);
  constexpr int Rows = 100000, Cols = 10;
  const QString big = FRoot.filePath("big.xlsx");
  ASSERT_TRUE(WriteNumberWorkbook(big, Rows, Cols));
  ASSERT_TRUE(w->ReadXLSFile(Books + "kinds.xlsx"));
  const QString title = w->windowTitle();
  const int rows = CurrentDataTable().NrOfRows(), cols = CurrentDataTable().NrOfColumns();
  bool read = true;
  if (AbortAtFirstDisplayReport([] { return CalculationRunning; },
                                [progress] { progress->BButAbort->click(); },
                                [&] { read = w->ReadXLSFile(big); })) {
    EXPECT_FALSE(read);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
    EXPECT_EQ(FFrm->StatusPanel(0)->text(), Translator->Translate("MSG_calc_aborted"));
    EXPECT_EQ(w->NumSheets, 3);
    EXPECT_EQ(w->windowTitle(), title);
  }
  EXPECT_FALSE(progress->isVisible());
  EXPECT_FALSE(CalculationRunning);
  EXPECT_FALSE(CalcAbort);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), rows);
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), cols);
  // The whole import for the record: the read, then the block into the data matrix.
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(w->ReadXLSFile(big));
  RecordProperty("read_ms", int(clock.restart()));
  Select(0, 0, Cols - 1, Rows - 1);
  w->SBExtract->click();
  RecordProperty("extract_ms", int(clock.elapsed()));
  ASSERT_EQ(CurrentDataTable().NrOfRows(), Rows);
  EXPECT_EQ(CurrentDataTable().Elem(Cols, Rows), Rows * 0.25 + Cols - 1);
}

}  // namespace
