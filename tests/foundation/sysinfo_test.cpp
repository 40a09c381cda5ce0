// Physical memory from the kernel's report and from reports of the same form.
#include "foundation/sysinfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The starting -1 cannot pass as a real reading, so the bounds prove that both outputs were
// written. The lower bound is 64 << 20 bytes, which is 64 MiB.
TEST(GetMemoryStatus, ThisMachine) {
  int64_t total = -1, available = -1;
  ASSERT_TRUE(GetMemoryStatus(total, available));
  EXPECT_GT(total, int64_t(64) << 20);
  EXPECT_GT(available, 0);
  EXPECT_LE(available, total);
}

struct ReportCase {
  const char *name;
  const char *report;
  bool ok;
  int64_t total;
  int64_t available;
};

// One file is truncated and rewritten for each case, so no report sees text of the one before.
// Values in kB come back as bytes: MemAvailable 1024 wins over MemFree 100 and gives 1024 * 1024.
TEST(GetMemoryStatus, Reports) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("meminfo"));
  for (const ReportCase &c :
       {ReportCase{"Available", "MemTotal:  2048 kB\nMemFree:  100 kB\nMemAvailable: 1024 kB\n",
                   true, 2048 * 1024, 1024 * 1024},
        {"OldKernel", "MemTotal: 4 kB\nMemFree: 3 kB\n", true, 4096, 3072},
        {"NoTotal", "MemFree: 3 kB\n", false, 0, 0},
        {"Garbage", "MemTotal: lots\nMemAvailable: 1 kB\n", false, 0, 0}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.report);
    f.close();
    int64_t total = -1, available = -1;
    EXPECT_EQ(GetMemoryStatus(total, available, path), c.ok) << c.name;
    EXPECT_EQ(total, c.total) << c.name;
    EXPECT_EQ(available, c.available) << c.name;
  }
  int64_t total = -1, available = -1;
  EXPECT_FALSE(GetMemoryStatus(total, available, dir.filePath(QStringLiteral("none"))));
  EXPECT_EQ(total, 0);
  EXPECT_EQ(available, 0);
}

}  // namespace
