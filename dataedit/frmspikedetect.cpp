// The spike detection window.
#include "dataedit/frmspikedetect.h"

#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmsignaltools.h"
#include "dataedit/spikedetect.h"
#include "shell/broadcast.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the spike detection window and runs the detection on the current data table. The
// constructor creates the controls with their starting values, and SpeedButton1Click turns them
// into a TSpikeSettings for DetectSpikes. While that runs, a callback moves the progress bar;
// afterwards the count kept in LastCount decides which notes go to the status line. Other windows
// are then told of the change by broadcast, and BroadcastReceived clears the bar when the data it
// stood for has changed.
TFrmSpikeDetect::TFrmSpikeDetect(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmSpikeDetect"));
  setWindowTitle(SignalTr(QStringLiteral("Spike Detection")));
  auto *v = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  SpeedButton1 = SignalToolButton(this, "SpeedButton1", QStringLiteral("doit"), "");
  top->addWidget(SpeedButton1);
  top->addStretch();
  top->addWidget(SignalToolButton(this, "SBHelp", QStringLiteral("?"), "BF_Help"));
  top->addWidget(NewMDIToggle(this));
  v->addLayout(top);
  NIONdat = new TNumIO2(this);
  NIONdat->setObjectName(QStringLiteral("NIONdat"));
  NIONdat->SetInputFormat(itInt);
  NIONdat->SetLeftText(SignalTr(QStringLiteral("Window Width")));
  NIONdat->SetLeftSpace(110);
  NIONdat->SetRangeLow(3);
  NIONdat->SetRangeHigh(15);
  NIONdat->SetValue(5);
  NIONdat->setMinimumSize(200, 24);
  v->addWidget(NIONdat);
  auto *levels = new QGroupBox(QStringLiteral("BF_Level of Significance"), this);
  levels->setObjectName(QStringLiteral("RGSigLevel"));
  auto *lv = new QHBoxLayout(levels);
  const char *names[5] = {"10%", "5%", "1%", "0.5%", "0.1%"};
  for (int i = 0; i < 5; ++i) {
    RBLevel[i] = new QRadioButton(QString::fromLatin1(names[i]), levels);
    lv->addWidget(RBLevel[i]);
  }
  // The position in RBLevel is the level number given to SpikeAlphaOfLevel, so the order of the
  // names matters; index 2 starts the window at 1%.
  RBLevel[2]->setChecked(true);
  v->addWidget(levels);
  auto *mode = new QGroupBox(QStringLiteral("BF_Detection Mode"), this);
  mode->setObjectName(QStringLiteral("RGDetMode"));
  auto *mv = new QHBoxLayout(mode);
  RBColumnwise = new QRadioButton(QStringLiteral("BF_columnwise"), mode);
  RBRowwise = new QRadioButton(QStringLiteral("BF_rowwise"), mode);
  RBColumnwise->setChecked(true);
  mv->addWidget(RBColumnwise);
  mv->addWidget(RBRowwise);
  v->addWidget(mode);
  CBoxRelImportance = new QCheckBox(QStringLiteral("BF_rel. importance"), this);
  CBoxRelImportance->setObjectName(QStringLiteral("CBoxRelImportance"));
  CboxRemoveSp = new QCheckBox(QStringLiteral("BF_remove spikes"), this);
  CboxRemoveSp->setObjectName(QStringLiteral("CboxRemoveSp"));
  v->addWidget(CBoxRelImportance);
  v->addWidget(CboxRemoveSp);
  PBar = new QProgressBar(this);
  PBar->setObjectName(QStringLiteral("PBar"));
  PBar->setRange(0, 100);
  PBar->setValue(0);
  v->addWidget(PBar);
  v->addStretch();
  if (Translator) Translator->TranslateComponent(this);
  InstallWindowFrame(this, QStringLiteral("TFrmSpikeDetect"), QStringLiteral("Spike Detection"),
                     fcFree);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  resize(360, 300);
  SetBroadcastForm(this);
}

void TFrmSpikeDetect::BroadcastReceived(int ChangeBits, int NewData) {
  // Either condition is enough: NewData 1 clears the bar whatever ChangeBits holds, otherwise one
  // of the three bits must be set.
  if (NewData == 1 || (ChangeBits & (bcValues | bcMarks | bcEmptyStates))) PBar->setValue(0);
}

void TFrmSpikeDetect::SpeedButton1Click() {
  TSpikeSettings s;
  s.Width = NIONdat->IntegerValue();
  // The buttons share one group box, so Qt lets only one of them be checked at a time.
  for (int i = 0; i < 5; ++i)
    if (RBLevel[i]->isChecked()) s.Alpha = SpikeAlphaOfLevel(i);
  s.RowWise = RBRowwise->isChecked();
  s.RelImportance = CBoxRelImportance->isChecked();
  s.RemoveSpikes = CboxRemoveSp->isChecked();
  // Disabled until the run is over, so that a click cannot start a second detection inside the
  // first.
  SpeedButton1->setEnabled(false);
  PBar->setValue(0);
  {
    // The inner block ends the life of busy before the bar gets its final value and the status
    // text is written.
    TSignalBusy busy(100);
    LastCount = DetectSpikes(CurrentDataTable(), s, [&](int64_t Done, int64_t Total) {
      // Multiplying first keeps the integer division useful: 250 of 1000 gives 25. A Total of 0
      // counts as finished and avoids dividing by zero.
      const int percent = Total > 0 ? int(Done * 100 / Total) : 100;
      PBar->setValue(percent);
      return busy.Report(percent);
    });
  }
  // A finished run leaves the bar full, as the status bar's 100 % says.
  if (LastCount >= 0) PBar->setValue(100);
  // Asked only after a completed run. With a negative LastCount both notes are left out, and the
  // status text set below is empty.
  const int64_t untested = LastCount >= 0 ? UntestedSpikeWindows(CurrentDataTable(), s) : 0;
  QStringList notes;
  if (LastCount >= 0)
    notes << SignalTr(s.RemoveSpikes ? QStringLiteral("MSG_SPIKES_REPLACED")
                                     : QStringLiteral("MSG_SPIKES_MARKED"),
                      {QString::number(LastCount)});
  if (untested > 0)
    notes << SignalTr(QStringLiteral("MSG_SPIKES_UNTESTED"), {QString::number(untested)});
  SetMainStatus(1, notes.join(u' '));
  SpeedButton1->setEnabled(true);
  // Replaced spikes are changed values too, which the windows showing them must hear.
  BroadcastToForms(this, s.RemoveSpikes ? bcMarks | bcValues : bcMarks, 0);
}
