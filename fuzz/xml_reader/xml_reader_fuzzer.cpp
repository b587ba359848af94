/*
 * Runs the reader check on each fuzz input, with one scratch file name made at the first call and
 * reused, and aborts when a failure is described.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/support/xml_reader_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file =
      mf::testing_files::ProcessScratchFile("xml-reader-fuzzer", "Classeur1.csv");
  const std::string failure = mf::CheckReaderFuzzInput(data, size, file);
  if (!failure.empty()) {
    std::fprintf(stderr, "xml reader: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
