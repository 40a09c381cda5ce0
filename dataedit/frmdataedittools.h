// The tool panel of the data editor: marks by threshold, extremes, chance, range, column and row,
// removes, inverts and exchanges them, jumps to the corners or the selection, and shows the size
// of the selection. The editor asks the window registry for it ("TFrmDataEditTools").
#pragma once

#include "dataedit/marktools.h"
#include "datatable/grid/ntabed.h"

#include <QPointer>
#include <QScrollArea>

#include <cstdint>

class QRadioButton;
class QTableWidget;
class QToolButton;
class TNumIO2;

class TFrmDataEditTools : public QScrollArea {
  Q_OBJECT

 public:
  // Works on Grid, the editor's DContainer, and listens to its selection and scrolling.
  explicit TFrmDataEditTools(TNTabEd *Grid, QWidget *parent = nullptr);
  ~TFrmDataEditTools() override;

  QTableWidget *SGStatus = nullptr;
  TNumIO2 *NIOThreshold = nullptr, *NIO1RandSize = nullptr;
  QRadioButton *RButAbs = nullptr, *RButPerc = nullptr;

  void SBAboveThreshClick() { ThresholdClick(true); }
  void SBBelowThreshClick() { ThresholdClick(false); }
  void SBMaxClick() { ExtremeClick(true); }
  void SBMiniClick() { ExtremeClick(false); }
  void SButRandomMarkAClick() { RandomMarkClick(0x40); }
  void SButRandomMarkBClick() { RandomMarkClick(0x80); }
  void RButAbsClick();
  void RButPercClick();
  void Jump(TGridCorner Corner);
  void SButCenterClick();
  void ShowSelectionStatus();
  // The grid's fully visible data columns and rows from its first visible ones.
  int VisibleColCount() const;
  int VisibleRowCount() const;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *BuildThresholdGroup(QWidget *Owner);
  QWidget *BuildRandomGroup(QWidget *Owner);
  QWidget *BuildMarkGroup(QWidget *Owner, bool TypeA);
  QWidget *BuildGeneralGroup(QWidget *Owner);
  QWidget *BuildNavigationGroup(QWidget *Owner);
  QWidget *BuildStatus(QWidget *Owner);
  void ThresholdClick(bool Above);
  void ExtremeClick(bool Maximum);
  void RandomMarkClick(uint8_t Mark);

  // The editor frees its grid and this panel in an order of its own.
  QPointer<TNTabEd> FGrid;
};
