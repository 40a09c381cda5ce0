// TFrmFilter, the digital filter window: a time-invariant filter of a kind and length, its
// coefficient table (stored and loaded as ".flt" files), applied to chosen columns or rows of
// the data matrix; results overwrite the source, are appended, or go to a clipboard slot.
#pragma once

#include "shell/broadcast.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QRadioButton;
class QToolButton;
class QPushButton;
class TDataTable;
class TNTabEd;
class TNumIO2;

class TFrmFilter : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmFilter(QWidget *parent = nullptr);
  ~TFrmFilter() override;

  // The engine's operations, also called by command scripts (FiltMode and Filter are
  // TLZIFilterMode ordinals; a null ClipBdMat outside mode 2).
  Q_INVOKABLE void SetFilterCoeffs(int FiltMode, int FiltLeng, TDataTable *Coeffs);
  Q_INVOKABLE void PerformFiltering(int Filter, bool ColNotRow, QList<int> VarList, int First,
                                    int Last, int OverWriteMode, bool EmptyMargins,
                                    TNTabEd *ClipBdMat, TDataTable *Coeffs);

  std::array<QRadioButton *, 8> RGFilterType{};
  std::array<QRadioButton *, 2> RGFiltApp{};
  std::array<QRadioButton *, 3> RGWriteMode{};
  TNumIO2 *NIO2NCoeff = nullptr, *NIOFirst = nullptr, *NIOLast = nullptr;
  QToolButton *SButSelectFirst = nullptr, *SButSelectLast = nullptr;
  TNTabEd *NTabEdCoeff = nullptr;
  QLabel *PnlNonlinear = nullptr;
  QPushButton *BButApplyFilter = nullptr;
  QToolButton *SBHelp = nullptr, *SButSaveCoeffs = nullptr, *SButLoadCoeffs = nullptr;

  int FilterKind() const;
  void SetFilterKind(int Kind);
  // The length changed: grid shown or hidden by kind, rows named 0..N-1, table refilled.
  void SBarNrCoeffChange();
  void RGFiltAppClick();
  void BButApplyFilterClick();
  // The browsers' choices (tests replace them): the name to store under (empty: cancelled or
  // no name), the file to load (empty: cancelled).
  std::function<bool(QString &FName)> OnChooseStoreFile;
  std::function<QString()> OnChooseLoadFile;
  void BButStoreClick();
  void BButLoadClick();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *BuildChoices();
  QWidget *BuildInputs();
  void SetupCoeffTable();
  void RGFilterTypeClick();
  void SelectPosition(bool First);
  void NamePositions();
  // False, after saying why, when N lies outside its range or the filter would leave no value
  // in the application range.
  bool LengthFitsRange();
  bool FShown = false;
  bool FInSetup = false;
  bool FFiltering = false;
  bool FCloseWhenDone = false;
};
