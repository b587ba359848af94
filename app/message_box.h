// The modal message box of the failure reporting. It can be replaced, so that
// a test scripts the user's answer.
#pragma once

#include <functional>
#include <string>

namespace mf {

enum class MessageBoxAnswer { kOk, kCancel };

// Shows text under title with the error icon and the buttons OK and Cancel;
// returns the button chosen.
using MessageBoxFunction =
    std::function<MessageBoxAnswer(const std::string& text, const std::string& title)>;

// The installed box, else on Windows the system's task dialog where the
// system offers it, else the toolkit's dialog.
MessageBoxAnswer MessageBox(const std::string& text, const std::string& title);

// Installs box in place of the current one (an empty function restores the
// toolkit's dialog); returns the one it replaces.
MessageBoxFunction SetMessageBox(MessageBoxFunction box);

// The toolkit's dialog: error icon, "&OK" as default button and "Cancel";
// Escape and the close box answer Cancel.
MessageBoxAnswer ShowErrorDialog(const std::string& text, const std::string& title);

}  // namespace mf
