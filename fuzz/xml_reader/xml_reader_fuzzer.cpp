#include "fuzz/xml_reader/xml_reader_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mf::ReadFuzzInput(data, size);
  return 0;
}
