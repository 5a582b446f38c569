// SPDX-License-Identifier: MIT
// Writing a 60-statement K exam paper and its answer template, against
// writing the same bytes with one write to the same kind of target: memory,
// and a file on /dev/shm. The target is at most 5x.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bank/records.h"
#include "composition/exam_list.h"
#include "console/filename.h"
#include "console/output.h"
#include "documents/papers.h"
#include "exercise/exam_setup.h"
#include "platform/devices.h"
#include "support/max_bank.h"
#include "support/ratio_reporter.h"

namespace {

class MemorySink : public platform::Sink {
 public:
  explicit MemorySink(std::string* out) : out_(out) {}
  bool write(std::string_view bytes, bool) override {
    out_->append(bytes);
    return true;
  }
  bool close() override { return true; }

 private:
  std::string* out_;
};

const std::string kShmPath = "/dev/shm/zelvarin-bench-paper-" + std::to_string(getpid());
std::string g_paper, g_template;  // the documents' bytes, for the one-write targets

using SinkMaker = std::unique_ptr<platform::Sink> (*)(std::string*);
std::unique_ptr<platform::Sink> to_memory(std::string* out) { return std::make_unique<MemorySink>(out); }
std::unique_ptr<platform::Sink> to_shm(std::string*) { return platform::open_file_sink(kShmPath); }

// Both documents; the end marker of each closes it.
void write_both(SinkMaker make, std::string* paper, std::string* templ) {
  tuloste.avaa(make(paper), kKohdeTiedosto, "koe");
  kirjoitakoe(Kutsuja::kOhjausnappain, &tuloste, 0, kEtuliite);
  tuloste.avaa(make(templ), kKohdeTiedosto, "kaavain");
  kirjoitakoe(Kutsuja::kOhjausnappain, &tuloste, 1, kEtuliite);
}

void one_write_each(SinkMaker make, std::string* a, std::string* b) {
  for (auto [bytes, out] : {std::pair{&g_paper, a}, std::pair{&g_template, b}}) {
    auto sink = make(out);
    sink->write(*bytes, false);
    sink->close();
  }
}

void BM_PaperToMemory(benchmark::State& state) {
  std::string paper, templ;
  for (auto _ : state) {
    paper.clear();
    templ.clear();
    write_both(to_memory, &paper, &templ);
  }
  if (paper != g_paper || templ != g_template) state.SkipWithError("the documents changed between runs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (paper.size() + templ.size())));
}

void BM_OneWriteToMemory(benchmark::State& state) {
  std::string paper, templ;
  for (auto _ : state) {
    paper.clear();
    templ.clear();
    one_write_each(to_memory, &paper, &templ);
    benchmark::DoNotOptimize(paper.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (paper.size() + templ.size())));
}

// The same bytes appended a line at a time: what any writer that builds its
// lines as it goes must at least do, for scale.
void BM_LineByLineToMemory(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    for (const std::string* doc : {&g_paper, &g_template}) {
      out.clear();
      std::string_view rest(*doc);
      for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
        out.append(rest.substr(0, end + 1));
      out.append(rest);
      benchmark::DoNotOptimize(out.data());
    }
  }
}

void BM_PaperToShmFile(benchmark::State& state) {
  for (auto _ : state) write_both(to_shm, nullptr, nullptr);
}

void BM_OneWriteToShmFile(benchmark::State& state) {
  for (auto _ : state) one_write_each(to_shm, nullptr, nullptr);
}

BENCHMARK(BM_PaperToMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneWriteToMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineByLineToMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaperToShmFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneWriteToShmFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string dir = bench_support::write_max_bank();
  bench_support::use_bank_dir(dir);
  if (bench_support::load_max_bank() != 7) {
    std::fprintf(stderr, "the largest bank did not load whole\n");
    return 1;
  }
  int16_t virallinen = 0, sivuja = 0;
  tenttiin(Kutsuja::kOhjausnappain, Kyselytapa::kArvottu, virallinen, sivuja);  // the drawn exam, every part
  std::snprintf(tutkintoviite, sizeof tutkintoviite, "%s", "SUURIN-1");
  int statements = ntenttilista;
  // The first write switches the bank to the paper layout; the runs start after it.
  write_both(to_memory, &g_paper, &g_template);
  g_paper.clear();
  g_template.clear();
  write_both(to_memory, &g_paper, &g_template);

  benchmark::Initialize(&argc, argv);
  bench_support::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double mem = reporter["BM_PaperToMemory"], mem1 = reporter["BM_OneWriteToMemory"];
  double lines = reporter["BM_LineByLineToMemory"];
  double shm = reporter["BM_PaperToShmFile"], shm1 = reporter["BM_OneWriteToShmFile"];
  std::printf("paper: %d statements, paper %zu + template %zu bytes; into memory %.1fx one write "
              "(target at most 5x; %.1fx appending the same lines one by one); "
              "to a /dev/shm file %.1fx one write (target at most 5x)\n",
              statements, g_paper.size(), g_template.size(), mem1 > 0 ? mem / mem1 : 0,
              lines > 0 ? mem / lines : 0, shm1 > 0 ? shm / shm1 : 0);
  unlink(kShmPath.c_str());
  bench_support::remove_dir(dir);
  return 0;
}
