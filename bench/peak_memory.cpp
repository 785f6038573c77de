// Loaded with LD_PRELOAD, appends the process's peak resident memory (VmHWM, in kB) to the file
// that KESTRUNE_PEAK_MEMORY names, when the process ends. It takes itself and that variable out
// of the environment at once, so the processes the program starts neither load it nor report.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char report_path[4096];

__attribute__((constructor)) void start() {
  const char* path = std::getenv("KESTRUNE_PEAK_MEMORY");
  if (path != nullptr && std::strlen(path) < sizeof report_path) std::strcpy(report_path, path);
  unsetenv("KESTRUNE_PEAK_MEMORY");
  unsetenv("LD_PRELOAD");
}

__attribute__((destructor)) void report() {
  if (report_path[0] == '\0') return;
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return;
  char line[256];
  long hwm = -1;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::strncmp(line, "VmHWM:", 6) == 0) hwm = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  if (std::FILE* out = std::fopen(report_path, "a")) {
    std::fprintf(out, "%ld\n", hwm);
    std::fclose(out);
  }
}

}  // namespace
