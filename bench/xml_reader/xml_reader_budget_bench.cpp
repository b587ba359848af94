// Hostile families against the reader's budget: each generated at three
// sizes, read from a file, timed and its peak heap measured. Checks that
// each ends with the tree or a limit's message (a legitimate one with the tree), that time and
// peak memory stay within a fixed multiple of those of a plain file of the same size (so grow at
// most linearly with the file), and that each family's heap and time per byte of file stay within
// its own bounds. Prints a table; exit status 1 when a check fails.
//
//   xml_reader_budget_bench [--smallest]    --smallest: 256 KiB alone, as CI runs it
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "tests/xml/hostile_xml_families.h"
#include "xml/xml_reader.h"

namespace {

// Live and peak bytes of the heap, through every operator new and delete.
// A block counts what glibc's allocator takes for it: its size and an 8-byte
// header rounded up to 16, at least 32; many small blocks show so.
std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* CountedAllocate(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  size = std::max<std::size_t>(32, (size + 8 + 15) & ~std::size_t{15});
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

// Per byte of file, the peak heap and the processor time each family may
// take at any size: the heap, which does not vary from run to run, 15 %
// above the most it took at 256 KiB, 1 MiB or 4 MiB, so that a few bytes
// more per element show; the time four times the most it took, at least
// 10 ns, room for a loaded machine.
struct PerByteBound {
  double heap_bytes;
  double nanoseconds;
};
const std::map<std::string_view, PerByteBound> kPerByteBounds = {
    {"plain", {9.2, 50}},
    {"defaults x elements", {64, 220}},
    {"entity tree of elements", {77, 400}},
    {"whitespace run", {0.13, 10}},
    {"mixed whitespace", {0.56, 10}},
    {"deep nesting", {17.3, 100}},
    {"many siblings", {23, 110}},
    {"long names", {2.45, 10}},
    {"declarations w/o default", {16.4, 40}},
    {"empty entity entries", {0.17, 220}},
    {"entity cell", {27.2, 30}},
    {"alternating whitespace", {0.96, 15}},
    {"dense defaults", {32.3, 180}},
};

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

// Prints the family's row; false when a check fails.
bool Judge(const char* family, bool reads, bool keeps_nothing, std::size_t size, const Measure& m,
           const Measure& plain) {
  const double time_ratio = m.seconds / std::max(plain.seconds, 1e-6);
  const double memory_ratio = static_cast<double>(m.peak) / std::max<std::size_t>(plain.peak, 1);
  const double heap_per_byte = static_cast<double>(m.peak) / static_cast<double>(size);
  const double ns_per_byte = m.seconds * 1e9 / static_cast<double>(size);
  const auto bound = kPerByteBounds.find(family);
  const bool ended_well = reads ? m.outcome == "tree" : EndedWell(m.outcome);
  const bool time_ok = (m.seconds < kTimeFloor || time_ratio <= kMaxTimeRatio) &&
                       bound != kPerByteBounds.end() && ns_per_byte <= bound->second.nanoseconds;
  const bool memory_ok =
      (keeps_nothing ? m.peak <= kUnkeptLimit
                     : m.peak < kMemoryFloor || memory_ratio <= kMaxMemoryRatio) &&
      bound != kPerByteBounds.end() && heap_per_byte <= bound->second.heap_bytes;
  const bool ok = ended_well && time_ok && memory_ok;
  std::printf("%-26s %9zu %9.4f %10.1f %7.1f %7.1f %7.2f %7.1f  %s%s\n", family, size, m.seconds,
              m.peak / 1048576.0, time_ratio, memory_ratio, heap_per_byte, ns_per_byte,
              m.outcome.c_str(),
              ok        ? ""
              : time_ok ? "  <-- FAILS"
                        : "  <-- FAILS (time)");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smallest = argc > 1 && std::string_view(argv[1]) == "--smallest";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "mf-xml-budget-bench.xml";
  bool ok = true;
  std::printf("%-26s %9s %9s %10s %7s %7s %7s %7s  %s\n", "family", "file", "seconds", "peak MB",
              "x time", "x mem", "heap/B", "ns/B", "outcome");
  std::vector<std::size_t> sizes = {std::size_t{256} << 10};
  if (!smallest) sizes.insert(sizes.end(), {std::size_t{1} << 20, std::size_t{4} << 20});
  for (const std::size_t size : sizes) {
    const Measure plain = Run(mf::hostile_xml::Plain(size), file);
    ok = Judge("plain", true, false, size, plain, plain) && ok;
    for (const mf::hostile_xml::Family& family : mf::hostile_xml::Families()) {
      const std::string bytes = family.generate(size);
      ok = Judge(family.name, size <= family.reads_up_to, family.keeps_nothing, bytes.size(),
                 Run(bytes, file), plain) &&
           ok;
    }
  }
  std::filesystem::remove(file);
  std::printf(ok ? "all within the budget\n" : "some family is beyond the budget\n");
  return ok ? 0 : 1;
}
