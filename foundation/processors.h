// How many processors the process may use: a pool sized to the whole machine on a shared or
// limited one (taskset, a container's CPU limit, a batch allocation) only makes its threads wait.
#pragma once

#include <string_view>
#include <vector>

// The processors of the process's affinity mask, fewer where a CPU quota of its control group
// (or of a group above it) allows less; at least 1. The affinity is read anew on each call (it
// may change while the program runs), the quotas once.
int UsableProcessorCount();

// The processors a cgroup v2 "cpu.max" text allows ("150000 100000": 2, rounded up), or 0 where
// it sets no limit ("max 100000") or cannot be read.
int CpuMaxProcessors(std::string_view CpuMax);
// The same for the cgroup v1 pair cpu.cfs_quota_us and cpu.cfs_period_us (a quota of -1: none).
int CfsQuotaProcessors(std::string_view Quota, std::string_view Period);
// Affinity limited by the smallest of the quotas that set one (0: none); at least 1.
int ProcessorLimit(int Affinity, const std::vector<int> &Quotas);

// The threads of the machine that are running or ready to run now, the caller's included, as the
// kernel counts them (/proc/loadavg); where the affinity mask leaves out some of the machine's
// processors, only those last seen on one of the mask's, so that a busy neighbour on other
// processors does not count (that count is taken anew at most twice a second). 0 when it cannot
// be read.
int RunningThreadsOnOwnProcessors();
// A thread's state letter and the processor it last ran on, from its /proc/<pid>/task/<tid>/stat
// line (the command name in parentheses may hold blanks and parentheses); false when the line
// has no such fields.
bool ThreadStateAndProcessor(std::string_view StatLine, char &State, int &Processor);
