// The reader against expat, libxml2 and pugixml on grid-shaped files of
// 500,000 cells: one with the names cell1 to cell500000, one with every cell
// named "cell". Then our reader alone on two hostile files: one tag with
// 300,000 attributes, and 1 GiB of comma text where a grid file is expected.
// Times come from Google Benchmark; each parser's peak memory is the growth
// of the peak resident size of a fresh process that parses the file once.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/parser.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "xml/xml_reader.h"

namespace {

constexpr int kCells = 500000;

// A file left in the temporary folder by an earlier run is used as it is, so a change to the
// content written here shows only after that file is deleted.
std::string WriteGridFile(bool numbered_names) {
  std::string name = (std::filesystem::temp_directory_path() /
                      (numbered_names ? "mf_bench_grid_numbered.xml" : "mf_bench_grid_cell.xml"))
                         .string();
  if (std::filesystem::exists(name)) return name;
  std::ofstream out(name, std::ios::binary);
  std::mt19937 random(42);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same file every time
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CONFIG>\r\n  <grid version=\"3\">\r\n"
         "    <saveoptions create=\"False\" position=\"False\" content=\"True\"/>\r\n"
         "    <content>\r\n      <cells cellcount=\""
      << kCells << "\">\r\n";
  for (int i = 1; i <= kCells; ++i) {
    std::string element = numbered_names ? "cell" + std::to_string(i) : "cell";
    // Cells fill a column of 10,000 rows before the next one starts: i = 10001 gives column 1, row
    // 0, and i = 500000 gives column 49, row 9999. The text is a number from 1 to 10000.
    out << "        <" << element << " column=\"" << (i - 1) / 10000 << "\" row=\""
        << (i - 1) % 10000 << "\" text=\"" << random() % 10000 + 1 << "\"/>\r\n";
  }
  out << "      </cells>\r\n    </content>\r\n  </grid>\r\n</CONFIG>\r\n";
  return name;
}

std::string WriteManyAttributes() {
  constexpr int kAttributes = 300000;
  std::string name =
      (std::filesystem::temp_directory_path() / "mf_bench_300k_attributes.xml").string();
  if (std::filesystem::exists(name)) return name;
  std::ofstream out(name, std::ios::binary);
  out << "<CONFIG";
  // The names a0 to a299999 are all different, since XML forbids the same attribute twice in one
  // tag.
  for (int i = 0; i < kAttributes; ++i) out << " a" << i << "=\"" << i % 10 << "\"";
  out << "/>\r\n";
  return name;
}

// Comma text lines up to 1 GiB: rejected at its first byte, after a scan.
std::string WriteGibibyteOfText() {
  constexpr std::size_t kSize = std::size_t{1} << 30;
  std::string name = (std::filesystem::temp_directory_path() / "mf_bench_1gib_text.csv").string();
  // The size is compared too, so a file cut short by a stopped run is written again.
  if (std::filesystem::exists(name) && std::filesystem::file_size(name) == kSize) return name;
  std::ofstream out(name, std::ios::binary);
  std::string block;
  while (block.size() < (1 << 20)) block += "1,523,9921,77\r\n";
  // The 15-byte lines overshoot 1 MiB by 14 bytes. Cutting the block back to exactly 2^20 bytes
  // makes 1024 blocks add up to kSize, which the reuse check above relies on.
  block.resize(1 << 20);
  for (std::size_t written = 0; written < kSize; written += block.size()) out << block;
  return name;
}

void ReadWithOurReader(const std::string& file) {
  // The document is local, so the time of each read includes destroying the tree.
  mf::XmlDocument document;
  try {
    mf::ReadXMLFile(
        document, file,
        mf::xrfAllowLowerThanInAttributeValue | mf::xrfAllowSpecialCharsInAttributeValue);
  } catch (const mf::EXMLReadError&) {  // the hostile text is rejected
  }
  // Marks the result as used, so that the compiler cannot drop work whose outcome nothing reads.
  benchmark::DoNotOptimize(document.DocumentElement());
}

// With no handlers set, expat checks the file and builds no tree, so its time and memory cover
// parsing alone, while libxml2 and pugixml build a whole document.
void ReadWithExpat(const std::string& file) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  char block[4096];
  for (;;) {
    std::size_t size = std::fread(block, 1, sizeof block, in);
    // The empty read at the end of the file is passed on as the final block, which lets expat
    // report a document that stops too early; only then does the loop end.
    if (XML_Parse(parser, block, static_cast<int>(size), size == 0) == XML_STATUS_ERROR) {
      std::fprintf(stderr, "expat rejected %s\n", file.c_str());
      break;
    }
    if (size == 0) break;
  }
  std::fclose(in);
  XML_ParserFree(parser);
}

void ReadWithLibxml2(const std::string& file) {
  // XML_PARSE_HUGE lifts the parser's built-in size limits. A failed parse gives null, which
  // xmlFreeDoc accepts.
  xmlDocPtr document = xmlReadFile(file.c_str(), nullptr, XML_PARSE_HUGE);
  benchmark::DoNotOptimize(document);
  xmlFreeDoc(document);
}

void ReadWithPugixml(const std::string& file) {
  pugi::xml_document document;
  if (!document.load_file(file.c_str()))
    std::fprintf(stderr, "pugixml rejected %s\n", file.c_str());
}

// The name serves as the first part of the benchmark's name, as the parser argument after --peak
// and as the row label in the final table. main also looks up "ours" literally, so that entry must
// keep its name.
struct Parser {
  const char* name;
  void (*read)(const std::string&);
};
const Parser kParsers[] = {{"ours", ReadWithOurReader},
                           {"expat", ReadWithExpat},
                           {"libxml2", ReadWithLibxml2},
                           {"pugixml", ReadWithPugixml}};

// ru_maxrss is a high-water mark that does not fall when memory is freed, so parsers measured in
// one process would hide each other's peaks. Linux gives it in KiB.
long PeakKiB() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Growth of the peak resident size, in KiB, of a fresh process that reads
// the file once with the parser.
long MeasurePeakKiB(const char* self, const std::string& parser, const std::string& file) {
  std::string command = std::string(self) + " --peak " + parser + " '" + file + "'";
  // The command is this program itself, and its output one number.
  std::FILE* pipe = popen(command.c_str(), "r");  // NOLINT(cert-env33-c)
  // -1 means no measurement: the pipe did not open, or the child printed no number, as when
  // RunPeakChild does not know the parser and returns 2.
  long kib = -1;
  if (pipe && std::fscanf(pipe, "%ld", &kib) != 1) kib = -1;  // NOLINT(cert-err34-c)
  if (pipe) pclose(pipe);
  return kib;
}

int RunPeakChild(const std::string& parser_name, const std::string& file) {
  for (const Parser& parser : kParsers) {
    if (parser_name != parser.name) continue;
    // Taken before the read, so that the memory of program start is subtracted.
    long before = PeakKiB();
    parser.read(file);
    std::printf("%ld\n", PeakKiB() - before);
    return 0;
  }
  return 2;
}

// Seconds per iteration of each repetition of each benchmark, by name.
class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Means, medians and deviations over the repetitions also arrive as runs; only real
      // measurements may enter the median. The accumulated time covers all iterations of a run,
      // hence the division.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        repetitions_[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                           run.iterations);
      }
    }
    // The base class still prints the usual console table.
    ConsoleReporter::ReportRuns(runs);
  }
  // Sorts the stored times in place and takes the middle one, index 2 of five repetitions; an even
  // count gives the upper of the two middle values. A name without runs, for instance one filtered
  // out on the command line, gives 0.
  double MedianSeconds(const std::string& name) {
    std::vector<double>& times = repetitions_[name];
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> repetitions_;
};

}  // namespace

int main(int argc, char** argv) {
  // The child mode comes before any file is written or benchmark registered, so that the child's
  // starting peak stays low and it does nothing but the one read.
  if (argc == 4 && std::string(argv[1]) == "--peak") return RunPeakChild(argv[2], argv[3]);
  const std::vector<std::pair<std::string, std::string>> files = {{"numbered", WriteGridFile(true)},
                                                                  {"cell", WriteGridFile(false)}};
  for (const auto& [label, file] : files) {
    for (const Parser& parser : kParsers) {
      // The function runs later, inside RunSpecifiedBenchmarks. The reference to parser stays
      // valid because kParsers is static; the file name is copied into the closure.
      benchmark::RegisterBenchmark((std::string(parser.name) + "/" + label).c_str(),
                                   [&parser, file = file](benchmark::State& state) {
                                     for (auto _ : state) parser.read(file);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5)
          ->Repetitions(5);
    }
  }
  const std::vector<std::pair<std::string, std::string>> hostile = {
      {"300k-attributes", WriteManyAttributes()}, {"1GiB-text", WriteGibibyteOfText()}};
  for (const auto& [label, file] : hostile) {
    // One parse in each of three repetitions, so the median printed at the end is the middle of
    // three single parses.
    benchmark::RegisterBenchmark(("ours/" + label).c_str(),
                                 [file = file](benchmark::State& state) {
                                   for (auto _ : state) ReadWithOurReader(file);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
  }
  // Removes the library's own flags from argv but leaves argv[0], which the peak measurements
  // below need to start this program again.
  benchmark::Initialize(&argc, argv);
  CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  for (const auto& [label, file] : files) {
    std::printf("\n%s names, %.1f MB:\n", label.c_str(), std::filesystem::file_size(file) / 1e6);
    double our_seconds = reporter.MedianSeconds("ours/" + label);
    // The loop below measures our reader again for its own row, so the memory ratio there can
    // differ slightly from 1.
    long our_peak = MeasurePeakKiB(argv[0], "ours", file);
    for (const Parser& parser : kParsers) {
      // The ratios divide our figure by this parser's: 200 ms against 100 ms prints 2.00, so
      // values above 1 mean that our reader needs more. A missing time or peak prints 0.00 instead
      // of dividing by it.
      double seconds = reporter.MedianSeconds(std::string(parser.name) + "/" + label);
      long peak = MeasurePeakKiB(argv[0], parser.name, file);
      std::printf("  %-8s %8.1f ms  peak %7.1f MB   ours/this: time %.2f, memory %.2f\n",
                  parser.name, seconds * 1e3, peak / 1024.0,
                  seconds > 0 ? our_seconds / seconds : 0.0,
                  peak > 0 ? static_cast<double>(our_peak) / peak : 0.0);
    }
  }
  std::printf("\nHostile files, our reader only:\n");
  for (const auto& [label, file] : hostile) {
    std::printf("  %-16s %8.1f MB %8.1f ms  peak %7.1f MB\n", label.c_str(),
                std::filesystem::file_size(file) / 1e6,
                reporter.MedianSeconds("ours/" + label) * 1e3,
                MeasurePeakKiB(argv[0], "ours", file) / 1024.0);
  }
  // Index 1 is the text file in the list above, so the order there matters. The peak runs that
  // read it are over by now; the smaller files stay for the next run.
  std::filesystem::remove(hostile[1].second);  // 1 GiB is not left behind
  xmlCleanupParser();
  return 0;
}
