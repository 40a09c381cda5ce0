// The shuffle window.
#include "dataedit/frmshuffle.h"

#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/shuffle.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Reorders the current data table at random when the run button is clicked. The radio buttons
// choose between columns and rows, ShuffleTable does the work, the other forms learn of it by
// broadcast, and the window then closes itself. A broadcast whose NewData is 1 closes it too.
void ShowStatus(int Panel, const QString &Text) {
  if (FrmVarelo && FrmVarelo->StatusPanel(Panel)) FrmVarelo->StatusPanel(Panel)->setText(Text);
}

}  // namespace

TFrmShuffle::TFrmShuffle(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmShuffle"));
  setWindowTitle(QStringLiteral("BF_Randomisation of the Data"));
  auto *layout = new QHBoxLayout(this);
  auto *box = new QGroupBox(this);
  auto *choices = new QVBoxLayout(box);
  RBCols = new QRadioButton(QStringLiteral("BF_Columnwise"), box);
  RBCols->setObjectName(QStringLiteral("RBCols"));
  RBRows = new QRadioButton(QStringLiteral("BF_Rowwise"), box);
  RBRows->setObjectName(QStringLiteral("RBRows"));
  RBRows->setChecked(true);
  choices->addWidget(RBCols);
  choices->addWidget(RBRows);
  layout->addWidget(box);
  auto *buttons = new QVBoxLayout;
  SButRunScript = new QToolButton(this);
  SButRunScript->setObjectName(QStringLiteral("SButRunScript"));
  SButRunScript->setText(QStringLiteral("BF_DoIt"));
  SButRunScript->setToolTip(QStringLiteral("BF_shuffle the data"));
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  buttons->addWidget(SButRunScript);
  buttons->addWidget(SBHelp);
  buttons->addWidget(NewMDIToggle(this));
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(SButRunScript, &QToolButton::clicked, this, [this] { SButRunScriptClick(); });
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("shuffle_the_data")); });
  // The captions above are set as keys, so the translation has to follow the creation of the child
  // widgets.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmShuffle"), QStringLiteral("Randomisation of Data"),
                     fcFree);
}

void TFrmShuffle::SButRunScriptClick() {
  if (RefusedWhileBusy()) return;
  // Read once, so that the status text and the shuffle agree on the direction.
  const bool columns = RBCols->isChecked();
  ShowStatus(1, columns ? QStringLiteral("... performing random ordering of columns")
                        : QStringLiteral("... performing random ordering of rows"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    // The pause ends with this block, before the cursor is restored and the broadcast goes out, so
    // forms that react to the broadcast find the grid active again.
    const TPausedDataGrid paused;
    ShuffleTable(CurrentDataTable(), columns);
  }
  QApplication::restoreOverrideCursor();
  // Classes and headings are reported along with the values, not the values alone. NewData stays
  // 0, since 1 is the value on which BroadcastReceived closes the window.
  BroadcastToForms(this, bcValues | bcClasses | bcHeadings, 0);
  if (FrmVarelo) FrmVarelo->ResetStatusBar();
  // Kept last: the window is installed with fcFree, so no member should be used after this call.
  CloseFramedWindow(this);
}

void TFrmShuffle::BroadcastReceived(int, int NewData) {
  if (NewData == 1) CloseFramedWindow(this);
}
