/*
 * Builds the dialog's strings; ShownMessage has to run first, as ErrorDialogText takes its result.
 */
#include "app/failure_text.h"

#include "app/windows_1252.h"
#include "base/platform/code_page.h"

namespace mf {

std::string ShownMessage(std::string_view message) {
  std::string shown;
  if (IsWellFormedUtf8(message)) {
    shown = message;
  } else if (!platform::SystemCodePageToUtf8(message, shown)) {
    shown = Windows1252ToUtf8(message);  // no 8-bit code page of the system
  }
  // Looking at the last byte is enough, since no multi-byte UTF-8 character contains the byte of a
  // full stop. "Disk full" becomes "Disk full.", and "Failed!" becomes "Failed!.".
  if (!shown.empty() && shown.back() != '.') shown += '.';
  return shown;
}

std::string ErrorDialogText(std::string_view shown_message) {
  std::string text(shown_message);
  text += "\r\n\r\nPress OK to ignore and risk data corruption.\r\n";
  text += "Press Cancel to kill the program.";
  return text;
}

std::string TitleFromExecutableName(std::string_view path) {
  const std::size_t folder_end = path.find_last_of("\\/:");
  std::string_view name = folder_end == std::string_view::npos ? path : path.substr(folder_end + 1);
  // Searched in the name alone, so a dot in a folder does not count: "/opt/app.d/tool" gives
  // "tool".
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace mf
