// A fresh folder of the process's own for tests and fuzzers, removed with
// everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mf::testing_files {

class ScratchFolder {
 public:
  enum class Place {
    kTemporary,  // the system's temporary folder
    kMemory,     // /dev/shm where the system has it, for many synced writes
  };

  // "mf-" and label; a folder of that name left by an earlier run is
  // emptied first. Callers that run in parallel put their process number
  // in the label.
  explicit ScratchFolder(const std::string& label, Place place = Place::kTemporary);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }
  // The name of a file in the folder, by concatenation: a path object would
  // read the bytes in another code page on Windows.
  std::string File(const std::string& name) const;
  // The names in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

// A file name in a folder of the process's own, in memory where the system
// has one, named after label and the process. The folder is made at the
// first call and removed at exit; later calls keep the first label. For
// fuzzers, whose target runs many times in one process.
std::string ProcessScratchFile(const std::string& label, const std::string& leaf);

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& name);
// Replaces the file's content with bytes.
void WriteBytes(const std::filesystem::path& name, const std::string& bytes);

}  // namespace mf::testing_files
