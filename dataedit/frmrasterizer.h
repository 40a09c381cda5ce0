// TFrmRasterizer, the window that writes a regular (full factorial) raster over chosen columns
// of the data matrix to an ASC data file.
#pragma once

#include "dataedit/raster.h"
#include "foundation/basetypes.h"

#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;
class TNTabEd;

class TFrmRasterizer : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmRasterizer(QWidget *parent = nullptr);

  TNTabEd *NTVars = nullptr;
  QLabel *LblMatSize = nullptr;
  QToolButton *SButSelVars = nullptr, *SButCreate = nullptr;
  // "Full R.", "+10%", "+50%", "+100%", "-10%".
  std::vector<QToolButton *> RangeButtons;

  // One row per column (1-based) with its range and 3 steps; none: the "(undefined)" row.
  void SetVariables(const TIntArray &Cols);
  void SButSelVarsClick();
  void RangeClick(TRasterRange Range);
  // The table's variables; false when a cell is not a number.
  bool ReadVariables(std::vector<TRasterVariable> &Vars) const;
  // Checks, asks for the file and writes it.
  void SButCreateClick();
  // Writes the raster to FName after the checks; false with the message shown.
  bool CreateRasterFile(const QString &FName);
  void UpdateSize();

 private:
  // The data-matrix column named in row Row's heading, 0 when there is none.
  int HeadingColumn(int Row) const;
  // The variables and whether they make a raster; rcNoVariables also for a cell without a number.
  TRasterCheck Check(std::vector<TRasterVariable> &Vars) const;
};
