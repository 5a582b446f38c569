// SPDX-License-Identifier: MIT
// The usage and version texts of zelvarin.
#include "app/about.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/release.h"

namespace {

const char kUsage[] =
    "Usage: zelvarin [SU|SV] [BW] [0] [WINPRN|ISO] [lpt1|lpt2|com1|com2|com3]\n"
    "       zelvarin --progress [K|T1|T2]\n"
    "       zelvarin --review-file NAME [K|T1|T2] [--count N]\n"
    "       zelvarin --help | -h | --version\n"
    "\n"
    "A keyboard-only trainer for the written radio-amateur examination, in\n"
    "Finnish and Swedish, for a UTF-8 terminal of at least 80 x 25 characters.\n"
    "\n"
    "Keywords, in any order and either letter case (an unknown or repeated one\n"
    "is reported on the screen and skipped):\n"
    "  SU..., SV...     Finnish or Swedish (any word that begins so, such as\n"
    "                   suomi or svenska); without one the program asks\n"
    "  BW               monochrome: normal and bold only\n"
    "  0                report NUL bytes found in the statement files\n"
    "  WINPRN, ISO      translate printed documents to ISO 8859-1\n"
    "  lpt1, lpt2       print to /dev/lp0 or /dev/lp1\n"
    "  com1, com2, com3 print to /dev/ttyS0, /dev/ttyS1 or /dev/ttyS2\n"
    "                   (the default is PRN: the print command below)\n"
    "\n"
    "Commands, without a terminal:\n"
    "  --progress       the progress per group from the history of answers\n"
    "  --review-file    write a reference file of the statements to review\n"
    "  -h, --help       show this help and end\n"
    "  --version        show the version and the licence and end\n"
    "\n"
    "Environment:\n"
    "  ZELVARIN_PRN     shell command that gets each document sent to PRN on\n"
    "                   its standard input, in UTF-8 (default: lp)\n"
    "  NO_COLOR         when set and not empty, the program runs as with BW\n"
    "  ZELVARIN_HISTORY off keeps no history of answers; it is otherwise kept in\n"
    "                   $XDG_STATE_HOME/zelvarin/history (~/.local/state/...)\n"
    "  ESCDELAY         milliseconds an Esc waits for the rest of a key's\n"
    "                   sequence before it counts alone (default 200)\n"
    "\n"
    "Keys: Esc and the main menu's X end the program; Ctrl-C is an ordinary\n"
    "key inside it.\n"
    "\n";

std::string usage() {
  std::string text = kUsage;
  text += "Data files (statements and guides) are looked for in the directory of\n"
          "the executable, ";
  text += platform::program_dir();
  text += ", then in the current directory.\n"
          "\n"
          "Manual: man zelvarin (in Finnish: man -L fi zelvarin, in Swedish:\n"
          "man -L sv zelvarin); the sealing tool: man zelvarin-sinetoi.\n";
  return text;
}

std::string version() {
  return std::string("zelvarin " ZELVARIN_VERSION "\n") + platform::kCopyright + "\n" +
         platform::kLicence + "\n";
}

}  // namespace

int answer_about_option(int argc, char** argv, std::FILE* out, std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    if (!help && std::strcmp(argv[i], "--version") != 0) continue;
    errno = 0;
    if (platform::write_stream(out, help ? usage() : version())) return 0;
    platform::write_stream(err, std::string("zelvarin: cannot write to standard output: ") +
                                    std::strerror(errno != 0 ? errno : EIO) + "\n");
    return 1;
  }
  return -1;
}
