#include "base/platform/file.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/platform/wide_win32.h"

namespace mf::platform {
namespace {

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

// A name of at most 15 characters for a file of our own, new at each call
// within the process and unlikely to be another process's.
std::wstring ShortTemporaryName() {
  static std::atomic<unsigned> counter{0};
  const unsigned serial =
      (counter.fetch_add(1) * 0x9E3779B9u) ^ GetTickCount() ^ (GetCurrentProcessId() << 16);
  wchar_t name[16];
  std::swprintf(name, std::size(name), L"~mf%08X.tmp", serial);
  return name;
}

bool SetDeletePending(HANDLE handle, bool pending) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = pending ? TRUE : FALSE;
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

// Renames the file of an open handle, which needs DELETE access; a file of
// that name is not replaced.
bool RenameOpenFile(HANDLE handle, const std::wstring& name) {
  const std::size_t name_bytes = name.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name_bytes);
  std::memcpy(rename->FileName, name.data(), name_bytes);
  return SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size())) != 0;
}

std::intptr_t Stored(HANDLE handle) {
  return reinterpret_cast<std::intptr_t>(handle);
}

HANDLE Native(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

const OsError kNameTaken = ERROR_FILE_EXISTS;

struct File::Opener {
  // The share mode lets others read only, so a file held by another writer
  // fails with a sharing violation before anything happens to it. A folder
  // fails as access denied, since no backup semantics are asked for.
  static OsError Open(const std::string& name, DWORD access, DWORD disposition, File& out) {
    std::wstring wide;
    if (const int error = SystemName(name, wide)) return error;
    HANDLE handle = CreateFileW(wide.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return static_cast<OsError>(GetLastError());
    File file;
    file.handle_ = Stored(handle);
    if (!AcceptedKind(handle)) return ERROR_ACCESS_DENIED;
    out = std::move(file);
    return 0;
  }

  static void Take(HANDLE handle, File& out) {
    out = File();
    out.handle_ = Stored(handle);
  }
};

OsError File::OpenForReading(const std::string& name, File& out) {
  return Opener::Open(name, GENERIC_READ, OPEN_EXISTING, out);
}

// CREATE_ALWAYS truncates within the open, so a file that cannot be taken
// keeps its content.
OsError File::CreateForWriting(const std::string& name, File& out) {
  return Opener::Open(name, GENERIC_WRITE, CREATE_ALWAYS, out);
}

OsError File::CreateNew(const std::string& name, File& out) {
  return Opener::Open(name, GENERIC_WRITE, CREATE_NEW, out);
}

// Windows has no file without a name: the nearest is a file under a
// short name of its own that the system deletes when its last handle is
// closed, the program's death included. The disposition is set at once
// after the creation; a system that refuses it gets no such file.
OsError File::CreateUnnamed(const std::string& folder, File& out) {
  std::wstring wide_folder;
  if (!ToWide(folder, wide_folder)) return ERROR_INVALID_NAME;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name;
    if (const int error = OwnFileName(wide_folder + ShortTemporaryName(), name)) return error;
    HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      return static_cast<OsError>(error);
    }
    if (!SetDeletePending(handle, true)) {
      const DWORD error = GetLastError();
      CloseHandle(handle);
      DeleteFileW(name.c_str());
      return static_cast<OsError>(error);
    }
    Opener::Take(handle, out);
    return 0;
  }
  return ERROR_FILE_EXISTS;
}

// Renames the open file while it is still marked for deletion, so that a
// death meanwhile leaves nothing, then clears the mark; a system that
// renames no file so marked gets the mark cleared first. On failure the
// file stays one that vanishes when closed.
OsError File::LinkAs(const std::string& name) {
  if (handle_ == kNoHandle) return ERROR_INVALID_HANDLE;
  std::wstring wide;
  if (const int error = OwnFileName(name, wide)) return error;
  HANDLE handle = Native(handle_);
  if (!RenameOpenFile(handle, wide)) {
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) return kNameTaken;
    if (!SetDeletePending(handle, false)) return static_cast<OsError>(GetLastError());
    if (!RenameOpenFile(handle, wide)) {
      const DWORD second = GetLastError();
      SetDeletePending(handle, true);
      return second == ERROR_ALREADY_EXISTS ? kNameTaken : static_cast<OsError>(second);
    }
    return 0;
  }
  return SetDeletePending(handle, false) ? 0 : static_cast<OsError>(GetLastError());
}

IoResult File::Read(void* data, std::size_t size) {
  if (handle_ == kNoHandle) return {0, ERROR_INVALID_HANDLE};
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min(size, kMaxTransfer));
  if (!ReadFile(Native(handle_), data, wanted, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return {0, 0};
    return {0, static_cast<OsError>(error)};
  }
  return {got, 0};
}

IoResult File::WriteDirect(const void* data, std::size_t size) {
  if (handle_ == kNoHandle) return {0, ERROR_INVALID_HANDLE};
  IoResult result;
  const char* bytes = static_cast<const char*>(data);
  while (result.bytes < size) {
    DWORD put = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(size - result.bytes, kMaxTransfer));
    if (!WriteFile(Native(handle_), bytes + result.bytes, wanted, &put, nullptr)) {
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
  if (handle_ == kNoHandle) return ERROR_INVALID_HANDLE;
  return FlushFileBuffers(Native(handle_)) ? 0 : static_cast<OsError>(GetLastError());
}

OsError File::Close() {
  if (handle_ == kNoHandle) return 0;
  HANDLE handle = Native(std::exchange(handle_, kNoHandle));
  // The handle is released even when CloseHandle reports an error; never retry.
  return CloseHandle(handle) ? 0 : static_cast<OsError>(GetLastError());
}

}  // namespace mf::platform
