// The split data set window.
#include "dataedit/frmsplit.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/splitpreview.h"
#include "datatable/datatable.h"
#include "foundation/stringutils.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Lets the user divide the current data table into several files and shows the resulting sizes
// beforehand. A change of split mode, or activating the window, goes through RGSplitModeClick,
// which adjusts the limit of the number field and then calls UpdatePreview; the number field and
// the check box call UpdatePreview directly. The preview only computes sizes, while BButDoitClick
// reads the same controls again and has the files written. The table is fetched afresh in each of
// these steps, so no copy of its dimensions is kept.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

// The buttons are stored in the order of items, so an index in out is also the number of the
// choice. Having box as their common parent makes them exclusive among themselves without touching
// the other group. Object names get the index appended, as in RGSplitMode0.
template <size_t N>
QGroupBox *Group(QWidget *owner, const char *name, const char *title,
                 const std::array<const char *, N> &items, std::array<QRadioButton *, N> &out) {
  auto *box = new QGroupBox(QString::fromLatin1(title), owner);
  box->setObjectName(QLatin1String(name));
  auto *layout = new QVBoxLayout(box);
  for (size_t i = 0; i < N; ++i) {
    out[i] = new QRadioButton(QString::fromLatin1(items[i]), box);
    out[i]->setObjectName(QLatin1String(name) + QString::number(i));
    layout->addWidget(out[i]);
  }
  return box;
}

template <size_t N>
int CheckedIndex(const std::array<QRadioButton *, N> &group) {
  for (size_t i = 0; i < N; ++i)
    if (group[i]->isChecked()) return int(i);
  // With no button checked the first choice counts, so callers get a valid index in every case.
  return 0;
}

}  // namespace

TFrmSplit::TFrmSplit(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmSplit"));
  setWindowTitle(QStringLiteral("BF_Split Data"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  SButExecute = new QToolButton(this);
  SButExecute->setObjectName(QStringLiteral("SButExecute"));
  SButExecute->setText(QStringLiteral("BF_DoIt"));
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  tools->addWidget(SButExecute);
  tools->addWidget(SBHelp);
  tools->addStretch();
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  auto *modes = new QHBoxLayout;
  modes->addWidget(Group<3>(this, "RGSplitMode", "BF_Split Mode",
                            {"BF_Split by Columns", "BF_Split by Rows", "BF_Training/Test Set"},
                            RGSplitMode));
  modes->addWidget(Group<3>(this, "RGSelMode", "BF_Mode of Selection",
                            {"BF_Random", "BF_Blocked", "BF_Interleaved"}, RGSelMode));
  layout->addLayout(modes);
  auto *g = new QGridLayout;
  LblNrData = new QLabel(this);
  LblNrData->setObjectName(QStringLiteral("LblNrData"));
  NIONrData = new TNumIO2(this);
  NIONrData->setObjectName(QStringLiteral("NIONrData"));
  NIONrData->SetInputFormat(itInt);
  NIONrData->SetRangeLow(1);
  NIONrData->SetValue(2);
  NIONrData->setMinimumSize(90, 24);
  CBoxAllTestsets = new QCheckBox(QStringLiteral("BF_Create all mutually exclusive sets"), this);
  CBoxAllTestsets->setObjectName(QStringLiteral("CBoxAllTestsets"));
  EdFNameTemplate = new QLineEdit(QStringLiteral("noname"), this);
  EdFNameTemplate->setObjectName(QStringLiteral("EdFNameTemplate"));
  LblSize = new QLabel(this);
  LblSize->setObjectName(QStringLiteral("LblSize"));
  g->addWidget(LblNrData, 0, 0);
  g->addWidget(NIONrData, 0, 1);
  g->addWidget(CBoxAllTestsets, 1, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("BF_File Name Template"), this), 2, 0);
  g->addWidget(EdFNameTemplate, 2, 1);
  g->addWidget(LblSize, 3, 0, 1, 2);
  layout->addLayout(g);
  LBSizes = new QListWidget(this);
  LBSizes->setObjectName(QStringLiteral("LBSizes"));
  layout->addWidget(LBSizes, 1);
  // Checked before the signals are connected, so RGSplitModeClick does not run yet; the call at
  // the end of the constructor does the first fill.
  RGSplitMode[1]->setChecked(true);
  RGSelMode[0]->setChecked(true);
  // A change of mode toggles two buttons, the old one off and the new one on. Testing on makes the
  // update run once.
  for (QRadioButton *b : RGSplitMode)
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RGSplitModeClick();
    });
  NIONrData->OnChange = [this](QObject *) { UpdatePreview(); };
  connect(CBoxAllTestsets, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
  connect(SButExecute, &QToolButton::clicked, this, [this] { BButDoitClick(); });
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("splitting_a_data_set")); });
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmSplit"), QStringLiteral("Split Dataset"), fcFree);
  RGSplitModeClick();
}

int TFrmSplit::SplitMode() const {
  return CheckedIndex(RGSplitMode);
}

int TFrmSplit::SelMode() const {
  return CheckedIndex(RGSelMode);
}

void TFrmSplit::RGSplitModeClick() {
  const TDataTable &data = CurrentDataTable();
  const int mode = SplitMode();
  // A split can give at most one set per column or per row. A test set must leave at least one row
  // for training: 20 rows allow a test set of up to 19.
  const int limit = mode == 0   ? data.NrOfColumns()
                    : mode == 1 ? data.NrOfRows()
                                : data.NrOfRows() - 1;
  // The range starts at 1, so its upper end is kept from falling below that, as it would for a
  // test set from a single row (1 - 1 = 0).
  NIONrData->SetRangeHigh(std::max(limit, 1));
  if (NIONrData->Value() > limit) NIONrData->SetValue(limit);
  UpdatePreview();
}

void TFrmSplit::UpdatePreview() {
  const TDataTable &data = CurrentDataTable();
  const int mode = SplitMode();
  // Test sets are made of rows, so mode 2 counts rows just as mode 1 does.
  const int n = mode == 0 ? data.NrOfColumns() : data.NrOfRows();
  if (NIONrData->Value() > n) NIONrData->SetValue(n);
  CBoxAllTestsets->setVisible(mode == 2);
  LblNrData->setText(
      Tr(mode == 2 ? QStringLiteral("Size of test set") : QStringLiteral("No. of data sets")));
  LblSize->setText(Tr(QStringLiteral("MSG_MatrixSize")) + QString::number(data.NrOfColumns()) +
                   QStringLiteral(" X ") + QString::number(data.NrOfRows()));
  TIntArray sizes;
  // A tick left in the check box while it is hidden has no effect in the other two modes.
  const bool all = mode == 2 && CBoxAllTestsets->isChecked();
  // The field's value is rounded before the cast, since a plain cast would cut 2.9999 to 2. A
  // negative result means there are no usable counts, and the preview is then built from an empty
  // list.
  if (data.PrepareSplitCounts(TDataSetSplitMode(mode), int(std::nearbyint(NIONrData->Value())), all,
                              sizes) < 0)
    sizes.clear();
  LBSizes->clear();
  LBSizes->addItems(SplitPreviewLines(mode, sizes, n, all, Tr(QStringLiteral("Test Set")),
                                      Tr(QStringLiteral("Training Set"))));
}

void TFrmSplit::BButDoitClick() {
  TDataTable &data = CurrentDataTable();
  // The two parts are joined as they stand, so WorkDir has to end with its own separator.
  const QString templ = WorkDir + MakeValidFileName(EdFNameTemplate->text());
  // The button index is cast straight to the enumeration, so the order of the buttons must match
  // the order of the enumerators. The same holds for the selection mode.
  const auto mode = TDataSetSplitMode(SplitMode());
  const int number = int(std::nearbyint(NIONrData->Value()));
  const bool all = mode == splitTstTrn && CBoxAllTestsets->isChecked();
  QStringList files;
  // The first attempt is made with overwriting off. Only the result -2 leads to the question and,
  // after a yes, to a second attempt with overwriting on; other results go straight to the
  // message.
  int result = data.SplitDataSet(mode, TDataSelMode(SelMode()), number, all, templ, false, &files);
  if (result == -2) {
    if (MsgDialog(Tr(QStringLiteral("MSG_DATASET_SPLITOVERWRITE")), mtConfirmation, {mbYes, mbNo},
                  0) != mrYes)
      return;
    // The success message counts the entries of files, so names from the first attempt must not
    // stay in the list.
    files.clear();
    result = data.SplitDataSet(mode, TDataSelMode(SelMode()), number, all, templ, true, &files);
  }
  // Zero is the only success. Any other code, also one from the second attempt, is shown as a
  // number in the error message.
  if (result == 0)
    MsgDialog(Tr(QStringLiteral("MSG_DATASET_SPLITDONE"),
                 {QFileInfo(CurrentDataFile).fileName(), QString::number(files.size()),
                  SplitFileSpan(files)}),
              mtInformation, {mbOK}, 0);
  else
    MsgDialog(Tr(QStringLiteral("MSG_DATASET_SPLITERROR"), {QString::number(result)}), mtError,
              {mbOK}, 0);
}

void TFrmSplit::BroadcastReceived(int, int NewData) {
  // A new data set closes the window; other changes are picked up when it is next activated.
  if (NewData == 1) CloseFramedWindow(this);
}

bool TFrmSplit::event(QEvent *e) {
  // The table may have been edited while another window was in front, so limit and preview are
  // renewed on return. The event still goes on to QWidget.
  if (e->type() == QEvent::WindowActivate) RGSplitModeClick();
  return QWidget::event(e);
}
