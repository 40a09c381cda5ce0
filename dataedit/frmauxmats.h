// TFrmAuxmats, the matrix clipboard: the master page with the data set as last loaded and the
// slots A to H, each a grid over a table of its own (or over a script's table), marking by
// heading clicks and moving marked columns or rows into the data matrix.
#pragma once

#include "dataedit/matclipbd.h"
#include "dataedit/matclipboardops.h"

#include <QWidget>

#include <array>
#include <memory>

class QMenu;
class QTabWidget;
class QToolButton;
class TDataTable;
class TNTabEd;

class TFrmAuxmats : public QWidget, public TMatClipBdHost {
  Q_OBJECT

 public:
  explicit TFrmAuxmats(QWidget *parent = nullptr);
  ~TFrmAuxmats() override;

  QTabWidget *PGCtrl = nullptr;
  QToolButton *SButReplace = nullptr, *SButAppendRow = nullptr, *SButAppendCol = nullptr;
  QToolButton *SButMarkAll = nullptr, *SButUnmarkAll = nullptr, *SbHelpAuxMat = nullptr;
  QMenu *PopMenAuxMat = nullptr;
  std::array<int, MatClipSlots + 1> LastMarkMode{};
  TMatClipBd *MatClipBd = nullptr;

  // The grid of a slot (0 master, 1..8 A..H); nullptr outside.
  Q_INVOKABLE TNTabEd *SlotGrid(int ix) const;
  Q_INVOKABLE void SetButtonStates();
  // The master page, emptied and captioned, takes its data from the held master file when it is
  // first shown or used.
  Q_INVOKABLE void AwaitMasterFile(const QString &Caption);
  // The master page takes a copy of Table and Caption; a held master file is forgotten.
  Q_INVOKABLE void StoreMasterCopy(const TDataTable *Table, const QString &Caption);
  // The chooser's last step: the slot's page becomes active and takes the shortened heading.
  void TakeSlot(int ix, const QString &Heading);

  // What the handle forwards (indexes 0..8).
  TDataTable *SlotTable(int ix) const override;
  void PointSlotAt(int ix, TDataTable *Table) override;
  Q_INVOKABLE QString SlotCaption(int ix) const override;
  Q_INVOKABLE void SetSlotCaption(int ix, const QString &Caption) override;
  bool SlotVisible(int ix) const override;
  void SetSlotVisible(int ix, bool Visible) override;
  Q_INVOKABLE void ClearMatrixClipBoard() override;
  void ShowClipboard() override;
  void ResizeClipboard(int Width, int Height) override;
  void MoveClipboard(int Left, int Top) override;

  void BButAppendColClick();
  void BButAppendRowClick();
  void BButReplaceClick();
  void BFMarkAllCells1Click();
  void BFClearAllMarks1Click();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void FormCreate();
  void BuildToolPanel();
  // A grid for the slot over its own table, set up as every slot grid is.
  TNTabEd *NewSlotGrid(int ix);
  void InstallSlotGrid(int ix, TNTabEd *Grid);
  void DeleteSlotGrid(int ix);
  // The active slot's grid, index and caption.
  TNTabEd *ActiveSlotGrid(int &ix, QString &Caption) const;
  void NTabEd1MouseDown(TNTabEd *Grid, const QMouseEvent *Event);
  void ApplyButtons(const TTransferButtons &States);
  // The marked columns (rows) of the active slot appended to the data matrix.
  void AppendMarked(bool Columns);
  // Reads the held master file into the master page, when there is one.
  void EnsureMaster() const;
  // The master page's columns fitted to the data set it just took.
  void FitMasterColumns() const;
  // Called when a script's table that a slot shows goes away.
  void SlotTableDestroyed(int ix);

  std::array<std::unique_ptr<TDataTable>, MatClipSlots + 1> FOwnTables;
  std::array<TNTabEd *, MatClipSlots + 1> FGrids{};
};
