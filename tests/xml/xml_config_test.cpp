/*
 * Exercises the path-addressed configuration store from setting values to the bytes on disk. A
 * test sets values by slash-separated paths, then checks either the document in memory, through
 * Body, or the file left by Flush or by the store's destructor. Modified links the two ends: a
 * real change raises it, a successful write clears it, and a failed write leaves it raised so that
 * the data can be written again. Expected texts are compared byte for byte, including the CR LF
 * line ends and two-space indentation.
 */
#include "xml/xml_config.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/exceptions.h"
#include "base/platform/file.h"
#include "tests/support/test_folder.h"
#include "tests/support/write_hook.h"
#include "tests/support/xml_document_text.h"

namespace mf {
namespace {

using testing_files::ReadBytes;
using testing_files::TestFolder;
using testing_files::WriteBytes;
using testing_files::XMLDocumentToString;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The written bytes after the declaration; "" when no document is held.
std::string Body(const TXMLConfig& store) {
  // An empty result stands apart from that of an empty document, which still yields its CONFIG
  // element.
  if (!store.Document()) return "";
  std::string bytes = XMLDocumentToString(*store.Document(), store.WriteFlags);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. A mismatch is recorded but does not stop the function.
  EXPECT_EQ(bytes.rfind(kDeclaration, 0), 0u);
  // sizeof counts the terminating NUL, so 1 is taken off: the declaration is 38 characters and the
  // result starts at the CR LF after it.
  return bytes.substr(sizeof kDeclaration - 1);
}

TEST(XmlConfig, WritesTheWorkedDocumentByteForByte) {
  TestFolder folder;
  const std::string name = folder.File("store.xml");
  {
    TXMLConfig store;
    store.SetFilename(name);
    store.SetValue("grid/version", std::int32_t{3});
    store.SetValue("grid/saveoptions/create", false);
    store.SetValue("grid/content/cells/cell1/text", "x<y & z > w");
    // Setting the value again must replace "False" in place, so the expected text holds one create
    // attribute, with "True".
    store.SetValue("grid/saveoptions/create", true);
    store.Flush();
    EXPECT_FALSE(store.Modified());
  }
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<CONFIG>\r\n"
      "  <grid version=\"3\">\r\n"
      "    <saveoptions create=\"True\"/>\r\n"
      "    <content>\r\n"
      "      <cells>\r\n"
      "        <cell1 text=\"x&lt;y &amp; z > w\"/>\r\n"
      "      </cells>\r\n"
      "    </content>\r\n"
      "  </grid>\r\n"
      "</CONFIG>\r\n";
  // Counts the CR LF pairs too: 40 bytes for the declaration line, 183 for the lines down to the
  // closing grid tag and 11 for the last.
  EXPECT_EQ(expected.size(), 234u);
  EXPECT_EQ(ReadBytes(name), expected);
}

TEST(XmlConfig, PathsNameNestedElementsAndAnAttributeOfTheLast) {
  struct Case {
    const char* path;
    const char* body;  // "" when nothing may be created
  };
  const Case cases[] = {
      {"version", "\r\n<CONFIG version=\"v\"/>\r\n"},
      {"a/b", "\r\n<CONFIG>\r\n  <a b=\"v\"/>\r\n</CONFIG>\r\n"},
      {"a/b/c", "\r\n<CONFIG>\r\n  <a>\r\n    <b c=\"v\"/>\r\n  </a>\r\n</CONFIG>\r\n"},
      {"a/", ""},
      {"a/b/", ""},
      {"/a", ""},
      {"a//b", ""},
      {"//", ""},
      {"", ""},
  };
  const std::string untouched = "\r\n<CONFIG/>\r\n";
  for (const Case& c : cases) {
    TXMLConfig store;
    // Gives refused paths an empty CONFIG to be compared with. Creating it must not count as a
    // change, since Modified is expected to be false for them below.
    store.CreateConfigNode();
    store.SetValue(c.path, "v");
    EXPECT_EQ(Body(store), c.body[0] ? c.body : untouched) << c.path;
    EXPECT_EQ(store.Modified(), c.body[0] != '\0') << c.path;
    // Reading follows the same path rules as writing: "a/b" gives back "v", while "a//b" yields
    // the default instead of an error.
    EXPECT_EQ(store.GetValue(c.path, "default"), c.body[0] ? "v" : "default") << c.path;
  }
}

// Setting "a/x/three" after "A/x/two" must find the first x again, not add another. The y
// attribute appears in the tag of a although it was set after the child x existed, and one keeps
// its place when its value becomes "5".
TEST(XmlConfig, NamesAreCaseSensitiveAndPrefixesAreShared) {
  TXMLConfig store;
  store.SetValue("a/x/one", "1");
  store.SetValue("A/x/two", "2");
  store.SetValue("a/x/three", "3");
  store.SetValue("a/y", "4");
  store.SetValue("a/x/one", "5");
  EXPECT_EQ(Body(store),
            "\r\n<CONFIG>"
            "\r\n  <a y=\"4\">"
            "\r\n    <x one=\"5\" three=\"3\"/>"
            "\r\n  </a>"
            "\r\n  <A>"
            "\r\n    <x two=\"2\"/>"
            "\r\n  </A>"
            "\r\n</CONFIG>\r\n");
  EXPECT_EQ(store.GetValue("A/x/one", "none"), "none");
  EXPECT_EQ(store.GetValue("a/X/one", "none"), "none");
}

TEST(XmlConfig, ReadingNeverCreatesElements) {
  TXMLConfig store;
  store.SetValue("a/b", "1");
  const std::string before = Body(store);
  // The lookups break off at different depths: a exists but c does not, and x is missing at the
  // top. Each value type is tried, as each has its own default.
  EXPECT_EQ(store.GetValue("a/c/d", "d"), "d");
  EXPECT_EQ(store.GetValue("x/y", std::int32_t{7}), 7);
  EXPECT_TRUE(store.GetValue("a/c/e", true));
  EXPECT_EQ(Body(store), before);
}

TEST(XmlConfig, AttributesKeepTheOrderOfTheirFirstSetting) {
  TXMLConfig store;
  store.SetValue("e/create", false);
  store.SetValue("e/position", false);
  store.SetValue("e/content", true);
  store.SetValue("e/create", true);
  // An attribute has no fixed type: position goes from "False" to "-12" and still stays second.
  store.SetValue("e/position", std::int32_t{-12});
  EXPECT_EQ(Body(store),
            "\r\n<CONFIG>\r\n  <e create=\"True\" "
            "position=\"-12\" content=\"True\"/>\r\n"
            "</CONFIG>\r\n");
}

TEST(XmlConfig, FlushWritesOnlyAModifiedStore) {
  TestFolder folder;
  const std::string name = folder.File("store.xml");
  {
    // The inner block frees the store before the file is looked for, so both Flush and the
    // destructor are shown to write nothing.
    TXMLConfig store;
    store.SetFilename(name);
    EXPECT_FALSE(store.Modified());
    store.Flush();
  }
  EXPECT_FALSE(std::filesystem::exists(name)) << "an unmodified store created its file";

  TXMLConfig store;
  store.SetFilename(name);
  store.SetValue("a/b", "1");
  EXPECT_TRUE(store.Modified());
  store.Flush();
  EXPECT_FALSE(store.Modified());
  EXPECT_NE(ReadBytes(name).find("<a b=\"1\"/>"), std::string::npos);

  // Setting the value it already holds changes nothing: the file is not
  // touched.
  WriteBytes(name, "changed elsewhere");
  store.SetValue("a/b", "1");
  EXPECT_FALSE(store.Modified());
  store.Flush();
  // A write would have replaced this marker with XML, so finding it intact proves that Flush left
  // the file alone.
  EXPECT_EQ(ReadBytes(name), "changed elsewhere");
}

TEST(XmlConfig, FreeingAModifiedStoreWritesIt) {
  TestFolder folder;
  const std::string name = folder.File("store.xml");
  {
    // Nothing calls Flush here; the write happens when the block ends, so the file can be read
    // only after it.
    TXMLConfig store;
    store.SetFilename(name);
    store.SetValue("k", "v");
  }
  EXPECT_EQ(ReadBytes(name), std::string(kDeclaration) + "\r\n<CONFIG k=\"v\"/>\r\n");
}

TEST(XmlConfig, BadNamesFailWithTheDocumentLayersErrors) {
  TXMLConfig store;
  try {
    store.SetValue("ok/1bad/x", "v");
    FAIL() << "no error";
  } catch (const EDOMError& e) {
    EXPECT_EQ(e.Message(), "EDOMError in DOMDocument.CreateElement");
  }
  EXPECT_FALSE(store.Modified());
  // Elements are created from left to right, so ok is already in the tree when 1bad is refused. It
  // stays there, yet the store does not count as modified.
  EXPECT_EQ(Body(store), "\r\n<CONFIG>\r\n  <ok/>\r\n</CONFIG>\r\n");

  try {
    // Here ok exists and the bad name is the last part of the path, so the error comes from
    // creating the attribute, not an element.
    store.SetValue("ok/bad name", "v");
    FAIL() << "no error";
  } catch (const EDOMError& e) {
    EXPECT_EQ(e.Message(), "EDOMError in DOMDocument.CreateAttribute");
  }
  EXPECT_FALSE(store.Modified());
}

TEST(XmlConfig, AFileThatCannotBeCreatedRaisesAndTheStoreStaysModified) {
  TestFolder folder;
  const std::string name = folder.File("in the way");
  // A folder under the target name makes creating the file fail.
  std::filesystem::create_directory(name);

  // The store lives inside the lambda so that its destructor runs within EXPECT_NO_THROW.
  auto use_store = [&] {
    TXMLConfig store;
    store.SetFilename(name);
    store.SetValue("a", "1");
    try {
      store.Flush();
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Unable to create file \"" + name + "\"");
    }
    EXPECT_TRUE(store.Modified());
  };
  // Freeing the store tries the write once more, silently.
  EXPECT_NO_THROW(use_store());

  // While another error propagates, the freeing write stays silent.
  auto fail_with_store = [&] {
    TXMLConfig store;
    store.SetFilename(name);
    store.SetValue("a", "1");
    // The store is destroyed while this exception unwinds the stack. A second exception leaving
    // the destructor would end the process through std::terminate.
    throw std::runtime_error("first");
  };
  EXPECT_THROW(fail_with_store(), std::runtime_error);
}

class XmlConfigFailingWrites : public ::testing::Test {
 protected:
  // Runs even when FAIL leaves the test body early, so the hook cannot reach later tests.
  void TearDown() override { platform::SetWriteHook(nullptr); }
};

TEST_F(XmlConfigFailingWrites, AWriteErrorIsReportedAndTheStoreStaysModified) {
  TestFolder folder;
  const std::string name = folder.File("store.xml");
  TXMLConfig store;
  store.SetFilename(name);
  store.SetValue("a", "1");
  // The file can be created but its writes fail, which must give EWriteError and not the
  // EFCreateError of the test above.
  platform::SetWriteHook([](platform::File&, const void*, std::size_t) {
    return platform::IoResult{0, EIO};
  });
  try {
    store.Flush();
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Unable to write file \"" + name + "\"");
  }
  EXPECT_TRUE(store.Modified());

  platform::SetWriteHook(nullptr);
  // The same store writes its value without it being set again, because the failed attempt kept
  // the change.
  store.Flush();
  EXPECT_EQ(ReadBytes(name), std::string(kDeclaration) + "\r\n<CONFIG a=\"1\"/>\r\n");
}

}  // namespace
}  // namespace mf
