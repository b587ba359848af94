// The texts of the error dialog.
#pragma once

#include <string>
#include <string_view>

namespace mf {

// The message as shown: converted from the system's 8-bit code page (from
// windows-1252 where the system has none) when it is not well-formed UTF-8,
// then ended with a full stop unless it is empty or
// already ends with one.
std::string ShownMessage(std::string_view message);

// The four lines of the dialog: the shown message, an empty line, and the
// two sentences on the buttons, separated by CR LF.
std::string ErrorDialogText(std::string_view shown_message);

// The file name of an executable without its folder and its extension:
// "C:\bin\my.tool.exe" gives "my.tool".
std::string TitleFromExecutableName(std::string_view path);

}  // namespace mf
