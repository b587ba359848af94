#include "app/windows/task_dialog.h"

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <string>

#include "base/platform/wide_win32.h"

namespace mf {
namespace {

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Found at run time: only version 6 of the common controls, which the
// manifest asks for, has it.
TaskDialogIndirectFunction FindTaskDialog() {
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  if (controls == nullptr) controls = LoadLibraryW(L"comctl32.dll");
  if (controls == nullptr) return nullptr;
  return reinterpret_cast<TaskDialogIndirectFunction>(
      reinterpret_cast<void*>(GetProcAddress(controls, "TaskDialogIndirect")));
}

}  // namespace

std::optional<bool> ShowTaskDialog(const std::string& text, const std::string& title,
                                   void* owner_window) {
  static const TaskDialogIndirectFunction task_dialog = FindTaskDialog();
  if (task_dialog == nullptr) return std::nullopt;

  const std::wstring wide_text = platform::ToWideShown(text);
  const std::wstring wide_title = platform::ToWideShown(title);
  const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"&OK"}, {IDCANCEL, L"Cancel"}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = static_cast<HWND>(owner_window);
  // Escape and the close box give IDCANCEL; the buttons stand side by side.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = wide_title.c_str();
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszContent = wide_text.c_str();
  config.cButtons = 2;
  config.pButtons = buttons;
  config.nDefaultButton = IDOK;
  int chosen = IDCANCEL;
  if (FAILED(task_dialog(&config, &chosen, nullptr, nullptr))) return std::nullopt;
  return chosen == IDOK;
}

}  // namespace mf
