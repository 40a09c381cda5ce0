// TFrmEditor: the modal editor of an HTML comment, with tool buttons that wrap the selection in
// tags, insert a link, a colour, a line break or a table of the variables, and clear the text
// with one step of undo. Built by its caller for one use.
#pragma once

#include "foundation/basetypes.h"
#include "shell/frmsmalldialog.h"

#include <QStringList>

#include <functional>

class QPlainTextEdit;
class QToolButton;

class TFrmEditor : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmEditor(QWidget *parent = nullptr);

  QPlainTextEdit *MmScript = nullptr;
  QString HelpContext;
  // The text before the last "clear".
  QStringList OopsSL;
  QToolButton *SButUndo = nullptr;

  // The tool buttons' actions on the current selection.
  void BoldClick();
  void ItalicClick();
  void LinkClick();
  void ColorClick();
  void NewLineClick();
  void VariableTableClick();
  void ClearClick();
  void UndoClick();

  // The colour dialog: false when cancelled. Tests replace it.
  std::function<bool(TColor &Color)> OnChooseColor;

 private:
  // The selection replaced by Before + selection + After (an empty one inserts at the caret).
  void Surround(const QString &Before, const QString &After);
};
