// SPDX-License-Identifier: MIT
// Test harness implementation.
#include "support/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/startup.h"
#include "bank/sealing.h"
#include "console/state.h"

namespace testing_support {

TempDir::TempDir() {
  char tmpl[] = "/tmp/zeltest.XXXXXX";
  char* p = mkdtemp(tmpl);
  if (p == nullptr) std::abort();
  path_ = p;
  char buf[4096];
  if (getcwd(buf, sizeof buf)) old_cwd_ = buf;
  if (chdir(path_.c_str()) != 0) std::abort();
}

TempDir::~TempDir() {
  if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0) {
  }
  std::string cmd = "chmod -R u+w '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
  if (std::system(cmd.c_str()) != 0) {
  }
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream f(file(name), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream f(file(name), std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool TempDir::exists(const std::string& name) const {
  struct stat st;
  return ::stat(file(name).c_str(), &st) == 0;
}

void seal(const std::string& path, const std::string& utf8) {
  std::vector<SealError> errors;
  std::string bytes = seal_text(utf8, errors);
  ASSERT_TRUE(errors.empty()) << path << ":" << errors[0].line << ":" << errors[0].column << " "
                              << errors[0].why;
  ::chmod(path.c_str(), 0644);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ProgramTest::SetUp() {
  // A user's NO_COLOR would make every colour monochrome.
  ::unsetenv("NO_COLOR");
  reset_program_state();
  platform::install_headless();
  ruutu.activate();
  program_dir_ = dir_.path() + "/prog";
  ::mkdir(program_dir_.c_str(), 0755);
  platform::set_program_dir(program_dir_);
  hakupaikka[0] = program_dir_;
  hakupaikka[1] = dir_.path();
  samahakupaikka = 0;
  kieli = tekstikieli = 0;
  // A candidate's history goes to the test's own directory, never to $HOME.
  ::setenv("XDG_STATE_HOME", (dir_.path() + "/state").c_str(), 1);
  ::unsetenv("ZELVARIN_HISTORY");
}

void ProgramTest::TearDown() {
  platform::set_program_dir("");
  reset_program_state();
}

platform::HeadlessBackend& ProgramTest::backend() {
  return dynamic_cast<platform::HeadlessBackend&>(platform::backend());
}

std::string ProgramTest::row(int y) {
  std::string r = platform::row_text(y);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::string ProgramTest::screen() {
  std::string out;
  for (int y = 1; y <= platform::kRows; ++y) out += row(y) + "\n";
  return out;
}

uint8_t ProgramTest::attr(int x, int y) { return platform::cell(x, y).attr; }

namespace {

std::vector<std::string> rivit(const std::string& block) {
  std::vector<std::string> out;
  size_t start = block.front() == '\n' ? 1 : 0;  // a raw literal may open on its own line
  for (size_t end; (end = block.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(block.substr(start, end - start));
  if (start < block.size()) out.push_back(block.substr(start));
  return out;
}

std::string ilman_loppuvaleja(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

::testing::AssertionResult ProgramTest::screen_is(const std::string& golden) {
  const auto odotetut = rivit(golden);
  std::string erot;
  for (int y = 1; y <= platform::kRows; ++y) {
    std::string odotettu = y <= static_cast<int>(odotetut.size()) ? ilman_loppuvaleja(odotetut[y - 1]) : "";
    if (row(y) != odotettu)
      erot += "row " + std::to_string(y) + ": expected \"" + odotettu + "\"\n        was \"" + row(y) + "\"\n";
  }
  if (odotetut.size() > static_cast<size_t>(platform::kRows)) erot += "the block has more than 25 rows\n";
  if (erot.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << erot << "the screen:\n" << screen();
}

::testing::AssertionResult ProgramTest::colours_are(const std::string& golden,
                                                    const std::map<char, uint8_t>& legend) {
  const auto odotetut = rivit(golden);
  std::string erot;
  for (size_t y = 1; y <= odotetut.size() && y <= static_cast<size_t>(platform::kRows); ++y) {
    const std::string& r = odotetut[y - 1];
    for (size_t x = 1; x <= r.size() && x <= static_cast<size_t>(platform::kColumns); ++x) {
      char c = r[x - 1];
      if (c == ' ') continue;
      auto a = legend.find(c);
      if (a == legend.end()) return ::testing::AssertionFailure() << "'" << c << "' is not in the legend";
      uint8_t oli = attr(static_cast<int>(x), static_cast<int>(y));
      if (oli != a->second)
        erot += "(" + std::to_string(x) + ", " + std::to_string(y) + ") '" + c + "': expected " +
                std::to_string(a->second) + ", was " + std::to_string(oli) + "\n";
    }
  }
  if (erot.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << erot;
}

void ProgramTest::data_file(const std::string& name, const std::string& utf8) {
  seal(program_dir_ + "/" + name, utf8);
}

int ProgramTest::run_program(const std::vector<std::string>& args) {
  std::vector<std::string> store = {"zelvarin"};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);
  reset_program_state();
  try {
    zelvarin_main(static_cast<int>(store.size()), argv.data());
  } catch (const platform::ProgramExit& e) {
    last_screen_ = e.last_screen;
    return e.status;
  } catch (const platform::ScriptEnd&) {
    return -1;
  }
}

}  // namespace testing_support
