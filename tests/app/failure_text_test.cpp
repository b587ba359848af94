/*
 * Checks the functions that turn a raw failure message into the text and title of the error
 * dialog. ShownMessage yields UTF-8 with a closing full stop, ErrorDialogText adds the fixed
 * sentences, and TitleFromExecutableName derives the title from a path.
 */
#include "app/failure_text.h"

#include <gtest/gtest.h>

#include "app/windows_1252.h"
#include "base/in_out_error.h"

namespace mf {
namespace {

TEST(ShownMessageTest, ConvertsAndEndsWithOneFullStop) {
  // A text that already ends with a full stop gets no second one, and an empty text stays empty.
  // The last case gives explicit lengths, because a plain literal would be cut at its NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"Access denied", "Access denied."},
      {"Form resource X not found. See Y.", "Form resource X not found. See Y."},
      {"", ""},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9."},
      {"caf\xE9", "caf\xC3\xA9."},
      {"caf\xC3\xA9 ok", "caf\xC3\xA9 ok."},
      // One ill-formed byte turns the whole message to windows-1252.
      {"\xC3\xA9 \x80", "\xC3\x83\xC2\xA9 \xE2\x82\xAC."},
      {"\x81\x9F", "\xC2\x81\xC5\xB8."},
      {std::string("a\0b", 3), std::string("a\0b.", 4)},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ShownMessage(message), shown) << message;
}

TEST(WellFormedUtf8Test, RejectsEveryIllFormedShape) {
  struct Case {
    const char* text;
    bool well_formed;
  };
  // Some cases sit on both sides of a limit: F4 8F BF BF is U+10FFFF, the last code point, while
  // F4 90 80 80 lies one beyond it.
  const Case cases[] = {
      {"plain", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},
      {"\xED\x9F\xBF", true},
      {"\xC0\xAF", false},
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},
      {"\xF5\x80\x80\x80", false},
      {"\xC3", false},
      {"\xE2\x82", false},
      {"\xBF", false},
      {"\xC3\xA9\xC3", false},
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWellFormedUtf8(c.text), c.well_formed) << c.text;
}

TEST(ErrorDialogTextTest, HasFourLinesSeparatedByCrLf) {
  EXPECT_EQ(ErrorDialogText("Access denied."),
            "Access denied.\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
            "Press Cancel to kill the program.");
  // Without a message, its line stays empty but the layout is kept.
  EXPECT_EQ(ErrorDialogText(""),
            "\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
            "Press Cancel to kill the program.");
}

TEST(ErrorDialogTextTest, UnknownIoCodeReadsWithThreeDigitsAndFullStop) {
  // The code is padded to three digits, 64 to 064.
  EXPECT_EQ(ShownMessage(InOutErrorMessage(64)), "Unknown Run-Time error : 064.");
}

TEST(TitleFromExecutableNameTest, CutsFolderAndExtension) {
  // Only the last extension goes, so "my.tool.exe" keeps "my.tool". The dot in "/opt/v1.2/"
  // belongs to a folder and cuts nothing, and a drive colon ends the folder part as a slash does.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\bin\\tool.exe", "tool"},
      {"/usr/bin/my.tool.exe", "my.tool"},
      {"/usr/bin/monformulaire", "monformulaire"},
      {"D:monformulaire.exe", "monformulaire"},
      {"/opt/v1.2/monformulaire", "monformulaire"},
      {"", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(TitleFromExecutableName(path), title) << path;
}

}  // namespace
}  // namespace mf
