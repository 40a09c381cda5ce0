#include "foundation/processors.h"

#include <sched.h>

#include <sys/sysinfo.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A whole number of the text, without blanks or line end around it; false for anything else.
bool WholeNumber(std::string_view Text, long long &Value) {
  while (!Text.empty() && (Text.back() == '\n' || Text.back() == ' ')) Text.remove_suffix(1);
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return error == std::errc() && end == Text.data() + Text.size();
}

int RoundedUp(long long Quota, long long Period) {
  if (Quota <= 0 || Period <= 0) return 0;
  return int(std::min<long long>((Quota + Period - 1) / Period, 1 << 20));
}

// The start of a small file, empty when it cannot be read. A thread's /proc file can vanish while
// it is read: a plain read then fails where a stream would throw.
std::string FileText(const std::string &Path) {
  std::string text;
  std::FILE *f = std::fopen(Path.c_str(), "r");
  if (!f) return text;
  char buffer[4096];
  const size_t size = std::fread(buffer, 1, sizeof buffer, f);
  std::fclose(f);
  return text.assign(buffer, size);
}

int AffinityCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return int(std::thread::hardware_concurrency());
}

// The folder of the process's group under Root and every folder above it up to Root.
std::vector<std::string> GroupFolders(const std::string &Root, std::string Group) {
  std::vector<std::string> folders;
  while (!Group.empty() && Group.back() == '/') Group.pop_back();
  for (;;) {
    folders.push_back(Root + Group);
    const size_t slash = Group.rfind('/');
    if (slash == std::string::npos || Group.empty()) break;
    Group.erase(slash);
  }
  return folders;
}

// The quotas of the groups the process belongs to: cgroup v2's unified line "0::/path" and the
// v1 line whose controllers include "cpu".
std::vector<int> GroupQuotas() {
  std::vector<int> quotas;
  std::ifstream lines("/proc/self/cgroup");
  for (std::string line; std::getline(lines, line);) {
    const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    const std::string controllers = line.substr(a + 1, b - a - 1), group = line.substr(b + 1);
    if (controllers.empty()) {
      for (const std::string &d : GroupFolders("/sys/fs/cgroup", group))
        quotas.push_back(CpuMaxProcessors(FileText(d + "/cpu.max")));
      continue;
    }
    const std::string list = "," + controllers + ",";
    if (list.find(",cpu,") == std::string::npos) continue;
    for (const char *root : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"})
      for (const std::string &d : GroupFolders(root, group))
        quotas.push_back(CfsQuotaProcessors(FileText(d + "/cpu.cfs_quota_us"),
                                            FileText(d + "/cpu.cfs_period_us")));
  }
  return quotas;
}

// /proc/loadavg: "0.50 0.40 0.30 3/221 12345", the fourth field running/all.
int MachineRunningThreads() {
  const std::string text = FileText("/proc/loadavg");
  const size_t slash = text.find('/');
  const size_t blank = slash == std::string::npos ? slash : text.rfind(' ', slash);
  long long running = 0;
  if (blank == std::string::npos ||
      !WholeNumber(std::string_view(text).substr(blank + 1, slash - blank - 1), running))
    return 0;
  return int(running);
}

constexpr std::chrono::milliseconds RunningCountServes{500};

// Every thread of every process, read from /proc: a few hundred small files on a desktop.
int RunningThreadsOn(const cpu_set_t &Mask) {
  namespace fs = std::filesystem;
  std::error_code error;
  int running = 0;
  for (fs::directory_iterator p("/proc", error), end; !error && p != end; p.increment(error)) {
    const std::string name = p->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code gone;
    for (fs::directory_iterator t(p->path() / "task", gone); !gone && t != end; t.increment(gone)) {
      char state = 0;
      int processor = -1;
      if (ThreadStateAndProcessor(FileText((t->path() / "stat").string()), state, processor) &&
          state == 'R' && processor >= 0 && processor < CPU_SETSIZE &&
          CPU_ISSET(processor, &Mask))
        ++running;
    }
  }
  return error ? 0 : running;
}

}  // namespace

bool ThreadStateAndProcessor(std::string_view StatLine, char &State, int &Processor) {
  const size_t close = StatLine.rfind(')');
  if (close == std::string_view::npos) return false;
  // After the name: the state (field 3), then fields 4 .. 52; the processor is field 39.
  std::string_view rest = StatLine.substr(close + 1);
  for (int field = 3; field <= 39; ++field) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const size_t blank = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, blank);
    if (word.empty()) return false;
    if (field == 3) {
      if (word.size() != 1) return false;
      State = word.front();
    } else if (field == 39) {
      long long value = 0;
      if (!WholeNumber(word, value)) return false;
      Processor = int(value);
    }
    rest.remove_prefix(blank);
  }
  return true;
}

int RunningThreadsOnOwnProcessors() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) != 0 || CPU_COUNT(&mask) >= get_nprocs())
    return MachineRunningThreads();
  // The walk over every thread of the machine takes milliseconds: its count serves for a while.
  static std::mutex lock;
  static cpu_set_t lastMask;
  static std::chrono::steady_clock::time_point lastTime;
  static int lastCount = -1;
  const std::lock_guard guard(lock);
  const auto now = std::chrono::steady_clock::now();
  if (lastCount < 0 || !CPU_EQUAL(&mask, &lastMask) || now - lastTime > RunningCountServes) {
    lastCount = RunningThreadsOn(mask);
    lastMask = mask;
    lastTime = now;
  }
  return lastCount;
}

int CpuMaxProcessors(std::string_view CpuMax) {
  const size_t blank = CpuMax.find(' ');
  if (blank == std::string_view::npos) return 0;
  long long quota = 0, period = 0;
  if (!WholeNumber(CpuMax.substr(0, blank), quota) || !WholeNumber(CpuMax.substr(blank + 1), period))
    return 0;  // "max": no limit
  return RoundedUp(quota, period);
}

int CfsQuotaProcessors(std::string_view Quota, std::string_view Period) {
  long long quota = 0, period = 0;
  if (!WholeNumber(Quota, quota) || !WholeNumber(Period, period)) return 0;
  return RoundedUp(quota, period);
}

int ProcessorLimit(int Affinity, const std::vector<int> &Quotas) {
  int n = std::max(Affinity, 1);
  for (int q : Quotas)
    if (q > 0) n = std::min(n, q);
  return n;
}

int UsableProcessorCount() {
  // A group's quota is set when the process starts; its affinity may change at any time.
  static const std::vector<int> quotas = GroupQuotas();
  return ProcessorLimit(AffinityCount(), quotas);
}
