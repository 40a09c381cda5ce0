// TFrmPlotSymbolsSetup: how the points of a scatter plot are drawn (a symbol, the object
// number, the class number or the class symbol) and in which colour. The caller presets the
// controls, shows it modally and reads them back after OK.
#pragma once

#include "foundation/basetypes.h"
#include "shell/frmsmalldialog.h"

class QCheckBox;
class QLabel;
class TColSel;
class TMarkSelControl;
class TOnOffBut;

class TFrmPlotSymbolsSetup : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmPlotSymbolsSetup(QWidget *parent = nullptr);

  // 0 symbol, 1 object number, 2 class number, 3 class symbol (the first toggle that is on).
  int AttributeCode() const;
  void SetAttributeCode(int Code);
  int SelectedSymbol() const;
  void SetSelectedSymbol(int Symbol);

  TMarkSelControl *MkSelSy = nullptr;
  QLabel *LblSyAvail = nullptr;
  TOnOffBut *OOButAttribNone = nullptr;
  TOnOffBut *OOButAttribNumeric = nullptr;
  TOnOffBut *OOButAttribClNum = nullptr;
  TOnOffBut *OOButAttribClassPoints = nullptr;
  TColSel *CSelBaseCol = nullptr;
  QLabel *LblSyCols = nullptr;
  QCheckBox *CBClColors = nullptr;

  // The symbol selector is usable only while "BF_Symbol" is on, the base colour only while the
  // class colours are not used.
  void UpdateEnabling();

 protected:
  void showEvent(QShowEvent *event) override;
};
