// Physical memory from /proc/meminfo.
#include "foundation/sysinfo.h"

#include <QFile>

#include <optional>

namespace {

// The figure of a line such as "MemTotal:  16303032 kB", in bytes.
std::optional<int64_t> Figure(const QByteArray &report, const QByteArray &name) {
  for (const QByteArray &line : report.split('\n')) {
    // The colon belongs to the test, so a longer name that merely begins with this one does not
    // match.
    if (!line.startsWith(name + ':')) continue;
    // Folds the padding to single blanks: "  16303032 kB" splits into "16303032" and "kB", which
    // gives 16694304768 bytes.
    const QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
    bool ok = false;
    const int64_t value = parts.value(0).toLongLong(&ok);
    if (!ok || value < 0) return std::nullopt;
    return parts.value(1) == "kB" ? value * 1024 : value;
  }
  return std::nullopt;
}

}  // namespace

bool GetMemoryStatus(int64_t &TotalMem, int64_t &AvailableMem, const QString &MemInfoFile) {
  // Cleared first, so that each early return below leaves both figures at 0.
  TotalMem = AvailableMem = 0;
  QFile f(MemInfoFile);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray report = f.readAll();
  const auto total = Figure(report, "MemTotal");
  auto available = Figure(report, "MemAvailable");
  // MemFree leaves out memory the kernel could reclaim from caches, so it is only the second
  // choice.
  if (!available) available = Figure(report, "MemFree");
  if (!total || !available) return false;
  TotalMem = *total;
  AvailableMem = *available;
  return true;
}
