// Turns the program into one that a test drives. The tick counter reads
// 1000, 2000, 3000, ... so that every fill is known in advance. Standard
// input is read at start as a script, one step a line, run once the event
// loop runs:
//   click <caption>   a left click on the main window's button of that caption
//   copy <from> <to>  copies a file of the working directory
//   delete <name>     deletes one
//   answer OK|Cancel  how the next error dialog is answered (in script order)
// Standard output gets "done: <step>" after each step, and for each error
// dialog "dialog: <title>", its texts and "answer: <answer>", with CR and LF
// written as \r and \n. On Windows the dialog is the system's task dialog,
// read and answered through its window from another thread as a user would
// (its texts are those of its child windows, as Wine builds it); elsewhere
// the installed message box stands for it.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "app/failure_text.h"
#include "app/unit1.h"
#include "base/platform/process.h"
#include "grid/random_source.h"
#ifdef _WIN32
#include <windows.h>

#include <thread>

#include "base/platform/wide_win32.h"
#else
#include "app/message_box.h"
#endif

namespace {

std::mutex output_mutex;
std::deque<std::string> answers;  // guarded by output_mutex
std::vector<std::string> steps;

void Say(const std::string& line) {
  std::string shown;
  for (char c : line) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  std::cout << shown << std::endl;
}

std::string NextAnswer() {
  if (answers.empty()) return "none (Cancel)";
  std::string answer = answers.front();
  answers.pop_front();
  return answer;
}

#ifdef _WIN32
BOOL CALLBACK AddText(HWND child, LPARAM texts) {
  const int length = GetWindowTextLengthW(child);
  if (length > 0) {
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), length + 1)));
    reinterpret_cast<std::vector<std::string>*>(texts)->push_back(mf::platform::FromWide(text));
  }
  return TRUE;
}

// The user: answers each dialog of this process titled as the program.
void AnswerDialogs() {
  const std::string title = mf::TitleFromExecutableName(mf::platform::ExecutablePath());
  std::wstring wide_title;
  mf::platform::ToWide(title, wide_title);
  for (;;) {
    HWND dialog = FindWindowW(L"#32770", wide_title.c_str());
    DWORD process = 0;
    if (dialog != nullptr) GetWindowThreadProcessId(dialog, &process);
    if (dialog == nullptr || process != GetCurrentProcessId() || !IsWindowVisible(dialog)) {
      Sleep(20);
      continue;
    }
    Sleep(200);  // its controls are up
    std::vector<std::string> texts;
    EnumChildWindows(dialog, AddText, reinterpret_cast<LPARAM>(&texts));
    {
      const std::lock_guard lock(output_mutex);
      const std::string answer = NextAnswer();
      Say("dialog: " + title);
      for (const std::string& text : texts) Say("control: " + text);
      Say("answer: " + answer);
      PostMessageW(dialog, WM_COMMAND, answer == "OK" ? IDOK : IDCANCEL, 0);
    }
    while (IsWindow(dialog)) Sleep(20);
  }
}
#endif

void RunSteps() {
  if (mf::FormMonFormulaire == nullptr || !mf::FormMonFormulaire->isVisible()) {
    QTimer::singleShot(20, &RunSteps);
    return;
  }
  for (const std::string& step : steps) {
    const QString line = QString::fromStdString(step);
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    bool done = true;
    if (verb == QLatin1String("click")) {
      QPushButton* button = nullptr;
      for (QPushButton* b : mf::FormMonFormulaire->findChildren<QPushButton*>()) {
        if (b->text() == rest) button = b;
      }
      done = button != nullptr;
      if (button) QTest::mouseClick(button, Qt::LeftButton);
    } else if (verb == QLatin1String("copy")) {
      QFile::remove(rest.section(QLatin1Char(' '), 1));
      done = QFile::copy(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1));
    } else if (verb == QLatin1String("delete")) {
      done = QFile::remove(rest);
    } else {
      done = false;
    }
    const std::lock_guard lock(output_mutex);
    Say((done ? "done: " : "failed: ") + step);
    // Fermer ends the event loop: nothing after it runs.
    if (mf::FormMonFormulaire == nullptr || !mf::FormMonFormulaire->isVisible()) return;
  }
}

void ReadScript() {
  mf::platform::UseBinaryStandardStreams();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("answer ", 0) == 0) {
      answers.push_back(line.substr(7));
    } else if (!line.empty()) {
      steps.push_back(line);
    }
  }
#ifdef _WIN32
  std::thread(&AnswerDialogs).detach();
#else
  mf::SetMessageBox([](const std::string& text, const std::string& title) {
    const std::lock_guard lock(output_mutex);
    const std::string answer = NextAnswer();
    Say("dialog: " + title);
    Say("text: " + text);
    Say("answer: " + answer);
    return answer == "OK" ? mf::MessageBoxAnswer::kOk : mf::MessageBoxAnswer::kCancel;
  });
#endif
  QMetaObject::invokeMethod(QCoreApplication::instance(), &RunSteps, Qt::QueuedConnection);
}
// cppcheck-suppress unknownMacro ; Qt's, which cppcheck's Qt library lacks
Q_COREAPP_STARTUP_FUNCTION(ReadScript)

const bool fixed_tick = [] {
  mf::ProgramRandom() = mf::TRandomSource([tick = std::uint32_t{0}]() mutable {
    tick += 1000;
    return tick;
  });
  return true;
}();

}  // namespace
