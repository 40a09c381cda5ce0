// The print dialog of the plot windows.
#include "exploration/frmprtplot.h"

#include "charts/deridi.h"
#include "charts/picturelayer.h"
#include "controls/messagedialog.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/frmeditorkeys.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The colour values hold red in the lowest byte, so 0x0000FF is pure red, not blue as in the usual
// RRGGBB notation.
constexpr TColor Red = 0x0000FF, White = 0xFFFFFF;

// Builds one numeric read-out. The caption is translated here, as it goes into the label's left
// text. Precision is the number of decimals: 0 for the positions in whole printer pixels, 2 for
// the scale.
TNumLab *ReadOut(QWidget *Parent, const char *Name, const char *Left, int Precision) {
  auto *l = new TNumLab(Parent);
  l->setObjectName(QLatin1String(Name));
  l->SetLeftText(TranslatedCaption(QLatin1String(Left)));
  l->SetPrecision(Precision);
  l->SetLeftSpace(60);
  l->setMinimumHeight(22);
  return l;
}

QToolButton *Button(QWidget *Parent, const char *Name, const char *Text) {
  auto *b = new QToolButton(Parent);
  b->setObjectName(QLatin1String(Name));
  b->setText(QLatin1String(Text));
  return b;
}

}  // namespace

TfrmPrtPlot::TfrmPrtPlot(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("frmPrtPlot"));
  setWindowTitle(QStringLiteral("BF_Printout of the Plot Window"));
  // The one printer object lives as long as the dialog, so what the user sets in the print dialog
  // is still there for the next preview and the next print.
  FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Without an installed printer the page is Qt's PDF output, so the dialog still prints.
  if (QPrinterInfo::availablePrinters().isEmpty()) FPrinter->setOutputFormat(QPrinter::PdfFormat);
  // Both dialogs sit behind replaceable functions, and the callers test them for null before use.
  // The printer is passed by reference, so the print dialog changes FPrinter itself.
  OnPrintDialog = [this](QPrinter &Printer) {
    QPrintDialog dlg(&Printer, this);
    return dlg.exec() == QDialog::Accepted;
  };
  OnFontDialog = [this](QFont &Font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, Font, this);
    // On cancel Font stays as it came in, and the false result tells BButFontClick not to store
    // it.
    if (ok) Font = chosen;
    return ok;
  };
  // The controls must exist before Translate runs, since their captions are still the untranslated
  // BF_ keys at this point.
  BuildControls();
  Translate();
}

// Defined here and not in the header, because the unique_ptr needs the complete QPrinter type to
// delete it and the header only declares the class.
TfrmPrtPlot::~TfrmPrtPlot() = default;

void TfrmPrtPlot::BuildControls() {
  auto *outer = new QVBoxLayout(this);
  auto *layout = new QHBoxLayout;
  outer->addLayout(layout, 1);
  auto *left = new QVBoxLayout;
  layout->addLayout(left, 1);
  auto *hint =
      new QLabel(QStringLiteral("BF_click and drag in white area to position the printout"), this);
  hint->setObjectName(QStringLiteral("LblHint"));
  left->addWidget(hint);
  DEridi2 = new TDEridi(this);
  DEridi2->setObjectName(QStringLiteral("DEridi2"));
  DEridi2->setMinimumSize(300, 400);
  DEridi2->SetMarginLeft(0);
  DEridi2->SetMarginTop(0);
  DEridi2->SetMarginRight(1);
  DEridi2->SetMarginBottom(1);
  DEridi2->ScalePropsX(1)->SetVisible(false);
  DEridi2->ScalePropsY(1)->SetVisible(false);
  DEridi2->SetGridStyle(gsNone);
  DEridi2->SetChartColor(White);
  // The chart's own mouse action is switched off, so a drag is free to move the printout.
  DEridi2->SetMouseAction(maNone);
  DEridi2->OnMouseMoveInChart = [this](QObject *, bool InChart, Qt::KeyboardModifiers, double x,
                                       double y) { MouseMoveInPreview(InChart, x, y); };
  // A left release sets the final position, which also covers a plain click without any mouse
  // move.
  DEridi2->OnMouseUp = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) {
    if (b != Qt::LeftButton) return;
    double x = 0, y = 0;
    // Converts mouse pixels to the units of scale 1, which showEvent sets to printer pixels;
    // PlaceAt therefore gets page coordinates.
    DEridi2->M2R(1, X, Y, x, y);
    PlaceAt(x, y);
  };
  left->addWidget(DEridi2, 1);
  auto *reads = new QHBoxLayout;
  NLbPosX = ReadOut(this, "NLbPosX", "X:", 0);
  NLbPosY = ReadOut(this, "NLbPosY", "Y:", 0);
  reads->addWidget(NLbPosX);
  reads->addWidget(NLbPosY);
  left->addLayout(reads);

  auto *right = new QVBoxLayout;
  layout->addLayout(right);
  auto *scale = new QHBoxLayout;
  SBScalF = new QScrollBar(Qt::Horizontal, this);
  SBScalF->setObjectName(QStringLiteral("SBScalF"));
  SBScalF->setRange(-90, 100);
  SBScalF->setValue(0);
  SBScalF->setMinimumWidth(140);
  // Connected only after the range and value are set, as SetScaleFromBar writes to NLbScaleF,
  // which is created on the next line.
  connect(SBScalF, &QScrollBar::valueChanged, this, &TfrmPrtPlot::SetScaleFromBar);
  NLbScaleF = ReadOut(this, "NLbScaleF", "BF_Scale:", 2);
  SButScale11 = Button(this, "SButScale11", "1:1");
  connect(SButScale11, &QToolButton::clicked, this, &TfrmPrtPlot::SButScale11Click);
  scale->addWidget(SBScalF, 1);
  scale->addWidget(SButScale11);
  right->addLayout(scale);
  right->addWidget(NLbScaleF);
  CBColor = new QCheckBox(QStringLiteral("BF_Color Printout"), this);
  CBColor->setObjectName(QStringLiteral("CBColor"));
  CBColor->setChecked(true);
  right->addWidget(CBColor);
  auto *caption = new QLabel(QStringLiteral("BF_Caption"), this);
  caption->setObjectName(QStringLiteral("LblCaption"));
  right->addWidget(caption);
  MMTitle = new QPlainTextEdit(this);
  MMTitle->setObjectName(QStringLiteral("MMTitle"));
  MMTitle->setMaximumHeight(110);
  InstallEditorKeyCommands(MMTitle);
  right->addWidget(MMTitle);
  // The two radio buttons exclude each other because they share this dialog as parent. Printing
  // reads RBTop alone; unchecked means the caption goes below.
  RBTop = new QRadioButton(QStringLiteral("BF_Top"), this);
  RBTop->setObjectName(QStringLiteral("RBTop"));
  RBTop->setChecked(true);
  RBBottom = new QRadioButton(QStringLiteral("BF_Bottom"), this);
  RBBottom->setObjectName(QStringLiteral("RBBottom"));
  auto *where = new QHBoxLayout;
  where->addWidget(RBTop);
  where->addWidget(RBBottom);
  right->addLayout(where);
  SButFont = Button(this, "SButFont", "BF_Font");
  connect(SButFont, &QToolButton::clicked, this, &TfrmPrtPlot::BButFontClick);
  SButPrint = Button(this, "SButPrint", "BF_Print Chart");
  connect(SButPrint, &QToolButton::clicked, this, &TfrmPrtPlot::BButPrintClick);
  right->addWidget(SButFont);
  right->addWidget(SButPrint);
  right->addStretch();
  auto *bottom = new QHBoxLayout;
  bottom->addStretch();
  outer->addLayout(bottom);
  AddHelpButton(this, [] { return QStringLiteral("printout_of_a_plot"); });
}

// Every show starts with a fresh layout, while the caption, the colour choice and the caption
// position stay as the user left them, as they are only initialised in BuildControls.
void TfrmPrtPlot::showEvent(QShowEvent *event) {
  TSmallDialog::showEvent(event);
  FLayout = TPrintLayout{};
  // The read-outs follow the mouse over the page; until it comes they show nothing (a 0 there
  // reads as the chart's position).
  NLbPosX->SetEmpty(true);
  NLbPosY->SetEmpty(true);
  NLbScaleF->SetValue(1);
  {
    // Without the blocker a changed value would call SetScaleFromBar, which redraws the preview
    // before FMetrics and the chart's range are renewed below.
    const QSignalBlocker quiet(SBScalF);
    SBScalF->setValue(0);
  }
  // Read again at each show, because an earlier print dialog may have changed the paper or the
  // resolution of the kept printer.
  FMetrics = MetricsOf(*FPrinter);
  // Makes one world unit one printer pixel: x runs from 0 to the page width, and y has 0 at the
  // top and the page height at the bottom, as on paper.
  DEridi2->SetRange(1, 0, FMetrics.PageHeight(), FMetrics.PageWidth(), 0);
  ShowPrintLayout();
  Translate();
}

void TfrmPrtPlot::ShowPrintLayout() {
  TDEridi &c = *DEridi2;
  c.ClearGraf();
  c.SetDataColor(Red);
  c.SetFillColor(Red);
  // With no chart set, an invalid QSize (-1 by -1) is passed on, so the null pointer is never
  // followed here.
  const QSize chart = PlotChart ? QSize(PlotChart->Width(), PlotChart->Height()) : QSize();
  const QSizeF size = PrintedChartSize(FMetrics, FLayout, chart);
  const double x1 = FLayout.PosX, y1 = FLayout.PosY;
  c.Rectangle(x1, y1, x1 + size.width(), y1 + size.height());
  c.SetDataColor(White);
  // The text is drawn after the rectangle and in white, so it stands out on the red area.
  c.SetTextAlignment(taCenter);
  // The text size follows the scale: 1 gives 8, 0.5 gives 4 and 0.25 gives 2.
  c.Text(x1 + size.width() / 2, y1 + size.height() / 2, int(std::lround(FLayout.ScaleF * 8)),
         Translator->Translate(QStringLiteral("Chart")));
  c.ShowGraf();
}

// The layout holds whole printer pixels, so 120.6 becomes 121. Both the drag and the mouse release
// end up here.
void TfrmPrtPlot::PlaceAt(double x, double y) {
  FLayout.PosX = int(std::lround(x));
  FLayout.PosY = int(std::lround(y));
  ShowPrintLayout();
}

void TfrmPrtPlot::MouseMoveInPreview(bool InChart, double x, double y) {
  NLbPosX->SetEmpty(!InChart);
  NLbPosY->SetEmpty(!InChart);
  // Outside the chart the read-outs are emptied and a drag stops moving the printout; it keeps the
  // last position until the button is released.
  if (!InChart) return;
  NLbPosX->SetValue(std::round(x));
  NLbPosY->SetValue(std::round(y));
  if (QApplication::mouseButtons() & Qt::LeftButton) PlaceAt(x, y);
}

// The layout is the only source of the scale: the bar's position is converted once, stored there,
// and both the read-out and the preview use the stored value.
void TfrmPrtPlot::SetScaleFromBar(int Position) {
  FLayout.ScaleF = ScaleOfScrollPosition(Position);
  NLbScaleF->SetValue(FLayout.ScaleF);
  ShowPrintLayout();
}

void TfrmPrtPlot::SButScale11Click() {
  FLayout.ScaleF = 1;
  NLbScaleF->SetValue(1);
  ShowPrintLayout();
}

// Works on a copy of the printer font and stores it only after OK. The new font takes effect at
// the next print, which asks for PrinterQFont again.
void TfrmPrtPlot::BButFontClick() {
  QFont font = PrinterQFont();
  if (OnFontDialog && OnFontDialog(font)) SetPrinterQFont(font);
}

QStringList TfrmPrtPlot::CaptionLines() const {
  const QString text = MMTitle->toPlainText();
  // Splitting an empty string would give a list with one empty line, hence the test. Blank lines
  // inside the text are kept: "a", an empty line and "b" give three entries.
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TfrmPrtPlot::BButPrintClick() {
  // The chart is tested first, so without one the print dialog doesn't even open.
  if (!PlotChart || !OnPrintDialog || !OnPrintDialog(*FPrinter)) return;
  // Only the last suffix is dropped: a data file "run.1.dat" gives the document name "run.1".
  FPrinter->setDocName(QFileInfo(CurrentDataFile).completeBaseName());
  QPainter canvas;
  // Starting to paint fails when the printer or the output file can't be opened; then the user
  // gets a message and no page is drawn.
  if (!canvas.begin(FPrinter.get())) {
    MsgDialog(Translator->Translate(QStringLiteral("MSG_PRINTER_NOT_READY")), mtError, {mbOK}, 0);
    return;
  }
  // The metrics are taken anew and not from FMetrics, because the print dialog just shown may have
  // changed the page. The position and scale are used as they were set on the preview.
  PrintPlotPage(canvas, *PlotChart, MetricsOf(*FPrinter), FLayout, CaptionLines(),
                RBTop->isChecked(), PrinterQFont(), CBColor->isChecked());
  // Ends the print job before the message appears; otherwise the job would stay open until the
  // user closes the message and the painter is destroyed.
  canvas.end();
  // The page was made from the live chart object, so the chart is drawn again for the screen.
  PlotChart->ShowGraf();
  MsgDialog(Translator->Translate(QStringLiteral("MSG_PRINOUTREADY")), mtInformation, {mbOK}, 0);
}
