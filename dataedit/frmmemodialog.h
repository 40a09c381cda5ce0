// TFrmMemoDialog, a text panel with OK, Empty and Help: the main window pastes ASC text into it
// for the import from the clipboard. Callers reach the text and the help topic as properties.
#pragma once

#include "shell/frmsmalldialog.h"

class QPlainTextEdit;

class TFrmMemoDialog : public TSmallDialog {
  Q_OBJECT
  Q_PROPERTY(QString MmScript READ Text WRITE SetText)
  Q_PROPERTY(QString HelpContext MEMBER HelpContext)

 public:
  explicit TFrmMemoDialog(QWidget *parent = nullptr);

  QPlainTextEdit *MmScript = nullptr;
  QString HelpContext;
  QString ScriptName;
  bool CtrlQPressed = false;

  QString Text() const;
  void SetText(const QString &Value);

 protected:
  bool event(QEvent *e) override;
};
