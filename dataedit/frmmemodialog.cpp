// The text dialog.
#include "dataedit/frmmemodialog.h"

#include "dataedit/frmparts.h"
#include "shell/frmeditorkeys.h"
#include "shell/helptopics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Builds a row of tool buttons above a plain text panel. OK merely accepts the dialog; the text
// stays in the panel, where the caller reads it through Text().
TFrmMemoDialog::TFrmMemoDialog(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmMemoDialog"));
  setWindowTitle(QStringLiteral("BF_Edit Script"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  QToolButton *ok = NewToolButton(this, "SBOK", "OK", "BF_OK, go on and import the data");
  QToolButton *empty =
      NewToolButton(this, "SButEmptyMemo", "BF_Empty", "BF_empty the text data panel");
  QToolButton *help = NewToolButton(this, "SBHelp", "?", "BF_Help");
  for (QToolButton *b : {ok, empty, help}) tools->addWidget(b);
  tools->addStretch();
  layout->addLayout(tools);
  MmScript = new QPlainTextEdit(this);
  MmScript->setObjectName(QStringLiteral("MmScript"));
  // Long data lines stay on one line each and scroll sideways.
  MmScript->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  MmScript->setFont(fixed);
  // The prompt is ordinary content, so Text() returns it until it is replaced or emptied.
  MmScript->setPlainText(
      QStringLiteral("\n") +
      TranslatedCaption(QStringLiteral("BF_Please paste the ASC formatted data to this form.")));
  InstallEditorKeyCommands(MmScript);
  layout->addWidget(MmScript, 1);
  connect(ok, &QToolButton::clicked, this, &QDialog::accept);
  connect(empty, &QToolButton::clicked, MmScript, &QPlainTextEdit::clear);
  // The topic is read at the click, so a HelpContext set after construction still counts.
  connect(help, &QToolButton::clicked, this, [this] { ShowHelpTopic(HelpContext); });
  resize(560, 420);
  Translate();
}

QString TFrmMemoDialog::Text() const {
  return MmScript->toPlainText();
}

void TFrmMemoDialog::SetText(const QString &Value) {
  MmScript->setPlainText(Value);
}

// Resets CtrlQPressed whenever the window becomes active, so a value left from before does not
// carry over. The base class still gets the event.
bool TFrmMemoDialog::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate) CtrlQPressed = false;
  return TSmallDialog::event(e);
}
