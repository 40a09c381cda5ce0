// The matrix clipboard's handle for scripts.
#include "dataedit/matclipbd.h"

#include "dataedit/matclipboardops.h"

#include <algorithm>

namespace {

// Gives the getters an index the host can take, so they need no failure path: 3 stays 3, while 9
// and -1 both become 0.
int ReadIndex(int ix) {
  return ix >= 1 && ix <= MatClipSlots ? ix : 0;
}

// A bad write index is refused rather than turned into 0, since a write to 9 would otherwise
// change the master page; 0 itself passes.
bool WriteIndex(int ix) {
  return ix >= 0 && ix <= MatClipSlots;
}

}  // namespace

// Host is kept as a plain pointer and used unchecked by every method, so it must be non-null and
// outlive this object.
TMatClipBd::TMatClipBd(TMatClipBdHost *Host, QObject *owner) : QObject(owner), FHost(Host) {}

TDataTable *TMatClipBd::GetClipBd(int ix) const {
  return FHost->SlotTable(ReadIndex(ix));
}

void TMatClipBd::SetClipBd(int ix, TDataTable *Value) {
  if (WriteIndex(ix)) FHost->PointSlotAt(ix, Value);
}

QString TMatClipBd::GetCaption(int ix) const {
  return FHost->SlotCaption(ReadIndex(ix));
}

void TMatClipBd::SetCaption(int ix, const QString &Value) {
  if (WriteIndex(ix)) FHost->SetSlotCaption(ix, Value);
}

bool TMatClipBd::GetVisible(int ix) const {
  return FHost->SlotVisible(ReadIndex(ix));
}

void TMatClipBd::SetVisible(int ix, bool Value) {
  // Here 12 acts on slot 8 and -3 on the master page.
  FHost->SetSlotVisible(std::clamp(ix, 0, MatClipSlots), Value);
}

void TMatClipBd::Reset() {
  FHost->ClearMatrixClipBoard();
}

void TMatClipBd::Show() {
  FHost->ShowClipboard();
}

void TMatClipBd::Resize(int wid, int hgt) {
  FHost->ResizeClipboard(wid, hgt);
}

void TMatClipBd::Move(int xpos, int ypos) {
  FHost->MoveClipboard(xpos, ypos);
}
