// Reads a top-level window of another program as Windows shows it, for the
// suite that drives the program through the X server under Wine:
//
//   window_probe client TITLE   "client: X Y", the client area's top-left on the screen
//   window_probe texts TITLE    "text: LINE" for each line of each control's text
//   window_probe frame TITLE    "frame: L T R B" the window's rectangle, frame
//                               included, "work: L T R B" the screen's work
//                               area, "dpi: N", all in physical pixels
//   window_probe endsession TITLE  sends the window Windows' end of session
//                               (WM_QUERYENDSESSION, then WM_ENDSESSION) as
//                               Restart Manager does, "answer: N" the first's
//
// Output is UTF-8; the status is 1 when no visible window has that title.
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/platform/wide_win32.h"

namespace {

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

struct Search {
  const wchar_t* title;
  HWND found;
};

// The title as the system holds it, without a message to the window: a
// busy window of any program would hold the search up.
std::wstring Title(HWND window) {
  wchar_t title[256] = {};
  return {title, static_cast<std::size_t>(InternalGetWindowText(window, title, 256))};
}

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(window) || Title(window) != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK PrintText(HWND control, LPARAM /*data*/) {
  std::string text = mf::platform::FromWide(WindowText(control));
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) std::printf("text: %s\n", line.c_str());
    start = end + 1;
  }
  return TRUE;
}

void PrintRect(const char* what, const RECT& rect) {
  std::printf("%s: %ld %ld %ld %ld\n", what, rect.left, rect.top, rect.right, rect.bottom);
}

void PrintFrame(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  PrintRect("frame", frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  PrintRect("work", monitor.rcWork);
  std::printf("dpi: %u\n", GetDpiForWindow(window));
}

void EndSession(HWND window) {
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 5000,
                          &answer) == 0) {
    std::puts("answer: none in 5 s");
    return;
  }
  std::printf("answer: %llu\n", static_cast<unsigned long long>(answer));
  std::fflush(stdout);
  SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 5000, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  if (argc != 3) {
    std::fputs("usage: window_probe client|texts|frame|endsession TITLE\n", stderr);
    return 2;
  }
  const std::wstring command = argv[1];
  Search search{argv[2], nullptr};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return 1;
  if (command == L"client") {
    POINT origin{0, 0};
    ClientToScreen(search.found, &origin);
    std::printf("client: %ld %ld\n", origin.x, origin.y);
  } else if (command == L"frame") {
    PrintFrame(search.found);
  } else if (command == L"endsession") {
    EndSession(search.found);
  } else {
    EnumChildWindows(search.found, PrintText, 0);
  }
  return 0;
}
