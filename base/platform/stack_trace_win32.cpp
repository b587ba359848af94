#include "base/platform/stack_trace.h"

#include <windows.h>

#include <cstdio>

namespace mf::platform {
namespace {

void WriteLine(HANDLE out, const char* text, int size) {
  if (size <= 0) return;
  DWORD written = 0;
  WriteFile(out, text, static_cast<DWORD>(size), &written, nullptr);
}

}  // namespace

// Each frame as its module and the offset in it (module+0x1234), which a
// symbol tool such as addr2line turns into a function and a line.
void WriteStackTrace() noexcept {
  HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;  // no console, nowhere to write
  void* frames[64];
  const USHORT count = RtlCaptureStackBackTrace(0, 64, frames, nullptr);
  for (USHORT i = 0; i < count; ++i) {
    char module_path[MAX_PATH] = "?";
    HMODULE module = nullptr;
    if (GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCSTR>(frames[i]), &module)) {
      GetModuleFileNameA(module, module_path, MAX_PATH);
    }
    const char* base_name = module_path;
    for (const char* c = module_path; *c != '\0'; ++c) {
      if (*c == '\\' || *c == '/') base_name = c + 1;
    }
    const auto offset =
        reinterpret_cast<ULONG_PTR>(frames[i]) - reinterpret_cast<ULONG_PTR>(module);
    char line[MAX_PATH + 64];
    WriteLine(out, line,
              std::snprintf(line, sizeof line, "%s+0x%llx\n", base_name,
                            static_cast<unsigned long long>(offset)));
  }
}

}  // namespace mf::platform
