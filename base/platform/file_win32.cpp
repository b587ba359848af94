#include "base/platform/file.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "base/platform/wide_win32.h"

namespace mf::platform {
namespace {

WriteHook& CurrentWriteHook() {
  static WriteHook hook;
  return hook;
}

// The largest transfer handed to one ReadFile or WriteFile call.
constexpr std::size_t kMaxTransfer = 1u << 30;

// Regular files and devices are opened; a pipe could keep a read or write
// waiting for a peer that never comes, and a console (CON) for a typist.
bool AcceptedKind(HANDLE handle) {
  const DWORD type = GetFileType(handle);
  DWORD mode = 0;
  if (type == FILE_TYPE_CHAR) return !GetConsoleMode(handle, &mode);
  return type == FILE_TYPE_DISK;
}

}  // namespace

// The share mode lets others read only, so a file held by another writer
// fails with a sharing violation before anything happens to it. A folder
// fails as access denied, since no backup semantics are asked for.
OsError File::Open(const std::string& name, unsigned long access, unsigned long disposition,
                   File& out) {
  std::wstring wide;
  if (const int error = SystemName(name, wide)) return error;
  HANDLE handle = CreateFileW(wide.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<OsError>(GetLastError());
  File file;
  file.handle_ = handle;
  if (!AcceptedKind(handle)) return ERROR_ACCESS_DENIED;
  out = std::move(file);
  return 0;
}

File::~File() {
  Close();
}

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

OsError File::OpenForReading(const std::string& name, File& out) {
  return Open(name, GENERIC_READ, OPEN_EXISTING, out);
}

// CREATE_ALWAYS truncates within the open, so a file that cannot be taken
// keeps its content.
OsError File::CreateForWriting(const std::string& name, File& out) {
  return Open(name, GENERIC_WRITE, CREATE_ALWAYS, out);
}

OsError File::CreateNew(const std::string& name, File& out) {
  return Open(name, GENERIC_WRITE, CREATE_NEW, out);
}

// A file without a name exists on no Windows file system.
OsError File::CreateUnnamed(const std::string&, File&) {
  return ERROR_NOT_SUPPORTED;
}

OsError File::LinkAs(const std::string&) {
  return handle_ == nullptr ? ERROR_INVALID_HANDLE : ERROR_NOT_SUPPORTED;
}

bool File::IsOpen() const noexcept {
  return handle_ != nullptr;
}

IoResult File::Read(void* data, std::size_t size) {
  if (handle_ == nullptr) return {0, ERROR_INVALID_HANDLE};
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min(size, kMaxTransfer));
  if (!ReadFile(static_cast<HANDLE>(handle_), data, wanted, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return {0, 0};
    return {0, static_cast<OsError>(error)};
  }
  return {got, 0};
}

IoResult File::Write(const void* data, std::size_t size) {
  WriteHook& hook = CurrentWriteHook();
  return hook ? hook(*this, data, size) : WriteDirect(data, size);
}

IoResult File::WriteDirect(const void* data, std::size_t size) {
  if (handle_ == nullptr) return {0, ERROR_INVALID_HANDLE};
  IoResult result;
  const char* bytes = static_cast<const char*>(data);
  while (result.bytes < size) {
    DWORD put = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(size - result.bytes, kMaxTransfer));
    if (!WriteFile(static_cast<HANDLE>(handle_), bytes + result.bytes, wanted, &put, nullptr)) {
      result.error = static_cast<OsError>(GetLastError());
      break;
    }
    if (put == 0) {
      result.error = ERROR_WRITE_FAULT;
      break;
    }
    result.bytes += put;
  }
  return result;
}

OsError File::Sync() {
  if (handle_ == nullptr) return ERROR_INVALID_HANDLE;
  return FlushFileBuffers(static_cast<HANDLE>(handle_)) ? 0 : static_cast<OsError>(GetLastError());
}

OsError File::Close() {
  if (handle_ == nullptr) return 0;
  HANDLE handle = static_cast<HANDLE>(std::exchange(handle_, nullptr));
  // The handle is released even when CloseHandle reports an error; never retry.
  return CloseHandle(handle) ? 0 : static_cast<OsError>(GetLastError());
}

void SetWriteHook(WriteHook hook) {
  CurrentWriteHook() = std::move(hook);
}

}  // namespace mf::platform
