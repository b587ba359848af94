// Replays the seed corpora of the grid load and store fuzzers under the test
// build's sanitizers: every seed must pass its fuzzer's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/grid_load_fuzz_input.h"
#include "tests/support/test_folder.h"
#include "tests/support/xml_config_fuzz_input.h"

namespace mf {
namespace {

// The seeds of one fuzzer's corpus (a sibling of the reader's), by name.
std::vector<std::pair<std::string, std::string>> Seeds(const char* fuzzer) {
  std::vector<std::pair<std::string, std::string>> seeds;
  const auto folder = std::filesystem::path(MF_XML_FUZZ_CORPUS).parent_path() / fuzzer;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    seeds.emplace_back(entry.path().filename().string(), testing_files::ReadBytes(entry.path()));
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

const std::uint8_t* Bytes(const std::string& seed) {
  return reinterpret_cast<const std::uint8_t*>(seed.data());
}

TEST(FuzzCorpus, GridLoadSeedsLoadAsAPlainReadingSays) {
  testing_files::TestFolder folder;
  const auto seeds = Seeds("grid_load");
  for (const auto& [name, bytes] : seeds) {
    const std::string failure = grid_load_fuzz::CheckGridLoadFuzzInput(
        Bytes(bytes), bytes.size(), folder.File("Classeur1.csv"));
    EXPECT_TRUE(failure.empty()) << name << ": " << failure;
  }
  EXPECT_GE(seeds.size(), 10u);
}

TEST(FuzzCorpus, StoreSeedsAgreeWithTheModel) {
  testing_files::TestFolder folder;
  const auto seeds = Seeds("xml_config");
  for (const auto& [name, bytes] : seeds) {
    const std::string failure =
        store_model::CheckStoreFuzzInput(Bytes(bytes), bytes.size(), folder.File("store.xml"));
    EXPECT_TRUE(failure.empty()) << name << ": " << failure;
  }
  EXPECT_GE(seeds.size(), 3u);
}

}  // namespace
}  // namespace mf
