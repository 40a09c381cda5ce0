// The machine's physical memory.
#pragma once

#include <QString>

#include <cstdint>

// Total and available physical memory in bytes, read from the kernel's memory report (the
// parameter names another file of its form, for tests). Both are 0 and the result false when the
// report cannot be read or lacks the figures.
bool GetMemoryStatus(int64_t &TotalMem, int64_t &AvailableMem,
                     const QString &MemInfoFile = QStringLiteral("/proc/meminfo"));
