// TFrmMathTransform, the formula transforms window: a formula typed or taken from the history
// recomputes cells of the data matrix; command scripts run their formula blocks through it.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

class QComboBox;
class QToolButton;
class TMathExpression;

class TFrmMathTransform : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmMathTransform(QWidget *parent = nullptr);
  ~TFrmMathTransform() override;

  QComboBox *CBoxFormula = nullptr;
  QToolButton *SButExec = nullptr, *SBHelp = nullptr;
  TMathExpression *MathExp = nullptr;

  // Recomputes the cells the formula names (see ExecuteFormula of mathtransform.h) with the data
  // grid's painting held and its value range; refills the formula box on success. After an
  // evaluation error errmsg also says which cells were already changed. No broadcast.
  Q_INVOKABLE int ExecuteFormula(const QString &fstr, QString &errmsg);
  // The box's formula; an error shows its message; then the broadcast that values changed.
  void bButExecuteClick();
  // The formula box from the history, newest first.
  void FillFormulaBox();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  bool event(QEvent *e) override;
};
