#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_scratch_file.h"
#include "fuzz/grid_load/grid_load_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const mf::FuzzScratchFile file("grid-load-fuzzer", "Classeur1.csv");
  const std::string failure = mf::grid_load_fuzz::CheckGridLoadFuzzInput(data, size, file.Name());
  if (!failure.empty()) {
    std::fprintf(stderr, "grid load: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
