// The frame of the plot windows.
#include "exploration/frmwindowframe.h"

#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"

#include <QToolButton>

// Ties the button to attaching or freeing the window; it is checked before connecting, so this
// setup itself attaches nothing.
void InstallPlotWindowFrame(QWidget *Form, QToolButton *MDIButton) {
  MDIButton->setCheckable(true);
  MDIButton->setChecked(true);
  QObject::connect(MDIButton, &QToolButton::toggled, Form,
                   [Form](bool on) { AttachFormToDesktop(Form, on); });
  CloseOnEscapeKey(Form);
}
