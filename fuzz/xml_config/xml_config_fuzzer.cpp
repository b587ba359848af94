#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_scratch_file.h"
#include "fuzz/xml_config/xml_config_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const mf::FuzzScratchFile file("xml-config-fuzzer", "store.xml");
  const std::string failure = mf::store_model::CheckStoreFuzzInput(data, size, file.Name());
  if (!failure.empty()) {
    std::fprintf(stderr, "store: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
