/*
 * Opens small XML files through a TXMLConfig and checks both the lookups and the bytes left on
 * disk. Each test keeps its store in an inner block, so that the store is destroyed, and has had
 * its last chance to write, before the file is compared. Two tests change a readable store and
 * expect it rewritten; the other two make SetFilename throw and expect the file untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/exceptions.h"
#include "tests/support/test_folder.h"
#include "xml/xml_config.h"

namespace mf {
namespace {

using testing_files::ReadBytes;
using testing_files::TestFolder;
using testing_files::WriteBytes;

TEST(XmlConfigOpen, AnExistingFileIsReadAndOnlyTheFirstOfSameNamedSiblingsIsReached) {
  TestFolder folder;
  const std::string name = folder.File("store.xml");
  WriteBytes(name,
             "<?xml version=\"1.0\"?>\n<CONFIG top=\"t\">\n"
             "  <a x=\"1\"><b y=\" 12\"/></a>\n  <a x=\"2\" z=\"9\"/>\n</CONFIG>\n");
  {
    TXMLConfig store;
    store.SetFilename(name);
    EXPECT_FALSE(store.Modified());
    EXPECT_EQ(store.GetValue("top", ""), "t");
    EXPECT_EQ(store.GetValue("a/x", ""), "1");
    // The integer form accepts the leading blank of " 12", and the rewritten file still holds that
    // blank.
    EXPECT_EQ(store.GetValue("a/b/y", std::int32_t{0}), 12);
    EXPECT_EQ(store.GetValue("a/z", "unreached"), "unreached");
    // Goes to the first a, which had no z; the second keeps its own z="9".
    store.SetValue("a/z", "new");
    store.SetValue("a/x", "1");  // unchanged
  }
  EXPECT_EQ(ReadBytes(name),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<CONFIG top=\"t\">\r\n"
            "  <a x=\"1\" z=\"new\">\r\n"
            "    <b y=\" 12\"/>\r\n"
            "  </a>\r\n"
            "  <a x=\"2\" z=\"9\"/>\r\n"
            "</CONFIG>\r\n");
}

TEST(XmlConfigOpen, TextReadFromTheFileIsWrittenBackUnchanged) {
  TestFolder folder;
  const std::string name = folder.File("store.xml");
  WriteBytes(name, "<CONFIG><note>one <b/>two<!--c--></note><n2>x  y </n2></CONFIG>");
  {
    TXMLConfig store;
    store.SetFilename(name);
    // Modifies the store so that the file is written again. In the result, elements holding text
    // stay on one line, since indenting them would add to their text.
    store.SetValue("k", "v");
  }
  EXPECT_EQ(ReadBytes(name),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<CONFIG k=\"v\">\r\n"
            "  <note>one <b/>two<!--c--></note>\r\n"
            "  <n2>x  y </n2>\r\n"
            "</CONFIG>\r\n");
}

TEST(XmlConfigOpen, AnotherRootIsAHierarchyErrorAndEveryPathResolvesToNothing) {
  TestFolder folder;
  const std::string name = folder.File("store.xml");
  const std::string bytes = "<grid version=\"3\"/>";
  WriteBytes(name, bytes);
  {
    TXMLConfig store;
    try {
      store.SetFilename(name);
      FAIL() << "no error";
    } catch (const EDOMHierarchyRequest& e) {
      EXPECT_EQ(e.Message(), "EDOMHierarchyRequest in Document.InsertBefore");
    }
    EXPECT_EQ(store.Filename(), name);
    EXPECT_EQ(store.GetValue("version", "none"), "none");
    EXPECT_EQ(store.GetValue("grid/version", "none"), "none");
    // Dropped without an error: no root accepts the path, so the store stays unmodified and the
    // file keeps its bytes.
    store.SetValue("grid/version", "4");
    EXPECT_FALSE(store.Modified());
  }
  EXPECT_EQ(ReadBytes(name), bytes);
}

TEST(XmlConfigOpen, AReadingErrorLeavesTheNameAndNothingToWrite) {
  TestFolder folder;
  const std::string name = folder.File("store.xml");
  WriteBytes(name, "<CONFIG a=\"1\">");
  {
    TXMLConfig store;
    store.SetValue("before", "opening");
    // The failed opening also discards the value set before it.
    EXPECT_THROW(store.SetFilename(name), EXMLReadError);
    EXPECT_EQ(store.Filename(), name);
    EXPECT_FALSE(store.Modified());
    EXPECT_EQ(store.GetValue("before", "gone"), "gone");
    // A second reading would throw again here and fail the test.
    store.SetFilename(name);  // the same name: nothing happens
  }
  EXPECT_EQ(ReadBytes(name), "<CONFIG a=\"1\">");
}

}  // namespace
}  // namespace mf
