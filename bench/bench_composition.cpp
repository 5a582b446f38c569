// SPDX-License-Identifier: MIT
// Composing and paging the list of every statement (mode 0) over the
// largest bank, against one pass over the bank's entry table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bank/records.h"
#include "composition/exam_list.h"
#include "exercise/exam_setup.h"
#include "support/max_bank.h"
#include "support/ratio_reporter.h"

namespace {

void BM_ComposeAndPage(benchmark::State& state) {
  int16_t virallinen = 0, sivuja = 0;
  for (auto _ : state) {
    // Caller code 2 takes every part without asking.
    tenttiin(Kutsuja::kOhjausnappain, Kyselytapa::kKerran, virallinen, sivuja);
    benchmark::DoNotOptimize(sivuja);
  }
  if (ntenttilista != bench_support::kEntries) state.SkipWithError("the list does not hold every entry");
  state.counters["entries"] = ntenttilista;
  state.counters["pages"] = sivuja;
}

// What any walk of the list must at least do: touch every entry once.
void BM_PassOverKyseptr(benchmark::State& state) {
  for (auto _ : state) {
    unsigned sum = 0;
    for (int i = 0; i < nkyseptr; ++i) sum += kyseptr[i]->rivit + kyseptr[i]->ryhma;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["entries"] = nkyseptr;
}

BENCHMARK(BM_ComposeAndPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassOverKyseptr)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string dir = bench_support::write_max_bank();
  bench_support::use_bank_dir(dir);
  if (bench_support::load_max_bank() != 7 || nkyseptr != bench_support::kEntries) {
    std::fprintf(stderr, "the largest bank did not load whole\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  bench_support::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double compose = reporter["BM_ComposeAndPage"], pass = reporter["BM_PassOverKyseptr"];
  if (compose > 0 && pass > 0)
    std::printf("composition: mode 0 over %d entries, drawing and pages / one pass over kyseptr: %.1fx\n",
                bench_support::kEntries, compose / pass);
  bench_support::remove_dir(dir);
  return 0;
}
