#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_scratch_file.h"
#include "fuzz/xml_reader/xml_reader_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const mf::FuzzScratchFile file("xml-reader-fuzzer", "Classeur1.csv");
  const std::string failure = mf::CheckReaderFuzzInput(data, size, file.Name());
  if (!failure.empty()) {
    std::fprintf(stderr, "xml reader: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
