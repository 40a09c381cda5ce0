// TColSel, the colour selector: a drop-down list of up to 255 colour entries, each drawn as a
// swatch and a name, of which the first NumColors are offered. Entries marked editable open the
// colour dialog when the list is opened from their swatch.
#pragma once

#include "foundation/basetypes.h"

#include <QComboBox>
#include <QImage>

#include <array>

using TOnColorNameChangeEvent = std::function<void(QObject *Sender, QString &ColorName)>;

class TColSel : public QComboBox {
  Q_OBJECT

 public:
  explicit TColSel(QWidget *owner = nullptr);

  static constexpr int MaxColors = 255;

  // 1..255; other values are ignored. Selects the first entry and rebuilds the list.
  int NumColors() const { return FNumColors; }
  void SetNumColors(int Value);
  // Writing selects the first entry of the same RGB value, or else recolours the selected entry.
  TColor SelColor() const { return FColors[FSelColorIx - 1]; }
  void SetSelColor(TColor Value);
  // Empty when the list has no selected item.
  QString SelColorID() const;
  int ColorBarWidth() const { return FColorBarWidth; }
  void SetColorBarWidth(int Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int MouseAreaCode() const { return FMouseAreaCode; }

  // Entries 1..NumColors; other indexes give 0, "" or false and are ignored by the setters.
  TColor GetArrayColor(int Index) const;
  void SetArrayColor(int Index, TColor Value);
  QString GetArrayColorName(int Index) const;
  void SetArrayColorName(int Index, const QString &Value);
  bool GetArrayAllowEdit(int Index) const;
  void SetArrayAllowEdit(int Index, bool Value);
  void SetAllColorEditFlags();
  void ResetAllColorEditFlags();

  void LoadBasicVGAPalette();
  void LoadExtendedPalette();
  void LoadWindowsSystemPalette();
  void LoadStandardPalette();

  // Builds the list once a window has applied its settings.
  void Loaded() { RebuildList(); }

  // Draws entry Index into the item rectangle R.
  void DrawColorItem(QPainter &p, const QRect &R, int Index) const;
  // The offered entries one under the other, as the open list shows them.
  QImage RenderListImage(qreal dpr) const;
  int ItemHeight() const;

  TOnColorNameChangeEvent OnColorNameChange;
  TNotifyEvent OnChange, OnClick, OnDropDown;
  // Asks the user for a colour starting from the given one; false when cancelled.
  std::function<bool(TColor &Color)> ChooseColor;

  void showPopup() override;
  // Room for the swatch besides the longest name.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  bool Valid(int Index) const { return Index >= 1 && Index <= FNumColors; }
  QString NamedByEvent(const QString &name);
  void LoadPalette(int N, int FirstEntry);
  void RebuildList();
  void RefreshItems();

  int FColorBarWidth = 30;
  int FSelColorIx = 1;
  int FNumColors = 20;
  bool FEnabled = true;
  int FMouseAreaCode = 0;
  std::array<TColor, MaxColors> FColors{};
  std::array<QString, MaxColors> FColorNames;
  std::array<bool, MaxColors> FIsUserEditable{};
};
