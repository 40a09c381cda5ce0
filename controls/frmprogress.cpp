// The progress window: its form, its hook into the calculation state and the Abort button.
#include "controls/frmprogress.h"

#include "controls/drawing/controlcolors.h"
#include "controls/translator.h"
#include "foundation/calcprogress.h"

#include <QEvent>
#include <QMetaObject>

using namespace VclColors;

namespace {

// Shows how far a calculation has come. BeginProgress stores the start count and the total and
// hooks ReportProgress into OnCalcProgress; ReportProgress leaves the newest count in an atomic
// and posts ApplyProgress to the window's thread, which moves the meter. The Abort button only
// sets two flags, so the window stays up until EndProgress unhooks and hides it.
constexpr TColor DarkBlue = 0x844221;

void SetUpMeter(TMeter &m) {
  m.SetMeterLayout(mlCirc120);
  m.SetMeterMaxValue(100);
  m.SetMeterNrTicks(3);
  m.SetMeterDecPlaces(0);
  QFont caption(QStringLiteral("Arial"));
  caption.setPixelSize(13);
  m.SetFontCaption(caption);
  m.SetCaption(QStringLiteral("%"));
  m.SetColorBakG(clWhite);
  m.SetColorCover(clSilver);
  m.SetColorScale(DarkBlue);
  m.SetColorSclBkNorm(DarkBlue);
  m.SetThresholdHigh(1);
  for (TNeedleLayout *n : {&m.NeedleLayout(), &m.NeedleLayoutSec()}) n->SetHeadSize(20);
  m.NeedleLayout().SetColorBody(DarkBlue);
  m.NeedleLayout().SetColorOutline(DarkBlue);
}

}  // namespace

TFrmProgress::TFrmProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      Meter(new TMeter(this)),
      LblDescription(new QLabel(this)),  // the task's name, or nothing
      BButAbort(new QPushButton(QStringLiteral("BF_Abort"), this)) {
  setObjectName(QStringLiteral("FrmProgress"));
  setWindowTitle(QStringLiteral("BF_working..."));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  setFont(f);
  setFixedSize(296, 248);
  Meter->setGeometry(8, 8, 281, 169);
  SetUpMeter(*Meter);
  LblDescription->setGeometry(8, 184, 281, 16);
  LblDescription->setAlignment(Qt::AlignCenter);
  BButAbort->setGeometry(8, 208, 281, 33);
  BButAbort->setObjectName(QStringLiteral("BButAbort"));
  connect(BButAbort, &QPushButton::clicked, this, [this] {
    AbortProcess = true;
    CalcAbort = true;
  });
}

TFrmProgress::~TFrmProgress() {
  // The hook captures this window, so it has to be gone before the window is.
  EndProgress();
}

void TFrmProgress::showEvent(QShowEvent *event) {
  Translator->TranslateComponent(this);
  QDialog::showEvent(event);
}

bool TFrmProgress::event(QEvent *event) {
  // Only the window's own flag is cleared here; CalcAbort keeps its value.
  if (event->type() == QEvent::WindowActivate) AbortProcess = false;
  return QDialog::event(event);
}

void TFrmProgress::reject() {
  BButAbort->click();
}

void TFrmProgress::BeginProgress(const QString &Description, double StepTotal) {
  LblDescription->setText(Description);
  // A total of zero or less becomes 1, since Percent divides by it.
  FStepTotal = StepTotal > 0 ? StepTotal : 1;
  FStartCount = CalcProgressCount.load();
  FThrottle.Reset();
  // Hooked after the start count and total are stored, so that the first report is measured
  // against the new values.
  OnCalcProgress = [this](double count) { ReportProgress(count); };
  AbortProcess = false;
  show();
}

void TFrmProgress::EndProgress() {
  OnCalcProgress = nullptr;
  hide();
}

double TFrmProgress::Percent(double Count) const {
  // With a start of 200 and a total of 50, a count of 225 gives 25 * 100 / 50 = 50. The result is
  // not clamped.
  return (Count - FStartCount) * 100 / FStepTotal;
}

void TFrmProgress::ReportProgress(double Count) {
  // Stored before the throttle is asked, so an update already queued shows this count even if this
  // report posts none.
  FLastCount = Count;
  if (!FThrottle.Due() || FPosted.exchange(true)) return;
  QMetaObject::invokeMethod(
      this, [this] { ApplyProgress(); }, Qt::QueuedConnection);
}

void TFrmProgress::ApplyProgress() {
  // Cleared before the count is read: a report arriving from here on can queue the next update
  // instead of being lost.
  FPosted = false;
  Meter->SetValue(Percent(FLastCount));
  Meter->repaint();
  ++FRepaintCount;
}
