// The interpolation tool.
#include "dataedit/frminterpol.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "dataedit/frmsignaltools.h"
#include "dataedit/signalcharts.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Estimates a y-value for a given x from two reference points with a straight line, or from three
// with a quadratic function. A change of the table, the x-value or the function ends in
// NTERefPoiChange, which checks the points, calculates, and on success shows the value and calls
// DrawChart. The table has three rows in quadratic mode and two in linear mode; RGIpolFuncClick
// keeps it so and holds FFilling while it edits.
constexpr TColor clRed = 0x0000FF;

QString PointName(int k) {
  return SignalTr(QStringLiteral("Point")) + QStringLiteral(" %1").arg(k);
}

}  // namespace

TFrmInterpol::TFrmInterpol(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmInterpol"));
  setWindowTitle(QStringLiteral("BF_Interpolation Tool"));
  auto *layout = new QHBoxLayout(this);
  auto *left = new QVBoxLayout;
  auto *top = new QHBoxLayout;
  auto *help = SignalToolButton(this, "SBHelp", QStringLiteral("?"), "BF_Help");
  top->addWidget(help);
  top->addWidget(NewMDIToggle(this));
  top->addStretch();
  left->addLayout(top);
  left->addWidget(new QLabel(QStringLiteral("BF_Reference Points"), this));
  NTERefPoi = new TNTabEd(this);
  NTERefPoi->setObjectName(QStringLiteral("NTERefPoi"));
  NTERefPoi->SetBlockInternalPopup(true);
  NTERefPoi->SetAttribColVisible(false);
  NTERefPoi->SetAttribRowVisible(false);
  NTERefPoi->SetDefaultColWidth(70);
  NTERefPoi->SetNrOfColumns(2);
  NTERefPoi->SetNrOfRows(2);
  NTERefPoi->SetColName(1, QStringLiteral("x"));
  NTERefPoi->SetColName(2, QStringLiteral("y"));
  for (int k = 1; k <= 2; ++k) NTERefPoi->SetRowName(k, PointName(k));
  NTERefPoi->setMinimumSize(200, 110);
  left->addWidget(NTERefPoi);
  auto *group = new QGroupBox(QStringLiteral("BF_Function"), this);
  group->setObjectName(QStringLiteral("RGIpolFunc"));
  auto *gl = new QVBoxLayout(group);
  RBLinear = new QRadioButton(QStringLiteral("BF_linear"), group);
  RBQuadratic = new QRadioButton(QStringLiteral("BF_quadratic"), group);
  RBLinear->setChecked(true);
  gl->addWidget(RBLinear);
  gl->addWidget(RBQuadratic);
  left->addWidget(group);
  NIOInput = new TNumIO2(this);
  NIOInput->setObjectName(QStringLiteral("NIOInput"));
  NIOInput->SetInputFormat(itFloat);
  NIOInput->SetFixPointDecPlaces(4);
  NIOInput->SetLeftText(SignalTr(QStringLiteral("x-value")));
  NIOInput->SetLeftSpace(90);
  NIOInput->setMinimumSize(200, 24);
  left->addWidget(NIOInput);
  left->addWidget(new QLabel(QStringLiteral("BF_estimated y-value"), this));
  NLabEstimate = new TNumLab(this);
  NLabEstimate->setObjectName(QStringLiteral("NLabEstimate"));
  NLabEstimate->SetDisplayType(dtFloat);
  NLabEstimate->SetPrecision(EstimateDigits);
  NLabEstimate->setMinimumSize(200, 20);
  left->addWidget(NLabEstimate);
  left->addStretch();
  layout->addLayout(left);
  RCData = new TDEridi(this);
  RCData->setObjectName(QStringLiteral("RCData"));
  RCData->Scale1X()->SetCaption(QStringLiteral("x"));
  RCData->Scale1Y()->SetCaption(QStringLiteral("y"));
  InstallChartPopup(RCData, false);
  layout->addWidget(RCData, 1);
  if (Translator) Translator->TranslateComponent(this);
  InstallWindowFrame(this, QStringLiteral("TFrmInterpol"), QStringLiteral("Interpolation Tool"),
                     fcFree);
  connect(help, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("interpolate")); });
  connect(RBLinear, &QRadioButton::clicked, this, [this] { RGIpolFuncClick(0); });
  connect(RBQuadratic, &QRadioButton::clicked, this, [this] { RGIpolFuncClick(1); });
  // The handlers are attached after the table has been sized and named, so building the window
  // triggers no estimate.
  NIOInput->OnChange = [this](QObject *) { NTERefPoiChange(); };
  NTERefPoi->OnChange = [this](QObject *) {
    // RGIpolFuncClick changes the table in several steps. Without this test, a step could start an
    // estimate, and an error message, on a half-filled third point.
    if (!FFilling) NTERefPoiChange();
  };
  resize(620, 340);
}

bool TFrmInterpol::Quadratic() const {
  return RBQuadratic->isChecked();
}

TRefPoint TFrmInterpol::Point(int Row) const {
  return {NTERefPoi->GetElem(1, Row), NTERefPoi->GetElem(2, Row)};
}

// The row count is tested along with Item, so a click on the function already chosen leaves the
// table alone and only estimates again.
void TFrmInterpol::RGIpolFuncClick(int Item) {
  FFilling = true;
  if (Item == 0 && NTERefPoi->Data->NrOfRows() == 3) {
    // The third point has to be saved before its row goes; it is put back when quadratic is chosen
    // again.
    ThirdPoint = Point(3);
    NTERefPoi->SetNrOfRows(2);
  } else if (Item == 1 && NTERefPoi->Data->NrOfRows() == 2) {
    NTERefPoi->SetNrOfRows(3);
    NTERefPoi->SetRowName(3, PointName(3));
    NTERefPoi->SetElem(1, 3, ThirdPoint.x);
    NTERefPoi->SetElem(2, 3, ThirdPoint.y);
  }
  (Item == 0 ? RBLinear : RBQuadratic)->setChecked(true);
  // Must be cleared before the call below, which makes one estimate for the whole change.
  FFilling = false;
  NTERefPoiChange();
}

// On an error it returns early, so the estimate and the chart of the last success stay in view.
// LastError holds the untranslated message key and is empty after a success.
void TFrmInterpol::NTERefPoiChange() {
  const double x = NIOInput->Value();
  double y = 0;
  QString msg;
  const int incomplete = FirstIncompletePoint(*NTERefPoi->Data);
  if (incomplete > 0) {
    LastError = QStringLiteral("MSG_INTERPOL_EMPTYPOINT");
    MsgDialog(SignalTr(LastError, {QString::number(incomplete)}), mtError, {mbOK}, 0);
    return;
  }
  // Row 3 is read only in quadratic mode, when RGIpolFuncClick has already added it.
  const bool ok = Quadratic() ? EstimateQuadratic(Point(1), Point(2), Point(3), x, y, msg)
                              : EstimateLinear(Point(1), Point(2), x, y, msg);
  if (!ok) {
    LastError = msg;
    MsgDialog(SignalTr(msg), mtError, {mbOK}, 0);
    return;
  }
  LastError.clear();
  NLabEstimate->SetValue(y);
  DrawChart(x, y);
}

void TFrmInterpol::DrawChart(double x, double y) {
  RCData->SetSuppressPaint(true);
  RCData->ClearGraf();
  RCData->SetDataColor(clRed);
  const int rows = NTERefPoi->Data->NrOfRows();
  for (int r = 1; r <= rows; ++r) RCData->MarkAt(Point(r).x, Point(r).y, 8);
  // The range is fitted while only the reference points are drawn, so neither the curve nor the
  // estimated point widens it.
  RCData->AutoRange(1, 10);
  const double left = RCData->Scale1X()->RangeLow(), right = RCData->Scale1X()->RangeHigh();
  const double bottom = RCData->Scale1Y()->RangeLow();
  // Called only after an estimate from the same points has succeeded, so the result flag and the
  // message are not looked at.
  const auto at = [&](double u) {
    double v = 0;
    QString msg;
    if (Quadratic())
      EstimateQuadratic(Point(1), Point(2), Point(3), u, v, msg);
    else
      EstimateLinear(Point(1), Point(2), u, v, msg);
    return v;
  };
  RCData->SetDataColor(clSignalBlack);
  if (Quadratic()) {
    const int steps = 100;
    for (int i = 0; i <= steps; ++i) {
      // Spreads 101 points evenly from edge to edge: a range of 0 to 10 gives steps of 0.1. The
      // first point only places the pen.
      const double u = left + (right - left) * i / steps;
      i == 0 ? RCData->MoveTo(u, at(u)) : RCData->DrawTo(u, at(u));
    }
  } else {
    // A straight line needs just its two ends.
    RCData->Line(left, at(left), right, at(right));
  }
  RCData->SetDataColor(clSignalGrey);
  // The guide lines run from the lower edge up to the estimated point and from there to the left
  // edge, where y can be read off the scale.
  RCData->Line(x, bottom, x, y);
  RCData->Line(x, y, left, y);
  RCData->MarkAt(x, y, 36);
  RCData->MarkAt(left, y, 43);
  RCData->ShowGraf();
  RCData->SetSuppressPaint(false);
}
