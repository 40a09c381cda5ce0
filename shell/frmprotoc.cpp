/*
 * Keeps one report in a list of lines and shows, saves and prints it, with a scatter plot of two
 * columns on a second page. Init starts a report, callers append lines, and RefreshMemo copies the
 * list into the memo. Saving and printing first call TakeMemoEdits, which brings the user's
 * changes back into the list, and then work from the list alone. An edited memo replaces the whole
 * list, so lines appended since the last refresh do not survive that step. The plot is drawn
 * straight from the current data table and does not depend on the list.
 */
#include "shell/frmprotoc.h"

#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "controls/onoffbut.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/filefilters.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/launchers.h"
#include "shell/textfilewriting.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both the enabling of the tool button and the search through the launcher list go by this class
// name.
constexpr const char *DistCalcClass = "TFrmDistCalc";
constexpr uint8_t PlotMarkKind = 26;

// The system's fixed font, unless fontconfig gives a family that does not declare a fixed pitch
// (Noto Sans Mono, for one): then the packaged DejaVu Sans Mono or another family that does, so
// the report's columns line up.
QFont ReportFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (QFontInfo(f).fixedPitch()) return f;
  // The packaged family is put first and so tried first; the loop takes the first family that
  // passes. When none does, the system font is returned unchanged.
  QStringList families = QFontDatabase::families();
  families.prepend(QStringLiteral("DejaVu Sans Mono"));
  // Two tests are needed: the first asks the font database about the family, the second asks about
  // the font Qt really resolves, which may be a substitute when the family is not installed.
  for (const QString &family : families)
    if (QFontDatabase::isFixedPitch(family) && QFontInfo(QFont(family)).fixedPitch()) {
      f.setFamily(family);
      break;
    }
  return f;
}

// The stored printer font, or the report font when no name is stored. A stored size of 0 or less
// becomes 10 points.
QFont PrintFont() {
  if (PrinterFont.Name.isEmpty()) return ReportFont();
  QFont f(PrinterFont.Name, PrinterFont.Size > 0 ? PrinterFont.Size : 10);
  f.setBold(PrinterFont.Bold);
  f.setItalic(PrinterFont.Italic);
  return f;
}

}  // namespace

TFrmProtoc *FrmProtoc() {
  return qobject_cast<TFrmProtoc *>(GlobalForm(QStringLiteral("TFrmProtoc")));
}

// The order matters: BuildToolBar adds its bar through layout(), so the layout must exist, and the
// bar goes in before the tabs to stand above them. BuildMemoMenu needs the finished memo, and the
// translation comes after the widgets are built.
TFrmProtoc::TFrmProtoc(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmProtoc"));
  setWindowTitle(QStringLiteral("BF_Report"));
  resize(640, 520);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolBar();
  PCProtocol = new QTabWidget(this);
  PCProtocol->setObjectName(QStringLiteral("PCProtocol"));
  TSProtocol = new QWidget;
  TSProtocol->setObjectName(QStringLiteral("TSProtocol"));
  auto *textPage = new QVBoxLayout(TSProtocol);
  textPage->setContentsMargins(0, 0, 0, 0);
  PnlTopImg = new QWidget(TSProtocol);
  PnlTopImg->setObjectName(QStringLiteral("PnlTopImg"));
  TopImg = new QLabel(PnlTopImg);
  TopImg->setObjectName(QStringLiteral("TopImg"));
  TopImg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  (new QVBoxLayout(PnlTopImg))->addWidget(TopImg);
  PnlTopImg->layout()->setContentsMargins(0, 0, 0, 0);
  PnlTopImg->hide();
  Memo = new QPlainTextEdit(TSProtocol);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setFont(ReportFont());
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Qt sets the document's modified flag on edits even without an undo history, and TakeMemoEdits
  // relies on that flag.
  Memo->setUndoRedoEnabled(false);
  InstallEditorKeyCommands(Memo);
  textPage->addWidget(PnlTopImg);
  textPage->addWidget(Memo, 1);
  BuildMemoMenu();
  TSChart = new QWidget;
  TSChart->setObjectName(QStringLiteral("TSChart"));
  RCData = new TDEridi(TSChart);
  RCData->setObjectName(QStringLiteral("RCData"));
  (new QVBoxLayout(TSChart))->addWidget(RCData);
  PCProtocol->addTab(TSProtocol, QStringLiteral("BF_Numeric Results"));
  PCProtocol->addTab(TSChart, QStringLiteral("BF_Diagram"));
  layout->addWidget(PCProtocol, 1);
  Translator->TranslateComponent(this);
  // Tab captions are texts held by the tab widget, not widgets of their own, so each is read,
  // translated and written back.
  for (int i = 0; i < PCProtocol->count(); ++i)
    PCProtocol->setTabText(i, TranslatedCaption(PCProtocol->tabText(i)));
  ListWhenActivated(this, QStringLiteral("Report"));
}

void TFrmProtoc::BuildToolBar() {
  auto *bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar"));
  // The topic is read at the click, so one set after the window was built counts.
  connect(AddToolButton(bar, "SButHelp", "BF_Help", "?"), &QToolButton::clicked, this,
          [this] { ShowHelpTopic(FReport.HelpTopicID); });
  connect(AddToolButton(bar, "BButPrint", "BF_Print", "BF_Print"), &QToolButton::clicked, this,
          &TFrmProtoc::BButPrintClick);
  connect(AddToolButton(bar, "BButSave", "BF_Save", "BF_Save"), &QToolButton::clicked, this,
          &TFrmProtoc::BButSaveClick);
  SButDistCalc = AddToolButton(bar, "SButDistCalc", "BF_show statistical table calculator", "t/F");
  connect(SButDistCalc, &QToolButton::clicked, this, &TFrmProtoc::ShowDistCalc);
  OOButMDI = new TOnOffBut(bar);
  OOButMDI->setObjectName(QStringLiteral("OOButMDI"));
  OOButMDI->setToolTip(QStringLiteral("BF_attach the form to the Varelo desktop"));
  OOButMDI->SetRightText(TranslatedCaption(QStringLiteral("BF_MDI Form")));
  // The slider at the left edge and the button as large as slider and text: centred, it sat at
  // the end of an empty box, pressed against the text.
  OOButMDI->SetAutoCenter(false);
  OOButMDI->SetLeftSpace(2);
  OOButMDI->SetTopSpace(1);
  // Taken after the text and the spaces are set, because the size stays fixed from here on.
  OOButMDI->setFixedSize(OOButMDI->minimumSizeHint());
  OOButMDI->OnClick = [this](QObject *) { AttachFormToDesktop(this, OOButMDI->OnOff()); };
  bar->addWidget(OOButMDI);
  layout()->addWidget(bar);
}

void TFrmProtoc::BuildMemoMenu() {
  auto *menu = new QMenu(Memo);
  menu->setObjectName(QStringLiteral("PopMenMemo"));
  menu->addAction(QStringLiteral("Copy"), this, &TFrmProtoc::MemoCopy);
  menu->addAction(QStringLiteral("Paste"), this, &TFrmProtoc::MemoPaste);
  menu->addAction(QStringLiteral("Select All"), Memo, &QPlainTextEdit::selectAll);
  // Replaces the memo's built-in context menu; Qt then only sends the signal that opens the menu
  // built here.
  Memo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint &at) { menu->popup(Memo->mapToGlobal(at)); });
}

// The report is started first because the lines below ask it about the new picture. Without a
// picture the label gets an empty pixmap, which drops the previous report's image.
void TFrmProtoc::Init(const QString &PictureName) {
  FReport.Init(PictureName);
  PnlTopImg->setVisible(FReport.HasPicture());
  TopImg->setPixmap(FReport.HasPicture() ? QPixmap::fromImage(FReport.Picture()) : QPixmap());
  if (FReport.HasPicture()) SetPicturePanelHeight(FReport.PicturePanelHeight());
  Memo->clear();
}

void TFrmProtoc::SetPicturePanelHeight(int Height) {
  PnlTopImg->setFixedHeight(Height);
}

void TFrmProtoc::RefreshMemo() {
  Memo->setPlainText(FReport.Lines.join(u'\n'));
  // From here on a set flag means that the user changed the text, which is what TakeMemoEdits
  // tests.
  Memo->document()->setModified(false);
  Memo->moveCursor(QTextCursor::Start);
  Memo->verticalScrollBar()->setValue(0);
}

// The text is split at line ends and empty lines are kept: "a", an empty line and "b" give three
// entries. A memo the user emptied gives one empty line, while an untouched memo leaves the list
// as it is.
void TFrmProtoc::TakeMemoEdits() {
  if (Memo->document()->isModified()) FReport.Lines = Memo->toPlainText().split(u'\n');
  Memo->document()->setModified(false);
}

void TFrmProtoc::TextPageOnly() {
  // The text page is selected before the plot tab is hidden, so Qt never has to choose a new
  // current page itself.
  PCProtocol->setCurrentWidget(TSProtocol);
  PCProtocol->setTabVisible(PCProtocol->indexOf(TSChart), false);
  PCProtocol->setTabVisible(PCProtocol->indexOf(TSProtocol), true);
}

void TFrmProtoc::ShowTextOnly() {
  TextPageOnly();
  RefreshMemo();
  ShowInFront();
}

void TFrmProtoc::ShowInFront() {
  OuterFrame(this)->showNormal();
  BringWindowToFront(this);
}

void TFrmProtoc::CreateXYProtocol(int ix, int iy) {
  Init(QString());
  // ShowTextOnly may have hidden the plot tab for an earlier report, so both tabs are switched on
  // again.
  PCProtocol->setTabVisible(PCProtocol->indexOf(TSChart), true);
  PCProtocol->setTabVisible(PCProtocol->indexOf(TSProtocol), true);
  PCProtocol->setCurrentWidget(TSProtocol);
  FReport.Lines = XYProtocolLines(ix, iy, CurrentDataTable());
  RefreshMemo();
  // Null when there is no data editor, so callers must test it.
  UsedSpreadSheet = FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
  ShowXYPlot(ix, iy);
}

void TFrmProtoc::ShowXYPlot(int xvar, int yvar) {
  const TDataTable &t = CurrentDataTable();
  RCData->ClearGraf();
  // Painting stays off until points, ranges and captions are set, so the plot is not redrawn for
  // every mark. A return added in between would leave it off.
  RCData->SetSuppressPaint(true);
  for (const QPointF &p : XYPlotPoints(xvar, yvar, t)) RCData->MarkAt(p.x(), p.y(), PlotMarkKind);
  RCData->AutoRange(1, 5);
  RCData->SetCaption(QString());
  RCData->Scale1X()->SetCaption(t.ColName(xvar));
  RCData->Scale1Y()->SetCaption(t.ColName(yvar));
  RCData->SetSuppressPaint(false);
}

void TFrmProtoc::BButSaveClick() {
  TakeMemoEdits();
  // Pairs of name and pattern separated by bars, as "Text Files|*.txt|All Files|*.*".
  // OnChooseSaveFile gets this form; the Qt dialog needs it converted by DialogFilterText.
  const QString filter =
      Translator->Translate(QStringLiteral("Text Files")) + QStringLiteral("|*.txt|") +
      Translator->Translate(QStringLiteral("All Files")) + QStringLiteral("|*.*");
  // in the work folder, as every save dialog of the program, not where the program started
  const QString proposal = WorkDir + ProtocolFileProposal(CurrentDataFile);
  const QString chosen =
      OnChooseSaveFile ? OnChooseSaveFile(filter, proposal)
                       : QFileDialog::getSaveFileName(
                             this, TranslatedCaption(QStringLiteral("BF_Save")), proposal,
                             DialogFilterText(filter));
  if (chosen.isEmpty()) return;
  const QString name = ProtocolFileName(chosen);
  QString why;
  // The save is the left operand, so it runs whether or not an error box is installed.
  if (!SaveProtocolLines(name, FReport.Lines, why) && OnShowErrorBox)
    OnShowErrorBox(Translator->Translate(QStringLiteral("MSG_fileaccess_error"), {name, why}));
}

void TFrmProtoc::BButPrintClick() {
  TakeMemoEdits();
  QPrinter printer(QPrinter::HighResolution);
  const bool chosen = OnChoosePrinter ? OnChoosePrinter(printer)
                                      : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
  if (chosen && !PrintReport(printer) && OnShowErrorBox) {
    // When printing to a file, the file name tells the user more than the printer's name.
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    OnShowErrorBox(Translator->Translate(QStringLiteral("MSG_fileaccess_error"),
                                         {target, QStringLiteral("the printer cannot be used")}));
  }
}

bool TFrmProtoc::PrintReport(QPrinter &Printer) {
  Printer.setDocName(QStringLiteral("protocol"));
  QPainter p;
  if (!p.begin(&Printer)) return false;
  // Binding the font to the printer scales its point size to the printer's resolution, so the
  // metrics below and the page height are in the same pixels.
  p.setFont(QFont(PrintFont(), &Printer));
  const QFontMetrics fm = p.fontMetrics();
  const int pageHeight = Printer.pageLayout().paintRectPixels(Printer.resolution()).height();
  int y = 0;
  for (const QString &line : PrintedProtocolLines(FReport.Lines)) {
    // The break comes before the line is drawn, so no empty page follows the last line. With a
    // page of 1000 pixels and lines of 100, the tenth line starts at 900 and just fits; the
    // eleventh would start at 1000 and opens a new page.
    if (y + fm.height() > pageHeight) {
      Printer.newPage();
      y = 0;
    }
    // drawText takes the baseline, so the ascent is added to the top of the line.
    p.drawText(0, y + fm.ascent(), line);
    y += fm.lineSpacing();
  }
  return p.end();
}

// Copies as Ctrl+C in the memo does, through the editor key commands.
void TFrmProtoc::MemoCopy() {
  // sendEvent delivers the event before it returns, so the event may live on the stack.
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
  QCoreApplication::sendEvent(Memo, &copy);
}

void TFrmProtoc::MemoPaste() {
  // Replaces a selection and marks the memo as modified, so the pasted text reaches the list at
  // the next save or print.
  Memo->insertPlainText(QGuiApplication::clipboard()->text());
}

void TFrmProtoc::ShowDistCalc() {
  if (!FrmVarelo) return;
  for (const TLauncherDef &def : WindowLaunchers())
    if (QLatin1String(def.Class) == QLatin1String(DistCalcClass)) FrmVarelo->LaunchWindow(def);
}

void TFrmProtoc::showEvent(QShowEvent *event) {
  // Checked at each show, so a class registered after this window was built still enables the
  // button.
  SButDistCalc->setEnabled(WindowClassRegistered(QLatin1String(DistCalcClass)));
  QWidget::showEvent(event);
}

void TFrmProtoc::keyPressEvent(QKeyEvent *event) {
  if (EscapeCloses(event)) close();
  QWidget::keyPressEvent(event);
}
