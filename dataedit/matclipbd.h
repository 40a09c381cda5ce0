// TMatClipBd, the scripts' handle of the matrix clipboard: it holds nothing of its own and
// forwards every call to the clipboard window through TMatClipBdHost, with the index rules of
// the handle (reads outside 1..8 answer the master page, writes outside 0..8 do nothing,
// SetVisible clamps).
#pragma once

#include <QObject>
#include <QString>

class TDataTable;

// What the clipboard window offers its handle; slot indexes are already valid (0..8).
class TMatClipBdHost {
 public:
  virtual ~TMatClipBdHost() = default;
  virtual TDataTable *SlotTable(int ix) const = 0;
  // The slot's grid shows Table itself from now on (nullptr: a table of the slot's own).
  virtual void PointSlotAt(int ix, TDataTable *Table) = 0;
  virtual QString SlotCaption(int ix) const = 0;
  virtual void SetSlotCaption(int ix, const QString &Caption) = 0;
  virtual bool SlotVisible(int ix) const = 0;
  // Shows or hides the slot's grid and makes its page the active one.
  virtual void SetSlotVisible(int ix, bool Visible) = 0;
  virtual void ClearMatrixClipBoard() = 0;
  // Button states, normal state, shown.
  virtual void ShowClipboard() = 0;
  virtual void ResizeClipboard(int Width, int Height) = 0;
  virtual void MoveClipboard(int Left, int Top) = 0;
};

class TMatClipBd : public QObject {
  Q_OBJECT

 public:
  explicit TMatClipBd(TMatClipBdHost *Host, QObject *owner = nullptr);
  // The scripts' constructor name.
  static TMatClipBd *Create1(TMatClipBdHost *Host) { return new TMatClipBd(Host); }

  Q_INVOKABLE TDataTable *GetClipBd(int ix) const;
  Q_INVOKABLE void SetClipBd(int ix, TDataTable *Value);
  Q_INVOKABLE QString GetCaption(int ix) const;
  Q_INVOKABLE void SetCaption(int ix, const QString &Value);
  Q_INVOKABLE bool GetVisible(int ix) const;
  Q_INVOKABLE void SetVisible(int ix, bool Value);
  Q_INVOKABLE void Reset();
  Q_INVOKABLE void Show();
  Q_INVOKABLE void Resize(int wid, int hgt);
  Q_INVOKABLE void Move(int xpos, int ypos);

 private:
  TMatClipBdHost *FHost;
};
