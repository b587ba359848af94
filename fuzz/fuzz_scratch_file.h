// A file name of the fuzzer process's own, in a folder removed at exit.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace mf {

class FuzzScratchFile {
 public:
  // In memory where the system has a folder there: the store syncs each write.
  FuzzScratchFile(const std::string& fuzzer, const std::string& file_name) {
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base)) base = std::filesystem::temp_directory_path();
    folder_ = base / ("mf-" + fuzzer + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    name_ = (folder_ / file_name).string();
  }
  ~FuzzScratchFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  FuzzScratchFile(const FuzzScratchFile&) = delete;
  FuzzScratchFile& operator=(const FuzzScratchFile&) = delete;

  const std::string& Name() const noexcept { return name_; }

 private:
  std::filesystem::path folder_;
  std::string name_;
};

}  // namespace mf
