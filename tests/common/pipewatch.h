// A pipe that stands where an HTML text names a picture or a style sheet, for the tests that show
// such text: it notes whether anyone opened it for reading. Its write end is opened at once for
// such a reader, who then reads an end of file: a view that opens the pipe fails its test instead
// of hanging it (and the program's window, as it would for as long as no one writes).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TPipeWatch {
 public:
  explicit TPipeWatch(const QString &Path) : FPath(QFile::encodeName(Path)) {
    FMade = mkfifo(FPath.constData(), 0600) == 0;
    FThread = std::jthread([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        if (const int fd = open(FPath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
          FOpened = true;
          close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  bool Made() const { return FMade; }
  bool Opened() const { return FOpened; }
  QString Path() const { return QFile::decodeName(FPath); }

 private:
  QByteArray FPath;
  bool FMade = false;
  std::atomic<bool> FOpened{false};
  std::jthread FThread;  // last: it stops before the rest goes
};
