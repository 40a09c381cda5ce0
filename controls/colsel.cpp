// TColSel: entries, palettes, selection, the colour dialog and the drawing of items.
#include "controls/colsel.h"

#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "foundation/colors.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <cmath>

using namespace VclColors;

namespace {

// Holds the entries of a colour drop-down in parallel arrays of colour, name and edit flag,
// numbered from 1 for callers and stored from 0. The combo box's own items carry just the names,
// which are used for sizing, while DrawColorItem paints both the open list, through this delegate,
// and the closed field straight from the arrays. Changes to names or the number of entries must
// therefore reach the items through RefreshItems or RebuildList. The list stays empty until
// RebuildList first runs, so code that touches the current item has to cope with index -1.
class TColSelDelegate : public QStyledItemDelegate {
 public:
  explicit TColSelDelegate(TColSel *owner) : QStyledItemDelegate(owner), FOwner(owner) {}
  void paint(QPainter *p, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    FOwner->DrawColorItem(*p, option.rect, index.row() + 1);
  }
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width() + FOwner->ColorBarWidth(),
            FOwner->ItemHeight()};
  }

 private:
  TColSel *FOwner;
};

}  // namespace

TColSel::TColSel(QWidget *owner) : QComboBox(owner) {
  setItemDelegate(new TColSelDelegate(this));
  setMaxVisibleItems(8);
  setMouseTracking(true);
  // Names set later (a chosen colour's code) widen the box as well.
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Entries beyond the colour table keep the zero colour of the array's initialiser, so they start
  // out under the name of black.
  FColorNames.fill(QStringLiteral("clBlack"));
  for (size_t k = 0; k < VclColorTable.size(); ++k) {
    FColors[k] = VclColorTable[k].Value;
    FColorNames[k] = QString::fromLatin1(VclColorTable[k].Name);
  }
  // The default chooser; callers can replace it. An invalid colour means the dialog was cancelled,
  // and color then stays untouched.
  ChooseColor = [this](TColor &color) {
    const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
    if (!chosen.isValid()) return false;
    color = QColorToTColor(chosen);
    return true;
  };
  // Qt sends activated for choices by the user, not for setCurrentIndex, so selecting from code
  // calls neither OnClick nor OnChange.
  connect(this, &QComboBox::activated, this, [this](int item) {
    if (item >= 0) FSelColorIx = item + 1;
    if (OnClick) OnClick(this);
    if (OnChange) OnChange(this);
  });
}

void TColSel::SetNumColors(int Value) {
  if (Value < 1 || Value > MaxColors) return;
  FNumColors = Value;
  // The old selection could lie beyond the new number of entries, so it goes back to the first
  // one. Colours and names are kept.
  FSelColorIx = 1;
  RebuildList();
}

void TColSel::SetSelColor(TColor Value) {
  const TColor rgb = ColorToRGB(Value);
  for (int k = 1; k <= FNumColors; ++k) {
    // Both sides are resolved to RGB, so a system colour matches a plain entry that currently
    // looks the same. With duplicates the lowest index wins.
    if (ColorToRGB(FColors[k - 1]) == rgb) {
      FSelColorIx = k;
      // Before the list is built count() is 0; the selection is then only remembered, and
      // RebuildList applies it later.
      if (k <= count()) setCurrentIndex(k - 1);
      update();
      return;
    }
  }
  FColors[FSelColorIx - 1] = Value;
  // The name comes from the resolved value, whereas SetArrayColor names the value as given and so
  // keeps the name of a system constant.
  FColorNames[FSelColorIx - 1] = NamedByEvent(ColorToString(rgb));
  RefreshItems();
}

QString TColSel::SelColorID() const {
  return currentIndex() < 0 ? QString() : FColorNames[FSelColorIx - 1];
}

void TColSel::SetColorBarWidth(int Value) {
  if (Value == FColorBarWidth || Value < 0) return;
  FColorBarWidth = Value;
  updateGeometry();
  update();
}

void TColSel::SetEnabled(bool Value) {
  FEnabled = Value;
  // Enabled() reports the flag stored here, but drawing asks isEnabled(), which is also false
  // while a parent widget is disabled.
  setEnabled(Value);
  update();
}

TColor TColSel::GetArrayColor(int Index) const {
  return Valid(Index) ? FColors[Index - 1] : 0;
}

void TColSel::SetArrayColor(int Index, TColor Value) {
  if (!Valid(Index)) return;
  FColors[Index - 1] = Value;
  FColorNames[Index - 1] = NamedByEvent(ColorToString(Value));
  RefreshItems();
}

QString TColSel::GetArrayColorName(int Index) const {
  return Valid(Index) ? FColorNames[Index - 1] : QString();
}

void TColSel::SetArrayColorName(int Index, const QString &Value) {
  if (!Valid(Index)) return;
  FColorNames[Index - 1] = NamedByEvent(Value);
  RefreshItems();
}

bool TColSel::GetArrayAllowEdit(int Index) const {
  return Valid(Index) && FIsUserEditable[Index - 1];
}

void TColSel::SetArrayAllowEdit(int Index, bool Value) {
  if (!Valid(Index)) return;
  FIsUserEditable[Index - 1] = Value;
  update();
}

void TColSel::SetAllColorEditFlags() {
  FIsUserEditable.fill(true);
  update();
}

void TColSel::ResetAllColorEditFlags() {
  FIsUserEditable.fill(false);
  update();
}

void TColSel::LoadBasicVGAPalette() {
  LoadPalette(16, 1);
}
void TColSel::LoadExtendedPalette() {
  LoadPalette(20, 1);
}
void TColSel::LoadWindowsSystemPalette() {
  // Entries 21 to 47 of the table, its last 27, at array positions 0 to 26.
  LoadPalette(27, 21);
}
void TColSel::LoadStandardPalette() {
  LoadPalette(47, 1);
}

// FirstEntry counts from 1, and FirstEntry - 1 + N must not exceed the 47 table entries. Edit
// flags stay as they were, and so do colours and names past N.
void TColSel::LoadPalette(int N, int FirstEntry) {
  FSelColorIx = 1;
  FNumColors = N;
  for (int k = 0; k < N; ++k) {
    FColors[k] = VclColorTable[FirstEntry - 1 + k].Value;
    FColorNames[k] = NamedByEvent(ColorToString(FColors[k]));
  }
  RebuildList();
}

// Gives the handler a copy of the proposed name to change in place; without a handler the name
// passes unchanged.
QString TColSel::NamedByEvent(const QString &name) {
  QString result = name;
  if (OnColorNameChange) OnColorNameChange(this, result);
  return result;
}

void TColSel::RebuildList() {
  clear();
  for (int k = 1; k <= FNumColors; ++k) addItem(FColorNames[k - 1]);
  // clear() drops the current item, so the selection has to be set again after the names are
  // added.
  setCurrentIndex(FSelColorIx - 1);
}

void TColSel::RefreshItems() {
  // Item texts determine the box and list widths, so they must follow the names although the
  // painting reads FColorNames itself.
  for (int i = 0; i < count(); ++i) setItemText(i, FColorNames[i]);
  update();
}

int TColSel::ItemHeight() const {
  return std::max(fontMetrics().height() + 4, 18);
}

void TColSel::DrawColorItem(QPainter &p, const QRect &R, int Index) const {
  if (Index < 1 || Index > MaxColors) return;
  p.save();
  // b is one past the last row, matching PixelRectangle, which leaves out its right and bottom
  // edges.
  const int l = R.left(), t = R.top(), b = R.top() + R.height(), cbw = FColorBarWidth;
  const TColor color = FColors[Index - 1];
  const bool enabled = isEnabled();
  if (cbw > 0) {
    if (enabled) {
      PixelRectangle(p, l + 3, t + 2, l + 3 + cbw, b - 2, ToQColor(clBlack), ToQColor(color));
    } else {
      p.fillRect(QRect(QPoint(l - 1, t - 1), QPoint(l + cbw + 2, b)), ToQColor(clSilver));
      PixelRectangle(p, l + 3, t + 2, l + 3 + cbw, b - 2, ToQColor(clGray), ToQColor(clSilver));
    }
  }
  // The mark reaches from l + 5 to l + 11, so a swatch narrower than 12 pixels gets none.
  if (FIsUserEditable[Index - 1] && cbw >= 12 && enabled) {
    const TColor rgb = ColorToRGB(color);
    const double r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, bl = (rgb >> 16) & 0xFF;
    // Weighted brightness from 0 to 255, green counting double: pure green gives about 180.3 and a
    // black mark, pure red 127.5 and a white one.
    const double lightness = std::sqrt(r * r + 2 * g * g + bl * bl) / 2;
    const QColor pen = ToQColor(lightness > 180 ? clBlack : clWhite);
    PixelPolyline(p,
                  {{l + 5, t + 4},
                   {l + 5, b - 5},
                   {l + 8, b - 5},
                   {l + 11, b - 8},
                   {l + 11, t + 7},
                   {l + 8, t + 4},
                   {l + 5, t + 4}},
                  pen);
  }
  const QRect names(QPoint(l + cbw + 3, t), R.bottomRight());
  p.fillRect(names, enabled ? palette().color(QPalette::Base) : ToQColor(clSilver));
  // Cuts long names off at the item's edge; restore() lifts the clip again.
  p.setClipRect(names);
  p.setPen(ToQColor(enabled ? clBlack : clGray));
  const QFontMetrics fm = fontMetrics();
  p.drawText(names.left() + 3, t + (R.height() - fm.height()) / 2 + fm.ascent(),
             FColorNames[Index - 1]);
  p.restore();
}

QImage TColSel::RenderListImage(qreal dpr) const {
  const int h = ItemHeight();
  QImage image = NewPicture(QSize(width(), h * FNumColors), dpr, palette().color(QPalette::Base));
  QPainter p(&image);
  // The image's painter doesn't take over the widget's font, and DrawColorItem places text by the
  // widget's font metrics.
  p.setFont(font());
  for (int k = 1; k <= FNumColors; ++k) DrawColorItem(p, QRect(0, (k - 1) * h, width(), h), k);
  return image;
}

void TColSel::showPopup() {
  // The area code dates from the last mouse move, which is why the constructor turns on mouse
  // tracking. The list opens after the dialog too, whether or not a colour was chosen.
  if (FMouseAreaCode == 1 && FIsUserEditable[FSelColorIx - 1]) {
    TColor color = FColors[FSelColorIx - 1];
    if (ChooseColor && ChooseColor(color)) {
      FColors[FSelColorIx - 1] = color;
      if (OnChange) OnChange(this);
      FColorNames[FSelColorIx - 1] = NamedByEvent(ColorToString(ColorToRGB(color)));
      RefreshItems();
    }
  }
  if (OnDropDown) OnDropDown(this);
  QComboBox::showPopup();
}

QSize TColSel::sizeHint() const {
  // The text starts FColorBarWidth + 6 pixels from the left: 3 before the swatch and 3 between it
  // and the name.
  return QComboBox::sizeHint() + QSize(FColorBarWidth + 6, 0);
}

QSize TColSel::minimumSizeHint() const {
  return QComboBox::minimumSizeHint() + QSize(FColorBarWidth + 6, 0);
}

void TColSel::paintEvent(QPaintEvent *) {
  QStylePainter p(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style draws just the frame and arrow; the swatch and name come from DrawColorItem.
  option.currentText.clear();
  p.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0) return;
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  DrawColorItem(p, field, FSelColorIx);
}

void TColSel::mouseMoveEvent(QMouseEvent *event) {
  // With the default width of 30, x from 0 to 29 counts as the swatch and 30 onwards as the name.
  FMouseAreaCode = event->position().x() < FColorBarWidth ? 1 : 0;
  QComboBox::mouseMoveEvent(event);
}
