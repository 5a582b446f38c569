// SPDX-License-Identifier: MIT
// Loading a bank of the largest size (2825 entries in the three parts of
// module K) against reading and summing the same bytes without parsing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bank/datafile.h"
#include "bank/modules.h"
#include "support/max_bank.h"

namespace {

std::string g_dir;

void BM_LoadModule(benchmark::State& state) {
  for (auto _ : state) {
    int16_t mask = bench_support::load_max_bank();
    if (mask != 7 || nkyseptr != bench_support::kEntries) state.SkipWithError("the bank did not load whole");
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
    for (int p = 0; p < 3; ++p) {
      std::string path = g_dir + "/" + tiedostonimet[0][p][0];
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
  g_dir = bench_support::write_max_bank();
  bench_support::use_bank_dir(g_dir);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double load = reporter.times["BM_LoadModule"], read = reporter.times["BM_ReadAndSum"],
         raw = reporter.times["BM_RawReadAndSum"];
  if (load > 0 && read > 0 && raw > 0)
    std::printf("load / byte reader: %.2fx; load / plain reads: %.2fx (target at most 5x)\n",
                load / read, load / raw);
  bench_support::remove_dir(g_dir);
  return 0;
}
