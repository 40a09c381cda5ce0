// The calibration point dialog of the digitizer.
#include "dataedit/frmeditcalpoint.h"

#include "controls/numio2.h"
#include "controls/translator.h"
#include "shell/frmsmalldialog.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The new field is a child of Owner, which deletes it. The text passed in is a translation key
// until the constructor runs the translator.
TNumIO2 *Input(QWidget *Owner, const char *Name, const char *Text) {
  auto *input = new TNumIO2(Owner);
  input->setObjectName(QLatin1String(Name));
  input->SetInputFormat(itFloat);
  input->SetLeftText(QLatin1String(Text));
  input->SetLeftSpace(120);
  input->setMinimumSize(280, 26);
  return input;
}

}  // namespace

TFrmEditCalPoint::TFrmEditCalPoint(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEditCalPoint"));
  setWindowTitle(QStringLiteral("BF_Edit Calibration Point"));
  auto *layout = new QVBoxLayout(this);
  NIOPixX = Input(this, "NIOPixX", "BF_Position - X");
  NIOPixY = Input(this, "NIOPixY", "BF_Position - Y");
  NIOTrueValX = Input(this, "NIOTrueValX", "BF_True Value - X");
  NIOTrueValY = Input(this, "NIOTrueValY", "BF_True Value - Y");
  for (TNumIO2 *input : {NIOPixX, NIOPixY, NIOTrueValX, NIOTrueValY}) layout->addWidget(input);
  BButAccept = new QPushButton(QStringLiteral("BF_accept changes"), this);
  BButAccept->setObjectName(QStringLiteral("BButAccept"));
  layout->addWidget(BButAccept);
  connect(BButAccept, &QPushButton::clicked, this, &QDialog::accept);
  // Must come after the title and all controls are set, since it works on what the dialog holds by
  // then. The minimum width is measured afterwards, from the translated title. Without a
  // translator the keys stay as texts.
  if (Translator) Translator->TranslateComponent(this);
  // The title bar shows the title whole.
  setMinimumWidth(TitleBarWidth(*this, windowTitle()));
}

// The limits go in before the value, so the value never meets the range left from an earlier
// point.
void TFrmEditCalPoint::Preset(TNumIO2 &Input, double Low, double High, double Value) {
  Input.SetRangeLow(Low);
  Input.SetRangeHigh(High);
  Input.SetValue(Value);
}
