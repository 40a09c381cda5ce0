// The program's icon from the built-in resources.
#include "shell/programicon.h"

QIcon ProgramIcon() {
  return QIcon(QStringLiteral(":/varelo/varelo.png"));
}
