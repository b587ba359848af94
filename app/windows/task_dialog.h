// The error dialog through the system's task dialog, on Windows. This header
// stays apart from app/message_box.h, whose MessageBox <windows.h> renames.
#pragma once

#include <optional>
#include <string>

namespace mf {

// Shows text under title with the error icon and the buttons "&OK" (the
// default) and "Cancel"; Escape and the close box answer Cancel. Nothing
// when the system offers no task dialog (common controls before version 6);
// else true for OK.
std::optional<bool> ShowTaskDialog(const std::string& text, const std::string& title,
                                   void* owner_window);

}  // namespace mf
