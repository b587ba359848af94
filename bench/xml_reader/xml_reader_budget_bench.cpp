// Hostile families against the reader's budget: each generated at three
// sizes, read from a file, timed and its peak heap measured. Checks that
// each ends with the tree or a limit's message (a legitimate one with the tree), and that time and
// peak memory stay within a fixed multiple of those of a plain file of the same size (so grow at
// most linearly with the file). Prints a table; exit status 1 when a check fails.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "tests/xml/hostile_xml_families.h"
#include "xml/xml_reader.h"

namespace {

// Live and peak bytes of the heap, through every operator new and delete.
std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* CountedAllocate(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::size_t now = live_bytes += size;
  std::size_t peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void CountedFree(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  live_bytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
  return CountedAllocate(size);
}
void operator delete(void* pointer) noexcept {
  CountedFree(pointer);
}
void operator delete[](void* pointer) noexcept {
  CountedFree(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  CountedFree(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  CountedFree(pointer);
}

namespace {

// A family ends with the tree or one of these.
bool EndedWell(const std::string& outcome) {
  return outcome == "tree" || outcome == "Entity expansion limit exceeded" ||
         outcome == "Document too costly to read: work limit exceeded" ||
         outcome == "Document too costly to read: tree memory limit exceeded";
}

// A family may cost this many times what a plain file of its size costs.
constexpr double kMaxMemoryRatio = 16;
constexpr double kMaxTimeRatio = 50;
// Small files cost little either way: below these the ratios are not judged.
constexpr std::size_t kMemoryFloor = 32u << 20;
constexpr double kTimeFloor = 0.2;
// Whitespace between elements is scanned, not kept: of any length, it costs
// no more than this.
constexpr std::size_t kUnkeptLimit = 1u << 20;

struct Measure {
  std::string outcome;  // "tree" or the reader's description
  double seconds = 0;
  std::size_t peak = 0;  // heap bytes above the start
};

Measure ReadOnce(const std::string& file) {
  Measure measure;
  const std::size_t base = live_bytes.load();
  peak_bytes = base;
  const std::clock_t start = std::clock();
  try {
    mf::XmlDocument document;
    mf::ReadXMLFile(
        document, file,
        mf::xrfAllowLowerThanInAttributeValue | mf::xrfAllowSpecialCharsInAttributeValue);
    measure.outcome = "tree";
  } catch (const mf::EXMLReadError& e) {
    measure.outcome = e.ErrorMessage();
  }
  measure.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  measure.peak = peak_bytes.load() - base;
  return measure;
}

// The fastest of three readings (processor time, so that other processes
// matter less); the peak does not vary.
Measure ReadBest(const std::string& file) {
  Measure best = ReadOnce(file);
  for (int i = 0; i < 2; ++i) best.seconds = std::min(best.seconds, ReadOnce(file).seconds);
  return best;
}

Measure Run(const std::string& bytes, const std::filesystem::path& file) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  return ReadBest(file.string());
}

}  // namespace

int main() {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "mf-xml-budget-bench.xml";
  bool ok = true;
  std::printf("%-26s %9s %9s %10s %7s %7s  %s\n", "family", "file", "seconds", "peak MB", "x time",
              "x mem", "outcome");
  for (std::size_t size : {std::size_t{256} << 10, std::size_t{1} << 20, std::size_t{4} << 20}) {
    const Measure plain = Run(mf::hostile_xml::Plain(size), file);
    std::printf("%-26s %9zu %9.4f %10.1f %7s %7s  %s\n", "plain", size, plain.seconds,
                plain.peak / 1048576.0, "1", "1", plain.outcome.c_str());
    for (const mf::hostile_xml::Family& family : mf::hostile_xml::Families()) {
      const std::string bytes = family.generate(size);
      const Measure m = Run(bytes, file);
      const double time_ratio = m.seconds / std::max(plain.seconds, 1e-6);
      const double memory_ratio =
          static_cast<double>(m.peak) / std::max<std::size_t>(plain.peak, 1);
      const bool ended_well = family.reads ? m.outcome == "tree" : EndedWell(m.outcome);
      const bool time_ok = m.seconds < kTimeFloor || time_ratio <= kMaxTimeRatio;
      const bool memory_ok = family.keeps_nothing
                                 ? m.peak <= kUnkeptLimit
                                 : m.peak < kMemoryFloor || memory_ratio <= kMaxMemoryRatio;
      ok = ok && ended_well && time_ok && memory_ok;
      std::printf("%-26s %9zu %9.4f %10.1f %7.1f %7.1f  %s%s\n", family.name, bytes.size(),
                  m.seconds, m.peak / 1048576.0, time_ratio, memory_ratio, m.outcome.c_str(),
                  ended_well && time_ok && memory_ok ? "" : "  <-- FAILS");
    }
  }
  std::filesystem::remove(file);
  std::printf(ok ? "all within the budget\n" : "some family is beyond the budget\n");
  return ok ? 0 : 1;
}
