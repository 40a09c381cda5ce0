// The data scaling dialog.
#include "dataedit/frmscaledata.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/scalingchoice.h"
#include "datatable/datatable.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/matrixscaling.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Without a translator the key itself is shown, so a message still appears.
QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

// An empty matrix has no cell 1, 1 to start from, so it is sorted out first. A cell counts when it
// carries either of the two marks.
bool AnyMarkedCell(const TDataTable &t) {
  return t.NrOfColumns() > 0 && t.NrOfRows() > 0 &&
         t.IfAnyCellHasCellState(1, 1, t.NrOfColumns(), t.NrOfRows(), csMarkA | csMarkB);
}

// The input starts disabled with 100. RGScalingResultClick enables it when the chosen scaling uses
// the parameter.
TNumIO2 *Parameter(QWidget *owner, const char *name, const char *label) {
  auto *input = new TNumIO2(owner);
  input->setObjectName(QLatin1String(name));
  input->SetInputFormat(itFloat);
  input->SetLeftText(QString::fromLatin1(label));
  input->SetLeftSpace(20);
  input->SetValue(100.0);
  input->setFixedSize(140, 24);
  input->SetEnabled(false);
  return input;
}

}  // namespace

// The dialog changes the current data matrix in place. showEvent copies the matrix to BakDat,
// SButDoScalingClick transforms it, and SButOopsClick copies BakDat back.
TFrmScaleData::TFrmScaleData(QWidget *parent)
    : QWidget(parent), BakDat(std::make_unique<TDataTable>()) {
  setObjectName(QStringLiteral("FrmScaleData"));
  setWindowTitle(QStringLiteral("BF_Scaling the Data"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  SButDoScaling = new QToolButton(this);
  SButDoScaling->setObjectName(QStringLiteral("SButDoScaling"));
  SButDoScaling->setText(QStringLiteral("Execute"));
  SButDoScaling->setToolTip(
      QStringLiteral("BF_scale the data according to the selected specifications"));
  SButOops = new QToolButton(this);
  SButOops->setObjectName(QStringLiteral("SButOops"));
  SButOops->setText(QStringLiteral("Undo Changes"));
  SButOops->setToolTip(QStringLiteral("BF_undo the scaling operation"));
  SButOops->setEnabled(false);
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  for (QToolButton *b : {SButDoScaling, SButOops, SBHelp}) tools->addWidget(b);
  tools->addStretch();
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  auto *body = new QHBoxLayout;
  auto *range = new QGroupBox(QStringLiteral("BF_Apply Scaling to"), this);
  range->setObjectName(QStringLiteral("GBRange"));
  auto *rangeLayout = new QVBoxLayout(range);
  FRange = new QButtonGroup(this);
  // The position in this list becomes the button's id and is what RangeMode returns. The first
  // three entries take all data and the last three the marked data, and UpdateMarkedOptions relies
  // on that split at 3.
  const std::array<std::pair<const char *, const char *>, 6> ranges = {{
      {"OOButAllCol", "BF_all data, column-wise"},
      {"OOButAllRow", "BF_all data, row-wise"},
      {"OOButAllAll", "BF_the entire data set"},
      {"OOButMarkedCol", "BF_marked data, column-wise"},
      {"OOButMarkedRow", "BF_marked data, row-wise"},
      {"OOButMarkedAll", "BF_all marked data as a whole"},
  }};
  for (size_t i = 0; i < ranges.size(); ++i) {
    auto *b = new QToolButton(range);
    b->setObjectName(QLatin1String(ranges[i].first));
    b->setText(QString::fromLatin1(ranges[i].second));
    b->setCheckable(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FRange->addButton(b, int(i));
    rangeLayout->addWidget(b);
    OOButRange[i] = b;
  }
  OOButRange[0]->setChecked(true);
  body->addWidget(range);
  auto *types = new QGroupBox(QStringLiteral("BF_Type of Scaling"), this);
  types->setObjectName(QStringLiteral("RGScalingResult"));
  auto *typeLayout = new QVBoxLayout(types);
  // The position in this list is the scaling type passed to ScalingUsesA, ScalingUsesB and
  // ScalingArguments, so the texts cannot be reordered on their own.
  const std::array<const char *, 8> kinds = {
      "BF_mean centering (mean=0.0)",        "BF_standardisation (mean=0.0 stddev=1.0)",
      "BF_constant sum (sum = A)",           "BF_constant sum of squares (sum2 = A)",
      "BF_maximum amplitude (max(|x|) = A)", "BF_range (min = A / max = B)",
      "BF_q normalisation (q = A%)",         "BF_squashing function (origin=A / slope = B)"};
  for (size_t i = 0; i < kinds.size(); ++i) {
    RGScalingResult[i] = new QRadioButton(QString::fromLatin1(kinds[i]), types);
    RGScalingResult[i]->setObjectName(QStringLiteral("RGScalingResult") + QString::number(i));
    typeLayout->addWidget(RGScalingResult[i]);
    // Choosing a type toggles two buttons, the old one off and the new one on. The test lets the
    // second of these through, when the new choice is in place.
    connect(RGScalingResult[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) RGScalingResultClick();
    });
  }
  auto *params = new QHBoxLayout;
  NIOParA = Parameter(types, "NIOParA", "A");
  NIOParB = Parameter(types, "NIOParB", "B");
  params->addWidget(NIOParA);
  params->addWidget(NIOParB);
  typeLayout->addLayout(params);
  body->addWidget(types);
  layout->addLayout(body);
  // The default is set after A and B exist, because the toggled signal runs RGScalingResultClick
  // at once and that one writes to both inputs.
  RGScalingResult[1]->setChecked(true);
  connect(SButDoScaling, &QToolButton::clicked, this, [this] { SButDoScalingClick(); });
  connect(SButOops, &QToolButton::clicked, this, [this] { SButOopsClick(); });
  connect(SBHelp, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("scaling")); });
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmScaleData"), QStringLiteral("Data Scaling"), fcFree);
}

TFrmScaleData::~TFrmScaleData() = default;

int TFrmScaleData::RangeMode() const {
  // checkedId is -1 when no button is checked, and this turns it into the first range.
  return std::max(FRange->checkedId(), 0);
}

int TFrmScaleData::ScalingType() const {
  for (size_t i = 0; i < RGScalingResult.size(); ++i)
    if (RGScalingResult[i]->isChecked()) return int(i);
  return 0;
}

void TFrmScaleData::RGScalingResultClick() {
  NIOParA->SetEnabled(ScalingUsesA(ScalingType()));
  NIOParB->SetEnabled(ScalingUsesB(ScalingType()));
}

void TFrmScaleData::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for example when a minimized window is
  // restored. Going on would overwrite the backup with scaled data and disable Undo.
  if (event->spontaneous()) return;
  SButOops->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  UpdateMarkedOptions();
  // The backup is made here and not before each scaling, so Undo leads back to the data as they
  // were when the dialog was shown, even after several runs.
  BakDat->Clone(&CurrentDataTable());
  QApplication::restoreOverrideCursor();
}

// The marked ranges can be chosen only while the matrix has marks. If the last mark goes while one
// of them is selected, the choice falls back to the first range, so that a disabled button does
// not stay checked.
void TFrmScaleData::UpdateMarkedOptions() {
  const bool marked = AnyMarkedCell(CurrentDataTable());
  for (size_t i = 3; i < OOButRange.size(); ++i) OOButRange[i]->setEnabled(marked);
  if (!marked && RangeMode() >= 3) OOButRange[0]->setChecked(true);
}

void TFrmScaleData::SButDoScalingClick() {
  if (RefusedWhileBusy()) return;
  const TScalingArguments a = ScalingArguments(CurrentDataTable(), RangeMode(), ScalingType(),
                                               NIOParA->Value(), NIOParB->Value());
  int flags;
  {
    // The inner block ends the pause of the data grid as soon as the transformation is done,
    // before the broadcast and the message boxes.
    const TPausedDataGrid paused;
    flags = TransformMatrixData(a.Mode, a.ScalingType, a.Items, a.ParA, a.ParB);
  }
  BroadcastToForms(this, bcEverything, 0);
  SButOops->setEnabled(true);
  // The notes come after the broadcast, so other windows have been told of the new data while the
  // user reads them. Each one gets its own box.
  for (const QString &key : ScalingFlagMessages(flags))
    MsgDialog(Tr(key), mtInformation, {mbOK}, 0);
}

void TFrmScaleData::SButOopsClick() {
  if (RefusedWhileBusy()) return;
  // Once the backup is back there is nothing left to undo, so the button waits for the next
  // scaling. BakDat keeps its contents for that.
  SButOops->setEnabled(false);
  {
    const TPausedDataGrid paused;
    CurrentDataTable().Clone(BakDat.get());
  }
  BroadcastToForms(this, bcEverything, 0);
}

// A closing request is dealt with first and ends the method. The marks are tested as one bit,
// since a broadcast can report several changes together.
void TFrmScaleData::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1) return CloseFramedWindow(this);
  if (ChangeBits & bcMarks) UpdateMarkedOptions();
}
