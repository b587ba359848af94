#include "app/failure_text.h"

#include "app/windows_1252.h"

namespace mf {

std::string ShownMessage(std::string_view message) {
  std::string shown = IsWellFormedUtf8(message) ? std::string(message) : Windows1252ToUtf8(message);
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
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace mf
