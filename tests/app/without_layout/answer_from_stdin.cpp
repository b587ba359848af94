// Replaces the error dialog: writes its title and text to standard output and
// reads the answer ("OK" or anything else for Cancel) from standard input.
#include <iostream>
#include <string>

#include "app/message_box.h"
#include "base/platform/process.h"

namespace {

const bool installed = [] {
  // The text's CR LF unchanged on Windows too.
  mf::platform::UseBinaryStandardStreams();
  mf::SetMessageBox([](const std::string& text, const std::string& title) {
    std::cout << "title: " << title << "\ntext: " << text << std::endl;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "OK" ? mf::MessageBoxAnswer::kOk : mf::MessageBoxAnswer::kCancel;
  });
  return true;
}();

}  // namespace
