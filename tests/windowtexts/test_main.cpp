// Test program of the window texts: the windows on an offscreen screen of 1600 x 1000, the size
// of the screen the texts were found cut on.
#include "tests/common/testmain.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv) {
  QTemporaryDir dir;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (dir.isValid() && (platform.isEmpty() || platform == "offscreen")) {
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (config.open(QIODevice::WriteOnly)) {
      config.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1600,)"
                   R"( "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
      config.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    }
  }
  return RunTests<QApplication>(argc, argv);
}
