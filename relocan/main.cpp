// The program relocan: replaces the installed program by its verified download after the program
// has ended, then starts it again.
#include "relocan/frmrelocan.h"

#include <QApplication>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Update Copier"));
  TForm1 form(QCoreApplication::arguments().mid(1), QCoreApplication::applicationDirPath());
  form.show();
  return QApplication::exec();
}
