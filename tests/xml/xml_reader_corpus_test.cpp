// Replays the fuzzer's seed corpus under the test build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_folder.h"
#include "tests/support/xml_reader_fuzz_input.h"

namespace mf {
namespace {

// Adding a file to the folder is enough to have it checked, since the test lists no names.
TEST(XmlReaderCorpus, EverySeedIsReadWithoutFault) {
  testing_files::TestFolder folder;
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MF_XML_FUZZ_CORPUS)) {
    const std::string bytes = testing_files::ReadBytes(entry.path());
    // An empty string means the input passed; any other text is the failure, printed with the
    // seed's file name.
    const std::string failure = CheckReaderFuzzInput(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), folder.File("seed"));
    EXPECT_TRUE(failure.empty()) << entry.path().filename() << ": " << failure;
    ++seeds;
  }
  // An empty folder would run the loop zero times and pass.
  EXPECT_GE(seeds, 5);
}

}  // namespace
}  // namespace mf
