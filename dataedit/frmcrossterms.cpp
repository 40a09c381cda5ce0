// The cross terms window.
#include "dataedit/frmcrossterms.h"

#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/crossterms.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmfillcontrols.h"
#include "dataedit/frmsignaltools.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Turns a choice of data columns into squares, mixed products and third-order terms and stores the
// result. A left click in the list opens the variable dialog; its answer goes through
// SetVariables, which keeps the columns in FVars, refills the list and recounts the terms. The
// three check boxes form a bit mask that both the count and the calculation use. Applying fills a
// temporary table, which is then either appended to the data matrix or moved into a matrix the
// user picks, and a broadcast follows. Broadcasts coming in prune or empty FVars, so that it holds
// column numbers the current table still has.
constexpr int ColKey = 1, ColNumber = 2, ColType = 3, ColName = 4;

// The scale type serves as an index, so the names must stay in the order of the enumerators up to
// stRatio. A value above stRatio falls back to index 0 and shows as "Unknown".
QString ScaleName(TMScaleType t) {
  static const char *const names[] = {"Unknown", "Nominal", "Ordinal", "Interval", "Ratio"};
  return FillTr(QLatin1String(names[t <= stRatio ? t : 0]));
}

}  // namespace

TFrmCrossTerms::TFrmCrossTerms(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCrossTerms"));
  setWindowTitle(QStringLiteral("BF_Calculation of Cross Terms"));
  auto *layout = new QHBoxLayout(this);
  RLInVars = new TReportListView(this);
  RLInVars->setObjectName(QStringLiteral("RLInVars"));
  RLInVars->SetSortEnabled(false);
  RLInVars->SetNrOfColumns(4);
  RLInVars->SetNrOfRows(0);
  // The key column repeats the column number but has zero width, so the user sees only the other
  // three columns.
  RLInVars->SetColWidths(ColKey, 0);
  RLInVars->SetCommonHeader(FillTr(QStringLiteral("Selected Variables")));
  RLInVars->SetEmptyMessage(FillTr(QStringLiteral("click to select variables")));
  RLInVars->SetColName(ColNumber, QStringLiteral("##"));
  RLInVars->SetColName(ColType, FillTr(QStringLiteral("Type")));
  RLInVars->SetColName(ColName, FillTr(QStringLiteral("Name")));
  RLInVars->setMinimumSize(280, 220);
  // Mouse events of a scrolling widget arrive at its viewport, so the filter has to sit there and
  // not on the list itself.
  RLInVars->viewport()->installEventFilter(this);
  layout->addWidget(RLInVars, 1);
  auto *side = new QVBoxLayout;
  auto *terms = new QGroupBox(this);
  terms->setObjectName(QStringLiteral("CLBoxTerms"));
  auto *tv = new QVBoxLayout(terms);
  const char *texts[] = {"BF_squared variables", "BF_second order mixed cross terms",
                         "BF_third order terms"};
  // The position of a box in this array is its bit in the mask from Kinds(), so the order of the
  // texts must match what CrossTermCount and MakeCrossTerms expect.
  for (int i = 0; i < 3; ++i) {
    CLBoxTerms[size_t(i)] = new QCheckBox(QLatin1String(texts[i]), terms);
    tv->addWidget(CLBoxTerms[size_t(i)]);
    connect(CLBoxTerms[size_t(i)], &QCheckBox::toggled, this, [this] { UpdateTermCount(); });
  }
  side->addWidget(terms);
  auto *count = new QHBoxLayout;
  count->addWidget(new QLabel(QStringLiteral("BF_Number of Cross Terms:"), this));
  LblTermCnt = new QLabel(QStringLiteral("0"), this);
  LblTermCnt->setObjectName(QStringLiteral("LblTermCnt"));
  count->addWidget(LblTermCnt);
  count->addStretch();
  side->addLayout(count);
  auto *mode = new QGroupBox(QStringLiteral("BF_Storage of Results"), this);
  mode->setObjectName(QStringLiteral("RGWriteMode"));
  auto *mv = new QVBoxLayout(mode);
  RGWriteMode[0] = new QRadioButton(QStringLiteral("BF_Append Cross Terms to Data Matrix"), mode);
  RGWriteMode[1] =
      new QRadioButton(QStringLiteral("BF_Store Cross Terms in Matrix Clipboard"), mode);
  RGWriteMode[0]->setChecked(true);
  // Storing in the clipboard needs the chooser window. The registry is asked once, here, so the
  // chooser must be registered before this window is created or the option stays disabled.
  RGWriteMode[1]->setEnabled(WindowClassRegistered(QStringLiteral("TFrmAuxmSel")));
  for (QRadioButton *b : RGWriteMode) mv->addWidget(b);
  side->addWidget(mode);
  side->addStretch();
  auto *buttons = new QHBoxLayout;
  SButApply = FillButton(this, "SButApply", QStringLiteral("BF_Apply"));
  buttons->addWidget(SButApply);
  buttons->addLayout(HelpAndMDIButtons(this, QStringLiteral("cross_terms")));
  side->addLayout(buttons);
  layout->addLayout(side);
  connect(SButApply, &QToolButton::clicked, this, [this] { SButApplyClick(); });
  // This comes after all child widgets exist, since the translator can only reach those already in
  // place. Without a translator the texts remain as set above.
  if (Translator) Translator->TranslateComponent(this);
  InstallWindowFrame(this, QStringLiteral("TFrmCrossTerms"), QStringLiteral("Create Cross Terms"),
                     fcFree);
  SetBroadcastForm(this);
}

// A new data set wins over the change bits: the list is emptied and the bits are not looked at.
// Otherwise only changed values or headings matter, and passing the remaining columns through
// SetVariables again also refreshes names, scale types and the count. With columns 2, 5 and 9
// chosen and a table now six columns wide, 2 and 5 are kept.
void TFrmCrossTerms::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1) {
    // The columns chosen were those of the old data set.
    SetVariables({});
    // SetVariables has just written the heading with the counts, so the one used before any
    // selection is put back.
    RLInVars->SetCommonHeader(FillTr(QStringLiteral("Selected Variables")));
    return;
  }
  if (!(ChangeBits & (bcValues | bcHeadings))) return;
  TIntArray kept;
  for (const int c : FVars)
    if (c <= CurrentDataTable().NrOfColumns()) kept.push_back(c);
  SetVariables(kept);
}

// The dialog runs modally inside the filter, before the list itself sees the release. The event is
// then passed on and not consumed.
bool TFrmCrossTerms::eventFilter(QObject *watched, QEvent *event) {
  if (watched == RLInVars->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
    SelectVariables();
  return QWidget::eventFilter(watched, event);
}

// Bit i stands for check box i: 1 for squares, 2 for mixed second-order terms, 4 for third-order
// terms. Squares and third-order terms together give 1 | 4 = 5, and no box gives 0.
unsigned TFrmCrossTerms::Kinds() const {
  unsigned k = 0;
  for (int i = 0; i < 3; ++i)
    if (CLBoxTerms[size_t(i)]->isChecked()) k |= 1u << i;
  return k;
}

void TFrmCrossTerms::UpdateTermCount() {
  TermCnt = CrossTermCount(int(FVars.size()), Kinds());
  LblTermCnt->setText(QString::number(TermCnt));
}

// The numbers in Cols must be valid columns of the current table, because type and name are read
// from it for each one. List rows count from 1 while Cols counts from 0, hence the shift by one.
// Painting is held back until rows, widths and heading agree, and the term count is renewed last
// because it depends on FVars.
void TFrmCrossTerms::SetVariables(const TIntArray &Cols) {
  const TDataTable &t = CurrentDataTable();
  FVars = Cols;
  RLInVars->SetSuppressPaint(true);
  RLInVars->SetNrOfRows(int(Cols.size()));
  for (size_t i = 0; i < Cols.size(); ++i) {
    const int row = int(i) + 1, c = Cols[i];
    RLInVars->SetElem(ColKey, row, QString::number(c));
    RLInVars->SetElem(ColNumber, row, QString::number(c));
    RLInVars->SetElem(ColType, row, ScaleName(t.MScaleType(c)));
    RLInVars->SetElem(ColName, row, t.ColName(c));
  }
  for (int c : {ColNumber, ColType}) RLInVars->AutoColWidth(c, true, 8);
  RLInVars->ExpandColWidth(ColName, 10);
  RLInVars->SetCommonHeader(
      Translated(QStringLiteral("List of Descriptors [<%1%> of <%2%>]"),
                 {QString::number(Cols.size()), QString::number(t.NrOfColumns())}));
  RLInVars->SetSuppressPaint(false);
  UpdateTermCount();
}

void TFrmCrossTerms::SelectVariables() {
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), true, Translated(QStringLiteral("MSG_CROSSTERM_VARS")));
  // The present choice is marked before the dialog opens, so the user edits it and need not start
  // afresh. Cancelling returns before FVars is touched, while accepting with nothing selected
  // empties the list.
  for (const int c : FVars) dialog->SetSelCol(c, true);
  if (dialog->exec() != QDialog::Accepted) return;
  TIntArray cols;
  for (int i = 1; i <= dialog->SelColCount(); ++i) cols.push_back(dialog->GetSelCol(i));
  SetVariables(cols);
}

void TFrmCrossTerms::SButApplyClick() {
  // Counting again here makes the test for zero and the number in the question match the boxes and
  // the list at this moment.
  UpdateTermCount();
  if (TermCnt == 0) {
    ErrorBox(Translated(QStringLiteral("MSG_NOCROSSTERMS")));
    return;
  }
  if (!ConfirmBox(Translated(QStringLiteral("MSG_CONFIRM_CROSST"), {QString::number(TermCnt)})))
    return;
  TDataTable &data = CurrentDataTable();
  TDataTable terms;
  const int leftEmpty = MakeCrossTerms(data, FVars, Kinds(), terms);
  // A result of zero writes an empty text, which also clears a message left by an earlier run.
  SetMainStatus(1, leftEmpty == 0 ? QString()
                                  : Translated(QStringLiteral("MSG_RESULTS_LEFT_EMPTY"),
                                               {QString::number(leftEmpty)}));
  // The flag is dropped before the storage mode is looked at, so it is also reset when the user
  // later cancels the chooser.
  PCAValid = false;
  if (RGWriteMode[0]->isChecked()) {
    AppendTerms(data, terms);
  } else {
    // An existing chooser is used again and a new one is made only if there is none. The cast
    // gives null for a missing or different form, and then nothing is stored.
    QObject *form = GlobalForm(QStringLiteral("TFrmAuxmSel"));
    if (!form) form = CreateRegisteredForm(QStringLiteral("TFrmAuxmSel"));
    auto *chooser = qobject_cast<TFrmAuxmSel *>(form);
    if (chooser) {
      chooser->EdName->setText(FillTr(QStringLiteral("Cross Terms")));
      if (chooser->exec() == QDialog::Accepted && chooser->SelectedAuxMat &&
          chooser->SelectedAuxMat->Data) {
        TNTabEd *slot = chooser->SelectedAuxMat;
        // The row names come from the data matrix, so each stored row can still be matched to its
        // object. They must be set before the contents are handed over.
        for (int r = 1; r <= data.NrOfRows(); ++r) terms.SetRowName(r, data.RowName(r));
        slot->SetSuppressPaint(true);
        slot->Data->TakeContentsOf(terms);
        slot->SetSuppressPaint(false);
        slot->setVisible(true);
      }
    }
  }
  // The second value is 0 because the data set is still the same one; with 1, receivers such as
  // BroadcastReceived above would drop their chosen columns.
  BroadcastToForms(this, bcEverything, 0);
}
