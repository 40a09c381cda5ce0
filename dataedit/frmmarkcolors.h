// TFrmMarkColors, "Color of Markings": the colours of cells with mark A, mark B, both marks and
// of the shadow mark. The main window fills them and takes them back after OK through the
// properties named as the selectors.
#pragma once

#include "dataedit/frmcolorpick.h"
#include "shell/frmsmalldialog.h"

class TColSel;

class TFrmMarkColors : public TSmallDialog {
  Q_OBJECT
  Q_PROPERTY(int CSelClA READ ColorA WRITE SetColorA)
  Q_PROPERTY(int CSelClB READ ColorB WRITE SetColorB)
  Q_PROPERTY(int CSelClBoth READ ColorBoth WRITE SetColorBoth)
  Q_PROPERTY(int CSelClShadow READ ColorShadow WRITE SetColorShadow)

 public:
  explicit TFrmMarkColors(QWidget *parent = nullptr);

  TColSel *CSelClA = nullptr, *CSelClB = nullptr, *CSelClBoth = nullptr, *CSelClShadow = nullptr;
  // The colour dialog of the "..." buttons; tests put their own.
  TColorChooser ChooseColor;

  int ColorA() const;
  void SetColorA(int Value);
  int ColorB() const;
  void SetColorB(int Value);
  int ColorBoth() const;
  void SetColorBoth(int Value);
  int ColorShadow() const;
  void SetColorShadow(int Value);
  // A red, B blue, both red 187 green 0 blue 204, shadow grey.
  void SButDefColorsClick();
};
