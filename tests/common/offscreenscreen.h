// An offscreen screen of a given size for the programs that lay windows out as on a real screen:
// QT_QPA_PLATFORM set to offscreen with a screen configuration written into Dir. A platform
// other than offscreen is left as it is.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

inline void UseOffscreenScreen(const QTemporaryDir &Dir, int Width, int Height) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!Dir.isValid() || !(platform.isEmpty() || platform == "offscreen")) return;
  QFile config(Dir.filePath(QStringLiteral("screen.json")));
  if (!config.open(QIODevice::WriteOnly)) return;
  config.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" +
               QByteArray::number(Width) + R"(, "height": )" + QByteArray::number(Height) +
               R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
}
