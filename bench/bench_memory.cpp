// SPDX-License-Identifier: MIT
// Memory of the largest bank: the peak resident memory of this small program
// with the bank loaded, and the heap the bank itself takes, each against the
// bytes of the bank's texts. The bank's own heap is kept below 3x its texts.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bank/records.h"
#include "support/max_bank.h"

namespace {

// A field of /proc/self/status in kB, or -1.
long status_kb(const std::string& key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

size_t heap_in_use() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void BM_MaxBankMemory(benchmark::State& state) {
  std::string dir = bench_support::write_max_bank();
  bench_support::use_bank_dir(dir);
  // Forget the peak of writing the files: only the load counts.
  std::ofstream("/proc/self/clear_refs") << "5";
  long rss_before = status_kb("VmRSS");
  size_t heap_before = heap_in_use();
  int16_t mask = 0;
  for (auto _ : state) mask = bench_support::load_max_bank();
  long peak = status_kb("VmHWM");
  size_t heap_after = heap_in_use();
  if (mask != 7 || nkyseptr != bench_support::kEntries) {
    state.SkipWithError("the largest bank did not load whole");
    bench_support::remove_dir(dir);
    return;
  }
  const double text = static_cast<double>(bench_support::bank_text_bytes());
  const double bank = static_cast<double>(heap_after - heap_before);
  state.counters["text_B"] = text;
  state.counters["bank_heap_B"] = bank;
  state.counters["bank_ratio"] = bank / text;
  state.counters["peak_rss_kB"] = static_cast<double>(peak);
  state.counters["peak_ratio"] = peak * 1024.0 / text;
  state.counters["rss_growth_ratio"] = (peak - rss_before) * 1024.0 / text;
  std::printf("memory: %d entries, texts %.0f bytes; bank heap %.0f bytes = %.2fx the texts (limit 3x); "
              "peak resident %ld kB = %.2fx the texts (%.2fx for the growth during the load)\n",
              nkyseptr, text, bank, bank / text, peak, peak * 1024.0 / text, (peak - rss_before) * 1024.0 / text);
  bench_support::remove_dir(dir);
}

}  // namespace

BENCHMARK(BM_MaxBankMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
