// SPDX-License-Identifier: MIT
// The direction of the layers: a file may include only headers of its own
// layer and of the layers below it, no two modules depend on each other
// through their headers, and only the platform layer talks to the terminal
// and opens, reads or writes files with POSIX or stdio calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kKerrokset = {"platform",  "console",  "bank", "composition",
                                             "documents", "exercise", "app"};

int taso(const std::string& kerros) {
  auto i = std::find(kKerrokset.begin(), kKerrokset.end(), kerros);
  return i == kKerrokset.end() ? -1 : static_cast<int>(i - kKerrokset.begin());
}

// The POSIX or stdio file call on a line of code (comments out), or "": a
// member call (ruutu.write) or a name of the platform's is none; a FILE* that
// is only passed on is no I/O.
std::string tiedostokutsu(std::string rivi) {
  if (const size_t k = rivi.find("//"); k != std::string::npos) rivi.erase(k);
  static const std::regex posix(
      R"((^|[^\w.>:]|[^\w]::)(open|openat|creat|read|write|pread|pwrite|close|lseek|fstat|stat|lstat|mkdir|)"
      R"(unlink|rename|ftruncate|fsync|fchmod|dup|dup2|pipe)\s*\()");
  static const std::regex stdio(
      R"(\b(fopen|freopen|fdopen|fread|fwrite|fclose|fgets|fgetc|getc|fputs|fputc|putc|fprintf|vfprintf|)"
      R"(fscanf|fflush|fseek|ftell|popen|tmpfile)\s*\(|\b[io]?fstream\b)");
  std::smatch m;
  if (std::regex_search(rivi, m, posix)) return m[2].str() + "()";
  if (std::regex_search(rivi, m, stdio)) {
    std::string s = m[0].str();
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '('; }), s.end());
    return s.find("fstream") != std::string::npos ? s : s + "()";
  }
  return "";
}

// A module is a header and its source: "bank/reader".
std::string moduuli(const std::string& polku) { return polku.substr(0, polku.rfind('.')); }

struct Tulos {
  std::vector<std::string> virheet;
  std::map<std::string, std::set<std::string>> riippuu;  // module -> modules it includes
};

// Every fault of the tree under `src`, each as "file: what is wrong".
Tulos tarkasta(const fs::path& src) {
  Tulos t;
  const std::regex oma(R"(^\s*#\s*include\s+"([a-z_]+)/([a-z_0-9]+\.h)\")");
  const std::regex paate(R"(^\s*#\s*include\s+<(n?curses\w*\.h|term\.h|termios\.h)>)");
  std::vector<fs::path> tiedostot;
  for (const auto& e : fs::recursive_directory_iterator(src))
    if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
      tiedostot.push_back(e.path());
  std::sort(tiedostot.begin(), tiedostot.end());
  for (const auto& p : tiedostot) {
    const std::string nimi = fs::relative(p, src).generic_string();
    const std::string kerros = nimi.substr(0, nimi.find('/'));
    const int oma_taso = taso(kerros);
    if (oma_taso < 0) {
      t.virheet.push_back(nimi + ": not in a layer folder");
      continue;
    }
    std::ifstream in(p);
    std::string rivi;
    std::smatch m;
    while (std::getline(in, rivi)) {
      if (std::regex_search(rivi, m, paate) && kerros != "platform")
        t.virheet.push_back(nimi + ": includes <" + m[1].str() + ">, which only the platform may");
      if (kerros != "platform")
        if (const std::string kutsu = tiedostokutsu(rivi); !kutsu.empty())
          t.virheet.push_back(nimi + ": file I/O with " + kutsu + ", which only the platform may");
      if (!std::regex_search(rivi, m, oma)) continue;
      const std::string kohde = m[1].str() + "/" + m[2].str();
      const int sen_taso = taso(m[1].str());
      if (sen_taso < 0 || !fs::exists(src / kohde))
        t.virheet.push_back(nimi + ": includes \"" + kohde + "\", which is no header of a layer");
      else if (sen_taso > oma_taso)
        t.virheet.push_back(nimi + ": includes \"" + kohde + "\" of a higher layer");
      else if (moduuli(kohde) != moduuli(nimi))
        t.riippuu[moduuli(nimi)].insert(moduuli(kohde));
    }
  }
  // A cycle of modules, found depth first: the first module seen again on the path.
  std::map<std::string, int> tila;  // 1 on the path, 2 done
  std::vector<std::string> polku;
  std::function<void(const std::string&)> kay = [&](const std::string& m) {
    tila[m] = 1;
    polku.push_back(m);
    for (const auto& n : t.riippuu[m]) {
      if (tila[n] == 1) {
        std::string kierros;
        for (auto i = std::find(polku.begin(), polku.end(), n); i != polku.end(); ++i) kierros += *i + " -> ";
        t.virheet.push_back("cycle: " + kierros + n);
      } else if (tila[n] == 0) {
        kay(n);
      }
    }
    polku.pop_back();
    tila[m] = 2;
  };
  for (const auto& [m, _] : std::map(t.riippuu))
    if (tila[m] == 0) kay(m);
  return t;
}

std::string yhteen(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += x + "\n";
  return s;
}

TEST(Layers, TheSourceTreeIncludesOnlyDownwardsWithoutCycles) {
  const Tulos t = tarkasta(fs::path(ZELVARIN_SOURCE_DIR) / "src");
  EXPECT_TRUE(t.virheet.empty()) << yhteen(t.virheet);
  EXPECT_GT(t.riippuu.size(), 20u) << "the check found too few modules to be reading the tree";
}

// The check itself, on a small tree with one fault of each kind.
TEST(Layers, EachKindOfFaultIsFound) {
  const fs::path src = fs::temp_directory_path() / ("layers_" + std::to_string(::getpid()));
  fs::remove_all(src);
  auto kirjoita = [&](const std::string& nimi, const std::string& teksti) {
    fs::create_directories((src / nimi).parent_path());
    std::ofstream(src / nimi) << teksti;
  };
  kirjoita("platform/screen.h", "#include <curses.h>\n");
  kirjoita("console/state.h", "#include \"platform/screen.h\"\n");
  kirjoita("bank/reader.h", "#include \"console/state.h\"\n");
  kirjoita("bank/reader.cpp", "#include \"bank/reader.h\"\n#include \"composition/list.h\"\n");
  kirjoita("composition/list.h", "#include \"composition/pick.h\"\n");
  kirjoita("composition/pick.h", "#include \"composition/list.h\"\n");
  kirjoita("exercise/driver.cpp", "#include <termios.h>\n#include \"exercise/gone.h\"\n");
  kirjoita("tools/x.cpp", "\n");
  kirjoita("documents/papers.cpp",
           "  int fd = ::open(p, O_RDONLY);  // one call a line is enough\n"
           "  ruutu.write(x); a->read(); platform::read_bytes(fd, b, 1); luetavu(); // ::close(fd)\n"
           "  FILE* f = std::fopen(p, \"r\");\n"
           "  if (write(fd, b, n) < 0) std::fprintf(stderr, \"x\");\n"
           "  std::ofstream out(p);\n");
  kirjoita("platform/files.cpp", "  ::read(fd, b, n);\n");
  const std::string v = yhteen(tarkasta(src).virheet);
  fs::remove_all(src);
  EXPECT_EQ(v,
            "bank/reader.cpp: includes \"composition/list.h\" of a higher layer\n"
            "documents/papers.cpp: file I/O with open(), which only the platform may\n"
            "documents/papers.cpp: file I/O with fopen(), which only the platform may\n"
            "documents/papers.cpp: file I/O with write(), which only the platform may\n"
            "documents/papers.cpp: file I/O with ofstream, which only the platform may\n"
            "exercise/driver.cpp: includes <termios.h>, which only the platform may\n"
            "exercise/driver.cpp: includes \"exercise/gone.h\", which is no header of a layer\n"
            "tools/x.cpp: not in a layer folder\n"
            "cycle: composition/list -> composition/pick -> composition/list\n");
}

}  // namespace
