/*
 * Runs the store check on each fuzz input; an empty result means it passed, any other text is
 * printed before the abort ends the process.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/support/xml_config_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file =
      mf::testing_files::ProcessScratchFile("xml-config-fuzzer", "store.xml");
  const std::string failure = mf::store_model::CheckStoreFuzzInput(data, size, file);
  if (!failure.empty()) {
    std::fprintf(stderr, "store: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
