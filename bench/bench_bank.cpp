// Loading a bank of the largest size (2825 entries in the three parts of
// module K) against reading and summing the same bytes without parsing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bank/datafile.h"
#include "bank/modules.h"
#include "bank/sealing.h"
#include "platform/headless.h"

namespace {

std::string g_dir;
std::vector<std::string> g_paths;

// Flowing text of about n characters in physical lines of at most 70, some
// of them ending in a split word, as the bundled files are written.
std::string flowing(std::mt19937& rng, size_t n, const std::string& head) {
  static const char* sanat[] = {"taajuus", "lähetin", "antenni", "teho", "kaista", "asema", "radio",
                                "vastaanotin", "amatööri", "liikenne", "ja", "on", "kun", "sekä"};
  std::string out = head, line = head;
  size_t total = 0;
  while (total < n) {
    std::string w = sanat[rng() % (sizeof sanat / sizeof sanat[0])];
    if (line.size() + w.size() + 1 > 70) {
      if (w.size() > 5 && rng() % 3 == 0) {  // split the word with a hyphen
        out += " " + w.substr(0, 3) + "-\n        ";
        line = "        " + w.substr(3);
        out += w.substr(3);
      } else {
        out += "\n        " + w;
        line = "        " + w;
      }
    } else {
      out += (line.size() > head.size() ? " " : "") + w;
      line += " " + w;
    }
    total += w.size() + 1;
  }
  return out + "\n";
}

void write_bank() {
  char tmpl[] = "/tmp/zelbench.XXXXXX";
  g_dir = mkdtemp(tmpl);
  std::mt19937 rng(2825);
  const int entries[3] = {942, 942, 941};
  for (int p = 0; p < 3; ++p) {
    std::string text = "BENCH " + std::to_string(p) + "\"1.0\n";
    const int groups = 10;
    for (int g = 0; g < groups; ++g) {
      int n = entries[p] / groups + (g < entries[p] % groups ? 1 : 0);
      char ref[16];
      std::snprintf(ref, sizeof ref, "%02d001", g + 1);
      text += std::string(ref) + " * RYHMÄ " + std::to_string(g + 1) + "\n\n";
      for (int i = 1; i <= n; ++i) {
        std::snprintf(ref, sizeof ref, "%02d%03d", g + 1, i);
        text += flowing(rng, 150, std::string(ref) + (i % 2 ? " + " : " - "));
        text += flowing(rng, 200, std::string(ref) + " ! ");
        text += "\n";
      }
    }
    std::vector<SealError> errors;
    std::string bytes = seal_text(text, errors);
    if (!errors.empty()) std::abort();
    std::string path = g_dir + "/" + tiedostonimet[0][p][0];
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    g_paths.push_back(path);
  }
  platform::install_headless();
  hakupaikka[0] = g_dir;
  hakupaikka[1] = g_dir;
  samahakupaikka = 1;
  kieli = tekstikieli = 0;
}

void BM_LoadModule(benchmark::State& state) {
  for (auto _ : state) {
    for (int p = 0; p < 3; ++p) saatavilla[0][p][0] = 1;
    int16_t mask = lataamoduli(0, 0, 0);
    if (mask != 7 || nkyseptr != 2825) state.SkipWithError("the bank did not load whole");
    benchmark::DoNotOptimize(kyseptr[nkyseptr - 1]);
  }
  state.counters["entries"] = nkyseptr;
}

// The same files through the program's byte reader, summed, not parsed.
void BM_ReadAndSum(benchmark::State& state) {
  for (auto _ : state) {
    unsigned sum = 0;
    for (int p = 0; p < 3; ++p) {
      if (avaadata(tiedostonimet[0][p][0], 1) != 0) state.SkipWithError("missing file");
      for (int c; (c = luetavu()) >= 0;) sum += static_cast<unsigned>(c);
    }
    benchmark::DoNotOptimize(sum);
  }
}

// The same files with plain reads, for scale.
void BM_RawReadAndSum(benchmark::State& state) {
  std::vector<unsigned char> buf(2048);
  for (auto _ : state) {
    unsigned sum = 0;
    for (const auto& path : g_paths) {
      int fd = ::open(path.c_str(), O_RDONLY);
      for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;)
        for (ssize_t i = 0; i < n; ++i) sum += buf[static_cast<size_t>(i)];
      ::close(fd);
    }
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_LoadModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawReadAndSum)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each benchmark's real time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  write_bank();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double load = reporter.times["BM_LoadModule"], read = reporter.times["BM_ReadAndSum"],
         raw = reporter.times["BM_RawReadAndSum"];
  if (load > 0 && read > 0 && raw > 0)
    std::printf("load / byte reader: %.2fx (target at most 5x); load / plain reads: %.2fx\n",
                load / read, load / raw);
  std::string cmd = "chmod -R u+w '" + g_dir + "'; rm -rf '" + g_dir + "'";
  if (std::system(cmd.c_str()) != 0) return 1;
  return 0;
}
