/*
 * Runs the grid load check on each fuzz input and aborts on a non-empty failure text, which
 * libFuzzer reports as a crash along with the input.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/grid_load_fuzz_input.h"
#include "tests/support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file =
      mf::testing_files::ProcessScratchFile("grid-load-fuzzer", "Classeur1.csv");
  const std::string failure = mf::grid_load_fuzz::CheckGridLoadFuzzInput(data, size, file);
  if (!failure.empty()) {
    std::fprintf(stderr, "grid load: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
