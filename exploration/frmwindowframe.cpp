// The common frame of the exploration windows.
#include "exploration/frmwindowframe.h"

#include "shell/commdata.h"
#include "shell/frmvarelo.h"

#include <QMdiSubWindow>
#include <QShortcut>
#include <QToolButton>

void InstallWindowFrame(QWidget *Form, QToolButton *MDIButton) {
  MDIButton->setCheckable(true);
  MDIButton->setChecked(true);
  QObject::connect(MDIButton, &QToolButton::toggled, Form,
                   [Form](bool on) { AttachFormToDesktop(Form, on); });
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), Form);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(escape, &QShortcut::activated, Form, [Form] {
    if (CloseOnEscape && !CalculationRunning) CloseFormFrame(Form);
  });
}

void CloseFormFrame(QWidget *Form) {
  if (auto *frame = qobject_cast<QMdiSubWindow *>(Form->parentWidget()))
    frame->close();
  else
    Form->close();
}
