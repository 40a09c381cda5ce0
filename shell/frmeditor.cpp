/*
 * Builds a dialog around one plain text box and a row of buttons that edit its HTML source. The
 * tag buttons go through Surround, which rewrites the selection at the text cursor and puts the
 * cursor back into the box; the variable table is inserted in the same way but does not keep the
 * selection. Clearing and undoing work as a pair: the first stores the text in OopsSL and enables
 * the undo button, the second puts it back and disables the button.
 */
#include "shell/frmeditor.h"

#include "foundation/colors.h"
#include "shell/commenthtml.h"
#include "shell/currentdataset.h"
#include "shell/frmeditorkeys.h"

#include <QColorDialog>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The selection's text with the paragraph separators as line breaks.
QString SelectedText(const QTextCursor &c) {
  return c.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// Color is the dialog's starting colour and changes only on acceptance; a cancelled dialog returns
// an invalid QColor.
bool ChooseColorWithDialog(TColor &Color) {
  const QColor c = QColorDialog::getColor(TColorToQColor(Color));
  if (!c.isValid()) return false;
  Color = QColorToTColor(c);
  return true;
}

}  // namespace

TFrmEditor::TFrmEditor(QWidget *parent)
    : TSmallDialog(parent), OnChooseColor(ChooseColorWithDialog) {
  setObjectName(QStringLiteral("FrmEditor"));
  setWindowTitle(QStringLiteral("BF_Editor"));
  resize(560, 420);
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QToolBar(this);
  layout->addWidget(bar);
  const struct {
    const char *Name, *Text, *Hint;
    void (TFrmEditor::*Action)();
  } buttons[] = {
      {"SButBold", "B", "BF_bold characters", &TFrmEditor::BoldClick},
      {"SButItalic", "I", "BF_italic characters", &TFrmEditor::ItalicClick},
      {"SButLink", "www", "BF_insert a link to a Web page", &TFrmEditor::LinkClick},
      {"SButColor", "A", "BF_change color of selected characters", &TFrmEditor::ColorClick},
      {"SButNewLine", "br", "BF_insert an empty line", &TFrmEditor::NewLineClick},
      {"SButVarTable", "Var", "BF_generate a variable description",
       &TFrmEditor::VariableTableClick},
      {"SButClear", "Clr", "BF_clear entire text", &TFrmEditor::ClearClick},
      {"SButUndo", "Undo", "BF_undo after clearing the editor", &TFrmEditor::UndoClick},
  };
  for (const auto &b : buttons) {
    QToolButton *button =
        AddToolButton(bar, QLatin1String(b.Name), QLatin1String(b.Hint), QLatin1String(b.Text));
    connect(button, &QToolButton::clicked, this, b.Action);
  }
  // Found by its object name, so this string must stay equal to the one in the table above.
  SButUndo = bar->findChild<QToolButton *>(QStringLiteral("SButUndo"));
  SButUndo->setEnabled(false);
  MmScript = new QPlainTextEdit(this);
  MmScript->setObjectName(QStringLiteral("MmScript"));
  InstallEditorKeyCommands(MmScript, ekWordStarWhenSet);
  layout->addWidget(MmScript, 1);
  AddOKButton(this, QStringLiteral("BF_close the editor and apply changes"));
  // HelpContext is read when the lambda runs, so a value set after construction counts.
  AddHelpButton(this, [this] { return HelpContext; });
  Translate();
}

void TFrmEditor::Surround(const QString &Before, const QString &After) {
  QTextCursor c = MmScript->textCursor();
  // insertText replaces the selection: "abc" becomes "<b>abc</b>" with the caret behind the end
  // tag and nothing selected.
  c.insertText(Before + SelectedText(c) + After);
  MmScript->setTextCursor(c);
}

void TFrmEditor::BoldClick() {
  Surround(QStringLiteral("<b>"), QStringLiteral("</b>"));
}

void TFrmEditor::ItalicClick() {
  Surround(QStringLiteral("<i>"), QStringLiteral("</i>"));
}

void TFrmEditor::LinkClick() {
  Surround(LinkTemplateOpen, QStringLiteral("</a>"));
}

void TFrmEditor::ColorClick() {
  TColor colour = 0;
  if (OnChooseColor && OnChooseColor(colour))
    Surround(FontColorTag(colour), QStringLiteral("</font>"));
}

void TFrmEditor::NewLineClick() {
  // The selected text stays; the break goes behind it.
  Surround(QString(), QStringLiteral("<br>"));
}

void TFrmEditor::VariableTableClick() {
  QTextCursor c = MmScript->textCursor();
  c.insertText(VariableTableHtml(CurrentDataTable()));
  MmScript->setTextCursor(c);
}

void TFrmEditor::ClearClick() {
  // Must come before clear(), which also empties the control's own undo history. A second clear
  // overwrites the copy of the first.
  OopsSL = MmScript->toPlainText().split(u'\n');
  MmScript->clear();
  SButUndo->setEnabled(true);
}

void TFrmEditor::UndoClick() {
  // Replaces the whole text, including what was typed since the clear.
  MmScript->setPlainText(OopsSL.join(u'\n'));
  SButUndo->setEnabled(false);
}
