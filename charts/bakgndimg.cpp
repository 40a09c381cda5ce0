// Setters and copy of the chart's background description.
#include "charts/bakgndimg.h"

#include "foundation/filesys.h"

namespace {
template <class T>
void Store(TBakGndImg &b, T &field, const T &value) {
  // The field is written before the notification, so a handler already reads the new value. The
  // event fires even when the value is unchanged.
  field = value;
  b.Changed();
}
}  // namespace

void TBakGndImg::Assign(const TBakGndImg &Source) {
  // The fields are copied directly: the setters would fire, and SetName would cut the path by the
  // old FIncldPath. A new setting needs its own line here.
  FName = Source.FName;
  FIncldPath = Source.FIncldPath;
  FFillMode = Source.FFillMode;
  FBGAreaMode = Source.FBGAreaMode;
  FBGAreaColor = Source.FBGAreaColor;
  FBGAreaLeft = Source.FBGAreaLeft;
  FBGAreaRight = Source.FBGAreaRight;
  FBGAreaTop = Source.FBGAreaTop;
  FBGAreaBottom = Source.FBGAreaBottom;
  OnChange = Source.OnChange;
}

void TBakGndImg::Changed() {
  if (OnChange) OnChange(this);
}

void TBakGndImg::SetName(const QString &value) {
  // The folder is dropped on entry, and switching IncludePath on later cannot bring it back. To
  // keep a full path, set IncludePath before Name.
  Store(*this, FName, FIncldPath ? value : FileNameOfPath(value));
}

void TBakGndImg::SetIncludePath(bool value) {
  FIncldPath = value;
  if (!value) FName = FileNameOfPath(FName);
  Changed();
}

void TBakGndImg::SetFillMode(TBkgFill value) {
  Store(*this, FFillMode, value);
}
void TBakGndImg::SetAreaMode(TBGAreaMode value) {
  Store(*this, FBGAreaMode, value);
}
void TBakGndImg::SetAreaColor(TColor value) {
  Store(*this, FBGAreaColor, value);
}
void TBakGndImg::SetAreaLeft(double value) {
  Store(*this, FBGAreaLeft, value);
}
void TBakGndImg::SetAreaRight(double value) {
  Store(*this, FBGAreaRight, value);
}
void TBakGndImg::SetAreaTop(double value) {
  Store(*this, FBGAreaTop, value);
}
void TBakGndImg::SetAreaBottom(double value) {
  Store(*this, FBGAreaBottom, value);
}
