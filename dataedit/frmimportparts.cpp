// Small parts the import windows share.
#include "dataedit/frmimportparts.h"

#include "controls/translator.h"
#include "shell/frmvarelo.h"

#include <QToolButton>

// Provides the import windows with a text-only tool button, owned by its parent widget, and with a
// translated dialog for choosing a text file.
QToolButton *ImportTextButton(QWidget *Owner, const char *Name, const char *Text, bool Enabled) {
  auto *b = new QToolButton(Owner);
  b->setObjectName(QLatin1String(Name));
  b->setText(QLatin1String(Text));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setEnabled(Enabled);
  return b;
}

QString ChooseTextFile() {
  // Without a main window the result is empty, just as after a cancel.
  if (!FrmVarelo) return {};
  const auto tr = [](const char *key) {
    // Without a translator the key itself is shown.
    return Translator ? Translator->Translate(QLatin1String(key)) : QLatin1String(key);
  };
  return FrmVarelo->ChooseAnyFile(
      tr("Load Text File"),
      tr("Text Files") + QStringLiteral(" (*.txt);;") + tr("All Files") + QStringLiteral(" (*)"));
}
