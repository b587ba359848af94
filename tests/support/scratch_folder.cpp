/*
 * Provides folders that live as long as their ScratchFolder object, plus helpers that read and
 * write whole files as raw bytes. The constructor clears and creates the folder, and the
 * destructor removes it.
 */
#include "tests/support/scratch_folder.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace mf::testing_files {
namespace {

namespace fs = std::filesystem;

// Falls back to the temporary folder when memory is asked for but /dev/shm is not a directory.
fs::path Base(ScratchFolder::Place place) {
  if (place == ScratchFolder::Place::kMemory && fs::is_directory("/dev/shm")) return "/dev/shm";
  return fs::temp_directory_path();
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& label, Place place)
    : path_(Base(place) / ("mf-" + label)) {
  // A failed removal is passed over, but a failed creation throws, so no test runs without its
  // folder.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScratchFolder::File(const std::string& name) const {
  return path_.string() + static_cast<char>(fs::path::preferred_separator) + name;
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ProcessScratchFile(const std::string& label, const std::string& leaf) {
  // The process number keeps parallel runs from clearing each other's folder.
  static const ScratchFolder folder(label + "-" + std::to_string(::getpid()),
                                    ScratchFolder::Place::kMemory);
  return folder.File(leaf);
}

std::string ReadBytes(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace mf::testing_files
