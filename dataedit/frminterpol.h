// TFrmInterpol, the interpolation tool: two (or three) reference points typed into a table and
// an x value give the estimate on the line (or parabola) through them, drawn with its reading
// lines. It works on its own inputs only.
#pragma once

#include "dataedit/interpolation.h"

#include <QWidget>

class QRadioButton;
class TDEridi;
class TNTabEd;
class TNumIO2;
class TNumLab;

class TFrmInterpol : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmInterpol(QWidget *parent = nullptr);

  // Recomputes the estimate and redraws the chart; a failure shows the line's message and keeps
  // the last estimate and chart.
  void NTERefPoiChange();
  // Item 0 linear, 1 quadratic: the third point is kept while the table shows two rows.
  void RGIpolFuncClick(int Item);
  bool Quadratic() const;

  TNTabEd *NTERefPoi = nullptr;
  QRadioButton *RBLinear = nullptr, *RBQuadratic = nullptr;
  TNumIO2 *NIOInput = nullptr;
  TNumLab *NLabEstimate = nullptr;
  TDEridi *RCData = nullptr;
  TRefPoint ThirdPoint;
  QString LastError;  // the last message shown, for tests

 private:
  TRefPoint Point(int Row) const;
  void DrawChart(double x, double y);
  bool FFilling = false;
};
