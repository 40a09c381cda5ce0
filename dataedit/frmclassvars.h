// TFrmClassVars, "Assign Class Numbers from Variables": a column and a range of classes onto
// which its values are mapped linearly, previewed as the class histogram. The class editor's
// Extract reads the choice after OK; launched from the menu it is a preview of its own.
#pragma once

#include "dataedit/classnumbers.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QToolButton;
class TDEridi;
class TNumIO2;

class TFrmClassVars : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmClassVars(QWidget *parent = nullptr);

  int SelVarIx = -1;
  QLineEdit *EdVarName = nullptr;
  QToolButton *SButSelCol = nullptr;
  TNumIO2 *NIO2LowClass = nullptr, *NIO2HighClass = nullptr;
  TDEridi *RCHisto = nullptr;
  QCheckBox *CBLogAxis = nullptr;

  // The chosen column and classes (after OK).
  TClassMapping Mapping() const;
  void SetSelVar(int Col);
  void SButSelColClick();
  void NIO2LowClassChange();
  void NIO2HighClassChange();
  void DrawPreview();

  // Shown modally (by the class editor) OK closes; as a preview of its own it stays open.
  int exec() override;
  void accept() override;

 protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  bool FModal = false;
};
