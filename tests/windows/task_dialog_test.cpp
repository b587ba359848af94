// The error dialog through the system's task dialog, driven as a user would:
// from another thread, through the dialog's window.
#include "app/windows/task_dialog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mf {
namespace {

struct DialogSeen {
  bool found = false;
  std::vector<std::wstring> texts;  // of the dialog's child windows
};

BOOL CALLBACK AddText(HWND child, LPARAM texts) {
  wchar_t text[256];
  if (GetWindowTextW(child, text, 256) > 0) {
    reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
  }
  return TRUE;
}

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
  for (const std::wstring& t : texts) {
    if (t.find(text) != std::wstring::npos) return true;
  }
  return false;
}

// Waits for the dialog titled "monformulaire", records it and acts on it.
std::optional<bool> AnswerDialog(UINT message, WPARAM wparam, DialogSeen& seen) {
  std::thread user([&] {
    HWND dialog = nullptr;
    for (int i = 0; i < 400 && dialog == nullptr; ++i) {
      Sleep(25);
      dialog = FindWindowW(nullptr, L"monformulaire");
    }
    if (dialog == nullptr) return;
    seen.found = true;
    Sleep(100);  // its controls are up
    EnumChildWindows(dialog, AddText, reinterpret_cast<LPARAM>(&seen.texts));
    PostMessageW(dialog, message, wparam, 0);
  });
  std::optional<bool> answer =
      ShowTaskDialog("Access denied.\r\n\r\nPress OK to ignore.", "monformulaire", nullptr);
  user.join();
  return answer;
}

TEST(Win32TaskDialog, ShowsTheTextAndTheButtonsAndAnswersByThem) {
  const struct {
    const char* action;
    UINT message;
    WPARAM wparam;
    bool ok;
  } cases[] = {
      {"OK", WM_COMMAND, IDOK, true},
      {"Cancel", WM_COMMAND, IDCANCEL, false},
      {"the close box", WM_CLOSE, 0, false},
  };
  for (const auto& c : cases) {
    DialogSeen seen;
    const std::optional<bool> answer = AnswerDialog(c.message, c.wparam, seen);
    ASSERT_TRUE(answer.has_value()) << "no task dialog on this system";
    ASSERT_TRUE(seen.found) << c.action;
    EXPECT_EQ(*answer, c.ok) << c.action;
    EXPECT_TRUE(Contains(seen.texts, L"&OK")) << c.action;
    EXPECT_TRUE(Contains(seen.texts, L"Cancel")) << c.action;
    EXPECT_TRUE(Contains(seen.texts, L"Access denied.")) << c.action;
  }
}

}  // namespace
}  // namespace mf
