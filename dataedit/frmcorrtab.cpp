// The correlation table window.
#include "dataedit/frmcorrtab.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/corrtable.h"
#include "dataedit/frmdatawork.h"
#include "datatable/datatable.h"
#include "datatable/grid/gridtext.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/editcommands.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

// Without a translator the key itself is shown, so captions and legends stay readable as plain key
// text.
QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

// A value of the table with its decimals, or, where they show fewer than four significant digits,
// with as many as four need; the exponent form below 1e-4 and from 1e9 on.
QString ValueText(double v, int Decimals) {
  return ReportColumnNumber(v, 10, Decimals).trimmed();
}

// Red goes into the lowest byte and blue into the third, so Rgb(192, 0, 0) is 0x0000C0 and Rgb(0,
// 0, 255) is 0xFF0000. A value written in the usual RRGGBB order would swap red and blue.
constexpr TColor Rgb(int r, int g, int b) {
  return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

// What the window needs to switch to one measure: its title key, its place in the combo box,
// whether the level of significance applies, the upper limit of the threshold input, the help
// topic and the status text.
struct TModeSetup {
  const char *Caption;
  int ListItem;  // -1: none
  bool Significance;
  // 1 for the measures that cannot exceed 1 in size; 1.7e308, close to the largest double, leaves
  // the others practically without a limit.
  double ThresholdHigh;
  const char *Help;
  const char *Status;
};

// Indexed by TCorrMode.
const std::array<TModeSetup, 6> ModeSetups = {{
    {"MSG_scatmat", 4, false, 1.7e308, "scatter_matrix", "MSG_calc_scatmat"},
    {"MSG_covarmat", 3, false, 1.7e308, "covariance_matrix", "MSG_calc_covar"},
    {"MSG_crosscorrtab", 0, true, 1, "cross_correlation_table", "MSG_calc_crosscorr"},
    {"MSG_r2tab", 2, false, 1, "squared_correlation_matrix", "MSG_calc_r2tab"},
    {"MSG_press", -1, false, 1.7e308, "cross_correlation_table", "MSG_calc_press"},
    {"MSG_rankcorrtab", 1, true, 1, "cross_correlation_table_spearman", "MSG_calc_rankcorr"},
}};
// The list items' modes.
constexpr std::array<int, 5> ListModes = {cmCorr, cmRankCorr, cmDeter, cmCovar, cmScatter};

TNumIO2 *Input(QWidget *owner, const char *name, const QString &text, double low, double high) {
  auto *n = new TNumIO2(owner);
  n->setObjectName(QLatin1String(name));
  n->SetInputFormat(itFloat);
  n->SetFixPointDecPlaces(2);
  n->SetRangeLow(low);
  n->SetRangeHigh(high);
  n->SetText(text);
  n->setMinimumSize(90, 24);
  return n;
}

QToolButton *Button(QWidget *owner, const char *name, const char *text, const char *hint) {
  auto *b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(QString::fromLatin1(text));
  b->setToolTip(QString::fromLatin1(hint));
  return b;
}

// Does nothing when the main window or the panel does not exist, so the table can also be computed
// without a status bar.
void ShowStatus(int Panel, const QString &Text) {
  if (FrmVarelo && FrmVarelo->StatusPanel(Panel)) FrmVarelo->StatusPanel(Panel)->setText(Text);
}

}  // namespace

TFrmCorrTab::TFrmCorrTab(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCorrTab"));
  setWindowTitle(QStringLiteral("BF_Cross Correlation Table"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  CBoxCorrMode = new QComboBox(this);
  CBoxCorrMode->setObjectName(QStringLiteral("CBoxCorrMode"));
  CBoxCorrMode->setMinimumContentsLength(28);
  CBoxCorrMode->addItems({"BF_Pearson's Correlation", "BF_Spearman's Rank Correlation",
                          "BF_Coefficient of Determination", "BF_Covariance Matrix",
                          "BF_Scatter Matrix"});
  // The lower limit lies just below 0 so that a threshold of exactly 0 is inside the range
  // whichever way the limit is compared.
  NIOThreshold = Input(this, "NIOThreshold", QStringLiteral("0.30"), -1e-9, 1);
  NIOThreshold->SetButIncrem(0.1);
  NIOThreshold->setToolTip(QStringLiteral("BF_indicate all values beyond +/- threshold"));
  NIOLevSig = Input(this, "NIOLevSig", QStringLiteral("5.00"), 1e-7, 100);
  NIOLevSig->SetLeftText(QStringLiteral("BF_Level of Sig."));
  NIOLevSig->SetLeftSpace(95);
  NIOLevSig->setMinimumSize(175, 24);
  NIOLevSig->setToolTip(QStringLiteral("BF_level to indicate significant values"));
  NIOLevSig->ButtonPivots() = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20};
  LblPercent = new QLabel(QStringLiteral("%"), this);
  LblPercent->setObjectName(QStringLiteral("LblPercent"));
  SButClearMarks = Button(this, "SButClearMarks", "C", "BF_clear any indications");
  SButMaxMin = Button(this, "SButMaxMin", "Max/Min",
                      "BF_indicate minimum and maximum value of off-diagonal values");
  SButProtoc = Button(this, "SButProtoc", "P", "BF_show protocol");
  SBHelp = Button(this, "SBHelp", "?", "BF_Help");
  tools->addWidget(CBoxCorrMode);
  tools->addWidget(NIOThreshold);
  tools->addWidget(NIOLevSig);
  tools->addWidget(LblPercent);
  for (QToolButton *b : {SButClearMarks, SButMaxMin, SButProtoc, SBHelp}) tools->addWidget(b);
  tools->addStretch();
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  NTabCorr = new TNTabEd(this);
  NTabCorr->setObjectName(QStringLiteral("NTabCorr"));
  NTabCorr->SetDataReadOnly(true);
  NTabCorr->SetAttribColVisible(false);
  NTabCorr->SetAttribRowVisible(false);
  NTabCorr->SetBoldMarks(true);
  // These two colours are repeated in the style sheets of LblRed and LblBlue, which serve as the
  // legend for the marks. Change them together.
  NTabCorr->SetColorMarkedA(Rgb(192, 0, 0));
  NTabCorr->SetColorMarkedB(Rgb(0, 0, 255));
  NTabCorr->SetBlockInternalPopup(true);
  // the exponent form of a cell keeps four significant digits
  NTabCorr->SetNumWidth(ReportDigits);
  // Mouse events of a scrolling grid arrive at its viewport, not at the grid widget, so
  // eventFilter has to watch the viewport to see double clicks.
  NTabCorr->viewport()->installEventFilter(this);
  NTabCorr->OnBeforeRenderCell = [this](QObject *, int c, int r, QString &text, TColor &fg,
                                        TColor &bg,
                                        QFont &font) { RenderCell(c, r, text, fg, bg, font); };
  layout->addWidget(NTabCorr, 1);
  PnlFb = new QLabel(QStringLiteral("no values indicated"), this);
  PnlFb->setObjectName(QStringLiteral("PnlFb"));
  PnlFb->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PnlFb->setMinimumHeight(22);
  // Both labels are plain children of PnlFb without a layout; eventFilter places them side by side
  // whenever the panel is resized. They lie over the panel's own text, so the click methods fill
  // either the labels or the panel and empty the other.
  LblBlue = new QLabel(PnlFb);
  LblBlue->setObjectName(QStringLiteral("LblBlue"));
  LblBlue->setStyleSheet(QStringLiteral("color: blue"));
  LblRed = new QLabel(PnlFb);
  LblRed->setObjectName(QStringLiteral("LblRed"));
  LblRed->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
  PnlFb->installEventFilter(this);
  layout->addWidget(PnlFb);
  PopMenCorrTab = new QMenu(this);
  PopMenCorrTab->setObjectName(QStringLiteral("PopMenCorrTab"));
  QAction *copy = PopMenCorrTab->addAction(QStringLiteral("BF_Copy to Matrix Clipboard"));
  copy->setObjectName(QStringLiteral("CopytoMatrixClipboard1"));
  // Decided once, here: the entry is enabled only if the chooser's class is already registered
  // when this window is built.
  copy->setEnabled(WindowClassRegistered(QStringLiteral("TFrmAuxmSel")));
  connect(copy, &QAction::triggered, this, [this] { CopytoMatrixClipboard1Click(); });
  NTabCorr->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(NTabCorr, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &p) { PopMenCorrTab->popup(NTabCorr->mapToGlobal(p)); });
  // The signal activated comes only from a choice by the user, not from setCurrentIndex.
  // InitializeCorrTabForm can therefore set the list item without being called again from here.
  connect(CBoxCorrMode, &QComboBox::activated, this, [this](int item) {
    if (item >= 0 && item < int(ListModes.size())) InitializeCorrTabForm(ListModes[size_t(item)]);
  });
  // A click into an input applies it just as a change does, so the user can go back to the
  // threshold after using the level of significance without editing the number.
  NIOThreshold->OnChange = [this](QObject *) { SButFindExtremesClick(); };
  NIOThreshold->OnClick = [this](QObject *) { SButFindExtremesClick(); };
  NIOLevSig->OnChange = [this](QObject *) { SButSigCorrClick(); };
  NIOLevSig->OnClick = [this](QObject *) { SButSigCorrClick(); };
  connect(SButClearMarks, &QToolButton::clicked, this, [this] { SButClearMarksClick(); });
  connect(SButMaxMin, &QToolButton::clicked, this, [this] { SButMaxMinClick(); });
  connect(SButProtoc, &QToolButton::clicked, this, [this] { SButProtocClick(); });
  connect(SBHelp, &QToolButton::clicked, this, [this] { ShowHelpTopic(HelpTopic); });
  if (Translator) {
    Translator->TranslateComponent(this);
    NIOLevSig->SetLeftText(Translator->Translate(QStringLiteral("Level of Sig.")));
  }
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmCorrTab"), QStringLiteral("Cross Correlation"),
                     fcFree);
  // Comes last because it touches the grid, both inputs and the three labels, and because its text
  // needs the translator.
  SButClearMarksClick();
}

// Modes outside the range are ignored, which also guards the index into ModeSetups: the table must
// keep one entry per mode, in the order of the mode values from cmScatter to cmRankCorr.
void TFrmCorrTab::InitializeCorrTabForm(int Mode) {
  if (Mode < cmScatter || Mode > cmRankCorr) return;
  const TModeSetup &setup = ModeSetups[size_t(Mode)];
  SButClearMarksClick();
  setWindowTitle(Tr(QLatin1String(setup.Caption)));
  if (setup.ListItem >= 0) CBoxCorrMode->setCurrentIndex(setup.ListItem);
  NIOLevSig->setVisible(setup.Significance);
  LblPercent->setVisible(setup.Significance);
  // Only the upper limit moves with the mode; the text of the input and its lower limit stay as
  // they are.
  NIOThreshold->SetRangeHigh(setup.ThresholdHigh);
  HelpTopic = QLatin1String(setup.Help);
  ShowStatus(1, Tr(QLatin1String(setup.Status)));
  // Has to be set before CalcCorrTab, which reads it. RenderCell, the maximum and minimum search
  // and the report read it later as well, so it must match the numbers in the grid.
  CorrMode = Mode;
  CalcCorrTab();
}

// Computes into a local matrix and then fills the grid from it. Painting is held back until the
// headings are loaded, so the grid is not drawn with numbers, names and widths that do not belong
// together.
bool TFrmCorrTab::CalcCorrTab() {
  TDataTable &data = CurrentDataTable();
  const int n = data.NrOfColumns(), m = data.NrOfRows();
  TMatrix values;
  bool done = false;
  NTabCorr->SetSuppressPaint(true);
  ShowStatus(0, QStringLiteral("0.0 %"));
  // Lets the status text appear before the calculation occupies this thread.
  QApplication::processEvents();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    // The inner block ends the progress session before the status bar is reset below.
    const TCalcProgressSession progress(m + n);
    // Rank correlation is the only mode computed on a worker; the others run on this thread. The
    // function passed to RunOnWorker writes done and values by reference, and both are read as
    // soon as the call returns.
    if (CorrMode == cmRankCorr) {
      // The worker counts its steps; the display follows them from here.
      QTimer meter;
      connect(&meter, &QTimer::timeout, [] { NotifyCalcProgress(); });
      meter.start(100);
      const QString error =
          RunOnWorker([&] { done = CalcCorrelationTable(data, CorrMode, values); });
      // If the function fails before it assigns done, done stays false, and the table ends up
      // empty just as after an abort.
      if (!error.isEmpty()) MsgDialog(error, mtError, {mbOK}, 0);
    } else {
      done = CalcCorrelationTable(data, CorrMode, values);
    }
  }
  if (FrmVarelo) FrmVarelo->ResetStatusBar();
  QApplication::restoreOverrideCursor();
  // An unfinished calculation may have left partial numbers, so they are replaced by a cleared
  // square matrix. Five data columns give 5 by 5; no columns still give 1 by 1.
  if (!done) values.ResizeAndClear(std::max(n, 1), std::max(n, 1));
  // Taken from the same data as the table, because SButSigCorrClick uses the counts and the
  // coefficients together. Without a finished table there are no counts either.
  PairCounts = done ? NumberPairCounts(data) : TInt2DArray();
  FillCorrelationTable(*NTabCorr->Data, values, data);
  // Must follow the filling: the decimals and the column widths are derived from the numbers now
  // in the grid.
  LoadHeadings();
  NTabCorr->SetSuppressPaint(false);
  return done;
}

// Also called on its own when only the headings of the data change, so it must not depend on a new
// calculation. One index serves columns and rows, since both sides of the table stand for the same
// data columns.
void TFrmCorrTab::LoadHeadings() {
  const TDataTable &data = CurrentDataTable();
  TDataTable &tab = *NTabCorr->Data;
  for (int c = 1; c <= tab.NrOfColumns(); ++c) {
    NTabCorr->SetDecPlaces(c, CorrColumnDecimals(tab, c));
    tab.SetColName(c, data.ColName(c));
    tab.SetRowName(c, data.ColName(c));
  }
  // Runs after the loop because the widths depend on the names and decimals set there.
  FitColumnWidths();
}

void TFrmCorrTab::FitColumnWidths() {
  const TDataTable &tab = *NTabCorr->Data;
  // Measured bold, as a marked cell is drawn; a cell's text starts 2 pixels in, its border
  // takes the last one.
  QFont bold = NTabCorr->font();
  bold.setBold(true);
  const QFontMetrics plain(NTabCorr->font()), marked(bold);
  // Names are whole up to a width that leaves room for others; the numbers always fit.
  constexpr int NameWidth = 400;
  // The current row's name is drawn bold.
  int rowNames = NTabCorr->AutoColWidth(0, true, 8);
  for (int r = 1; r <= tab.NrOfRows(); ++r)
    rowNames = std::max(rowNames, marked.horizontalAdvance(tab.RowName(r)) + 8);
  NTabCorr->SetColWidths(0, std::min(rowNames, NameWidth));
  for (int c = 1; c <= tab.NrOfColumns(); ++c) {
    // The 8 pixels added at the end are taken off the limit here, so a long name gives 392 + 8 =
    // 400 pixels, the same limit as for the row names.
    int w = std::min(plain.horizontalAdvance(tab.ColName(c)), NameWidth - 8);
    for (int r = c; r <= tab.NrOfRows(); ++r) {
      QString text = GridCellText(tab, c, r, NTabCorr->NumWidth(), NTabCorr->GetDecPlaces(c));
      TColor fg = 0, bg = 0;
      QFont font = bold;
      // Measures what will really be drawn: RenderCell may replace the number by a translated word
      // such as "nominal" and switch the bold font off, and both change the width.
      RenderCell(c, r, text, fg, bg, font);
      w = std::max(w, (font.bold() ? marked : plain).horizontalAdvance(text));
    }
    NTabCorr->SetColWidths(c, std::max(NTabCorr->DefaultColWidth(), w + 8));
  }
}

// Shows which input produced the present marks: black on white for that one, grey for the other.
// Both are grey when the marks come from the extremes or when there are none. The inputs stay
// usable either way.
void TFrmCorrTab::ColorInputs(bool Threshold, bool Significance) {
  const auto color = [](TNumIO2 *n, bool on) {
    n->SetColorBoxBG(on ? Rgb(255, 255, 255) : Rgb(192, 192, 192));
    n->SetColorBoxText(on ? Rgb(0, 0, 0) : Rgb(128, 128, 128));
  };
  color(NIOThreshold, Threshold);
  color(NIOLevSig, Significance);
}

void TFrmCorrTab::SButFindExtremesClick() {
  TDataTable &tab = *NTabCorr->Data;
  tab.UnmarkAllCells();
  if (NIOThreshold->OutOfRange()) return;
  const double t = NIOThreshold->Value();
  IndicateBeyondThreshold(tab, t);
  ColorInputs(true, false);
  PnlFb->setText(QString());
  // The signs are joined on as text, which works because the lower limit of the input keeps t from
  // being a real negative number.
  LblBlue->setText(Tr(QStringLiteral("all values")) + QStringLiteral(" <= -") + strff(t, 1, 2));
  LblRed->setText(Tr(QStringLiteral("all values")) + QStringLiteral(" >= +") + strff(t, 1, 2));
}

void TFrmCorrTab::SButSigCorrClick() {
  TDataTable &tab = *NTabCorr->Data;
  tab.UnmarkAllCells();
  if (NIOLevSig->OutOfRange()) return;
  // Whether a coefficient is significant depends on the number of rows behind it, so the counts of
  // the pairs go along with the level in percent.
  IndicateSignificant(tab, NIOLevSig->Value(), PairCounts);
  ColorInputs(false, true);
  PnlFb->setText(QString());
  LblBlue->setText(Tr(QStringLiteral("significant neg. value")));
  LblRed->setText(Tr(QStringLiteral("significant pos. value")));
}

void TFrmCorrTab::SButMaxMinClick() {
  double lo, hi;
  IndicateExtremes(*NTabCorr->Data, CurrentDataTable(), CorrMode, lo, hi);
  ColorInputs(false, false);
  PnlFb->setText(QString());
  // Three decimals alone would show a covariance of 0.00012 as 0.000; ValueText adds digits for
  // such small extremes.
  LblBlue->setText(Tr(QStringLiteral("minimum")) + QStringLiteral(" = ") + ValueText(lo, 3));
  LblRed->setText(Tr(QStringLiteral("maximum")) + QStringLiteral(" = ") + ValueText(hi, 3));
}

// The neutral state of the window: no marks, both inputs grey and the panel's own text visible
// instead of the legend.
void TFrmCorrTab::SButClearMarksClick() {
  NTabCorr->Data->UnmarkAllCells();
  ColorInputs(false, false);
  PnlFb->setText(Tr(QStringLiteral("no values indicated")));
  LblBlue->clear();
  LblRed->clear();
}

void TFrmCorrTab::SButProtocClick() {
  TFrmProtoc *report = FrmProtoc();
  if (!report) return;
  report->Init(QString());
  report->SetHelpTopicID(HelpTopic);
  // The order of the entries must match the fields of TCorrReportTexts. The word for "File" may
  // carry a menu shortcut, so "&File" becomes "File".
  TCorrReportTexts texts{
      windowTitle(),
      Tr(QStringLiteral("File")).remove(u'&'),
      CurrentDataFile,
      Tr(QStringLiteral("ordinal")),
      Tr(QStringLiteral("nominal")),
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
  report->Lines() << CorrTableReport(*NTabCorr->Data, CurrentDataTable(), CorrMode, texts);
  report->ShowTextOnly();
}

void TFrmCorrTab::ShowPairReport(int Col, int Row) {
  TFrmProtoc *report = FrmProtoc();
  const TDataTable &tab = *NTabCorr->Data;
  // Columns and rows count from 1. The check rejects a selection outside the numbers before the
  // indices are used as the pair of data columns.
  if (!report || Col < 1 || Row < 1 || Col > tab.NrOfColumns() || Row > tab.NrOfRows()) return;
  report->CreateXYProtocol(Col, Row);
  report->SetHelpTopicID(HelpTopic);
  report->ShowInFront();
}

// Reaches the chooser only through its registered class name, the object name EdName and the
// property SelectedAuxMat. If one of these names changes, the method returns without copying
// anything and without a message.
void TFrmCorrTab::CopytoMatrixClipboard1Click() {
  const QString chooserClass = QStringLiteral("TFrmAuxmSel");
  QObject *chooser = GlobalForm(chooserClass);
  // An existing chooser is reused; a new one is created only if there is none.
  if (!chooser) chooser = CreateRegisteredForm(chooserClass);
  auto *dialog = qobject_cast<QDialog *>(chooser);
  auto *name = chooser ? chooser->findChild<QLineEdit *>(QStringLiteral("EdName")) : nullptr;
  if (!dialog || !name) return;
  name->setText(windowTitle());
  if (dialog->exec() != QDialog::Accepted) return;
  auto *slot = qobject_cast<TNTabEd *>(chooser->property("SelectedAuxMat").value<QObject *>());
  if (!slot || !slot->Data) return;
  const TDataTable &tab = *NTabCorr->Data;
  // The inverted mask lets all state bits through except the two marks, so the copy does not carry
  // the indications. The cast is needed because ~ yields an int.
  ExtractTable(tab, AllColumns(tab), AllRows(tab), uint8_t(~(csMarkA | csMarkB)), true,
               *slot->Data);
  slot->setVisible(true);
}

// Called by the grid before it draws a cell and by FitColumnWidths when it measures one, so it
// must depend only on its arguments and the current table, not on a paint in progress.
void TFrmCorrTab::RenderCell(int Col, int Row, QString &Text, TColor &ColorText, TColor &ColorBakg,
                             QFont &Font) {
  if (Text.isEmpty()) return;
  const TCorrCellKind kind = CorrCellKind(CurrentDataTable(), CorrMode, Col, Row);
  if (kind == ccNumber) {
    // Formats the stored number again instead of reworking Text, so no digits are lost to an
    // earlier rounding.
    Text = ValueText(NTabCorr->Data->Elem(Col, Row), NTabCorr->GetDecPlaces(Col));
    return;
  }
  ColorBakg = kind == ccOrdinal ? Rgb(237, 248, 251) : Rgb(251, 248, 237);
  ColorText = Rgb(192, 192, 192);
  // A cell that shows a word instead of a number must not look marked, so the bold font of a mark
  // is dropped along with its colours.
  Font.setBold(false);
  Font.setItalic(false);
  Text = Tr(kind == ccOrdinal ? QStringLiteral("ordinal") : QStringLiteral("nominal"));
}

void TFrmCorrTab::BroadcastReceived(int ChangeBits, int NewData) {
  // Checked before the change bits: a window about to close must not start a calculation.
  if (NewData == 1) return CloseFramedWindow(this);
  if (ChangeBits & bcValues) {
    // The marks were found with the old values and would be wrong on the new ones.
    SButClearMarksClick();
    CalcCorrTab();
  }
  if (ChangeBits & bcHeadings) LoadHeadings();
}

bool TFrmCorrTab::eventFilter(QObject *watched, QEvent *event) {
  if (watched == NTabCorr->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    // Uses the upper left cell of the selection, not the position of the mouse. Returning true
    // keeps the grid from handling the double click itself.
    const TGridRect sel = NTabCorr->Selection();
    ShowPairReport(sel.Left, sel.Top);
    return true;
  }
  if (watched == PnlFb && event->type() == QEvent::Resize) {
    // Leaves a gap of 4 pixels in the middle: at a width of 200, blue covers 0 to 97 and red
    // starts at 102, each 98 wide. The lower bound of 0 avoids negative widths in a very narrow
    // panel. The event is passed on so that the panel still handles its own resize.
    const int half = PnlFb->width() / 2;
    LblBlue->setGeometry(0, 0, std::max(half - 2, 0), PnlFb->height());
    LblRed->setGeometry(half + 2, 0, std::max(half - 2, 0), PnlFb->height());
  }
  return QWidget::eventFilter(watched, event);
}
