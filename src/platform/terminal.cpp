// SPDX-License-Identifier: MIT
// The terminal back end: ncursesw on /dev/tty, so a redirected standard
// output stays clean. Cells are drawn as their code-page glyphs, never as raw
// bytes, so no data file can send control sequences to the terminal.
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/locale.h"
#include "platform/platform.h"
#include "platform/safe_files.h"

namespace platform {


namespace {

// DOS palette index (0..7) to curses colour: blue and red, cyan and brown swap.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The DOS palette itself, for terminals that can show any colour.
constexpr unsigned kDosRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The nearest entry of the 256-colour palette's 6 x 6 x 6 cube (levels 0, 95,
// 135, 175, 215, 255), for terminals whose palette cannot be set.
int cube_index(unsigned rgb) {
  auto level = [](unsigned v) {
    static constexpr unsigned kLevels[6] = {0, 95, 135, 175, 215, 255};
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if ((v > kLevels[i] ? v - kLevels[i] : kLevels[i] - v) <
          (v > kLevels[best] ? v - kLevels[best] : kLevels[best] - v))
        best = i;
    return best;
  };
  return 16 + 36 * level(rgb >> 16) + 6 * level((rgb >> 8) & 0xFF) + level(rgb & 0xFF);
}

// How the DOS colours reach this terminal.
enum class Palette {
  kDirect,     // any RGB value (a direct-colour terminfo entry)
  kRedefined,  // 256 colours whose entries 16..31 the program sets to the DOS ones
  kCube,       // 256 fixed colours: the nearest of each
  kAnsi,       // the 8 or 16 colours of the terminal's own palette
};

// The curses colour number of DOS colour c (0..15) under palette p.
int curses_colour(Palette p, int c) {
  switch (p) {
    case Palette::kDirect: return static_cast<int>(kDosRgb[c]);
    case Palette::kRedefined: return 16 + c;
    case Palette::kCube: return cube_index(kDosRgb[c]);
    case Palette::kAnsi: break;
  }
  return kCursesColour[c & 7] + ((c & 8) ? 8 : 0);
}

// What the signal handlers need to put the terminal back, gathered at start.
int g_tty_fd = -1;
struct termios g_saved_termios;
bool g_have_termios = false;
char g_restore_seq[256];
size_t g_restore_len = 0;

void restore_terminal_raw() {
  if (g_tty_fd < 0) return;
  if (g_restore_len) {
    ssize_t r = write(g_tty_fd, g_restore_seq, g_restore_len);
    (void)r;
  }
  if (g_have_termios) tcsetattr(g_tty_fd, TCSANOW, &g_saved_termios);
}

// Monochrome as the program asked for it (BW, NO_COLOR): drawn in the
// terminal's own colours, high intensity as bold.
bool g_mono = false;

const char* string_cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

// Bracketed paste on and off (terminals that lack it ignore both).
constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";

// A capability as the terminal must get it: tputs turns its $<..> padding
// into pad characters or nothing, never the literal text.
std::string* g_padded_out = nullptr;
int collect_char(int c) {
  g_padded_out->push_back(static_cast<char>(c));
  return c;
}
std::string padded_cap(const char* name) {
  std::string out;
  if (const char* s = string_cap(name)) {
    g_padded_out = &out;
    tputs(s, 1, collect_char);
    g_padded_out = nullptr;
  }
  return out;
}

void append_bytes(const std::string& s) {
  if (g_restore_len + s.size() >= sizeof g_restore_seq) return;
  std::memcpy(g_restore_seq + g_restore_len, s.data(), s.size());
  g_restore_len += s.size();
}

void append_cap(const char* name) { append_bytes(padded_cap(name)); }

void tty_write(const std::string& s) {
  ssize_t r = write(g_tty_fd, s.data(), s.size());
  (void)r;
}

class TerminalBackend : public Backend {
 public:
  TerminalBackend(FILE* tty, SCREEN* scr, bool mono, KeyDecoder decoder)
      : tty_(tty), scr_(scr), mono_(mono), decoder_(std::move(decoder)) {
    set_term(scr_);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // the decoder reads the sequences, see take_key
    meta(stdscr, TRUE);
    // Keypad-transmit mode, in which the key caps hold, as curses would set
    // it (after keypad(FALSE), which sends rmkx), and bracketed paste, so
    // that pasted text arrives marked and is never taken as typed keys.
    // Written at once: curses has sent its rmkx already.
    tty_write(padded_cap("smkx"));
    tty_write(kPasteOn);
    scrollok(stdscr, FALSE);
    idlok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    if (!has_colors()) mono_ = true;
    if (!mono_) start_colours();
    curs_set(1);
    invalidate();
    clock_gettime(CLOCK_MONOTONIC, &busy_since_);
    // ZELVARIN_PAUSE_SCALE multiplies every pause (0: no waiting), so that
    // recorded sessions and benchmarks need not sit through the fixed waits.
    if (const char* s = std::getenv("ZELVARIN_PAUSE_SCALE")) {
      char* end = nullptr;
      double v = std::strtod(s, &end);
      if (end != s && v >= 0) pause_scale_ = v;
    }
  }

  // One pair per background (8) and foreground (16, or 8 with bold for
  // bright where the terminal has fewer colours), in the DOS palette's own
  // colours wherever the terminal can show them.
  void start_colours() {
    start_color();
    colours_started_ = true;
    if (COLORS >= 0x1000000) {
      palette_ = Palette::kDirect;
    } else if (COLORS >= 256 && can_change_color()) {
      palette_ = Palette::kRedefined;
      append_cap("oc");  // a signal's restore gives the terminal its palette back
      // Curses counts in thousandths; rounded up, they come back as the same byte.
      auto part = [](unsigned v) { return static_cast<short>((v * 1000 + 254) / 255); };
      for (int c = 0; c < 16; ++c)
        init_color(static_cast<short>(16 + c), part(kDosRgb[c] >> 16), part((kDosRgb[c] >> 8) & 0xFF),
                   part(kDosRgb[c] & 0xFF));
    } else if (COLORS >= 256) {
      palette_ = Palette::kCube;
    } else {
      palette_ = Palette::kAnsi;
    }
    bright_colours_ = COLORS >= 16 && COLOR_PAIRS > 128;
    const int fgs = bright_colours_ ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < fgs; ++fg) {
        int pair = 1 + bg * fgs + fg;
        if (pair >= COLOR_PAIRS) continue;
        int f = curses_colour(palette_, fg);
        // The key help bar is white on brown; in a palette the program cannot
        // know, brown is the terminal's yellow (xterm's is light), on which
        // only black reads.
        if (palette_ == Palette::kAnsi && bg == 6 && (fg & 7) == 7) f = COLOR_BLACK;
        init_extended_pair(pair, f, curses_colour(palette_, bg));
      }
  }

  void invalidate() {
    for (auto& row : shown_)
      for (auto& c : row) c = Cell{0, 0xFF};
    clearok(curscr, TRUE);
  }

  bool big_enough() const { return LINES >= kRows && COLS >= kColumns; }

  void show_notice() {
    erase();
    const char* text = "80 × 25: suurenna ikkunaa -- förstora fönstret -- enlarge the window";
    int len = 68;
    int x = COLS > len ? (COLS - len) / 2 : 0;
    mvaddstr(LINES / 2, x, text);
    refresh();
    notice_shown_ = true;
  }

  // Updates asked for in quick succession while a key is handled are
  // coalesced: the terminal gets only what stands when the program waits (a
  // key read, a pause), or every kBusyMs during long work, never a
  // half-drawn state such as a key help bar cleared before its text.
  void present() override {
    dirty_ = true;
    if (ms_since(busy_since_) >= kBusyMs) render();
  }

  static long ms_since(const struct timespec& t) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - t.tv_sec) * 1000L + (now.tv_nsec - t.tv_nsec) / 1000000L;
  }

  void render() {
    dirty_ = false;
    clock_gettime(CLOCK_MONOTONIC, &busy_since_);
    if (!big_enough()) {
      show_notice();
      return;
    }
    if (notice_shown_) {
      notice_shown_ = false;
      erase();
      invalidate();
    }
    if (drawn_mono_ != (mono_ || g_mono)) {
      drawn_mono_ = mono_ || g_mono;
      // Curses counts pair 0 as white on black once colours are started and
      // sends those when it clears: monochrome makes it the terminal's own.
      if (colours_started_)
        assume_default_colors(drawn_mono_ ? -1 : curses_colour(palette_, 7),
                              drawn_mono_ ? -1 : curses_colour(palette_, 0));
      invalidate();
    }
    for (int y = 1; y <= kRows; ++y)
      for (int x = 1; x <= kColumns; ++x) {
        Cell c = platform::cell(x, y);
        if (shown_[y - 1][x - 1] == c) continue;
        shown_[y - 1][x - 1] = c;
        draw_cell(x, y, c);
      }
    int cx, cy;
    cursor_position(cx, cy);
    move(cy - 1, cx - 1);
    refresh();
  }

  void draw_cell(int x, int y, Cell c) {
    wchar_t wc[2] = {static_cast<wchar_t>(c.ch == 0 || c.ch == 0xFF ? L' ' : kCp437Glyph[c.ch]), 0};
    attr_t a = A_NORMAL;
    short pair = 0;
    int fg = c.attr & 15, bg = (c.attr >> 4) & 7;
    // Pair 0 is the terminal's own foreground and background: no colour sent.
    if (drawn_mono_) {
      if (fg & 8) a |= A_BOLD;
      if (bg != 0) a |= A_REVERSE;
    } else {
      int fgs = bright_colours_ ? 16 : 8;
      int f = bright_colours_ ? fg : (fg & 7);
      // Light grey on black is pair 0 itself, which curses returns to after
      // every update: ordinary text then needs no colour sequences at all.
      pair = f == 7 && bg == 0 ? 0 : static_cast<short>(1 + bg * fgs + f);
      if (pair >= COLOR_PAIRS) pair = 0;
      if (!bright_colours_ && (fg & 8) && !(palette_ == Palette::kAnsi && bg == 6 && (fg & 7) == 7))
        a |= A_BOLD;
    }
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvadd_wch(y - 1, x - 1, &cc);
  }

  static int64_t now_ms() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  }

  std::optional<Key> next_key(bool wait) override {
    if (wait && dirty_) render();
    std::optional<Key> k = take_key(wait);
    if (k) clock_gettime(CLOCK_MONOTONIC, &busy_since_);
    return k;
  }

  // Curses hands over the terminal's bytes as they are (no keypad decoding);
  // the decoder makes keys of them. Without waiting, only what has arrived
  // is read, and a sequence still inside its time-out is no key yet.
  std::optional<Key> take_key(bool wait) {
    for (;;) {
      if (std::optional<Key> k = decoder_.take()) {
        if (!big_enough()) continue;  // no keys while the notice stands
        return k;
      }
      const int64_t pending = decoder_.wait_ms(now_ms());
      timeout(!wait ? 0 : pending < 0 ? -1 : static_cast<int>(pending));
      const int c = getch();
      if (c == ERR) {
        decoder_.expire(now_ms());
        if (!wait && !decoder_.has_key()) return std::nullopt;
      } else if (c == KEY_RESIZE) {
        render();
      } else if (c >= 0 && c <= 0xFF) {
        decoder_.feed(static_cast<uint8_t>(c), now_ms());
      } else {
        decoder_.feed_unknown(now_ms());  // a code curses made itself
      }
    }
  }

  void beep(int, int) override { ::beep(); }

  void pause(int ms) override {
    ms = static_cast<int>(ms * pause_scale_);
    if (ms <= 0) return;
    if (dirty_) render();
    struct timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
  }

  [[noreturn]] void finish(int status, const std::string& last_screen) override {
    endwin();
    restore_terminal_raw();
    if (!last_screen.empty()) std::fputs(last_screen.c_str(), stderr);
    std::fflush(stderr);
    std::exit(status);
  }

 private:
  [[maybe_unused]] FILE* tty_;  // the terminal stays open for the whole run
  SCREEN* scr_;
  bool mono_;
  bool bright_colours_ = false;
  bool drawn_mono_ = false;  // the cells on the terminal are drawn monochrome
  bool colours_started_ = false;
  Palette palette_ = Palette::kAnsi;
  bool notice_shown_ = false;
  double pause_scale_ = 1.0;
  static constexpr long kBusyMs = 40;
  bool dirty_ = false;
  struct timespec busy_since_{};
  Cell shown_[kRows][kColumns];
  KeyDecoder decoder_;
};

const char* unusable_terminal_text() {
  return in_user_language("zelvarin: päätettä ei voi käyttää (tarkista TERM)\n",
                          "zelvarin: terminalen kan inte användas (kontrollera TERM)\n",
                          "zelvarin: the terminal cannot be used (check TERM)\n");
}

}  // namespace

void set_monochrome(bool mono) { g_mono = mono; }

std::unique_ptr<Backend> make_terminal_backend(bool monochrome) {
  // A locale of another character set would garble the screen and drop ä ö å.
  if (const std::string charset = unusable_charset(); !charset.empty()) {
    std::fprintf(stderr,
                 in_user_language(
                     "zelvarin: kieliasetuksen merkistö %s ei ole UTF-8; ota käyttöön "
                     "UTF-8-kieliasetus (esimerkiksi LANG=fi_FI.UTF-8)\n",
                     "zelvarin: språkinställningens teckenuppsättning %s är inte UTF-8; välj "
                     "en UTF-8-inställning (till exempel LANG=sv_FI.UTF-8)\n",
                     "zelvarin: the locale's character set %s is not UTF-8; choose a UTF-8 "
                     "locale (such as LANG=C.UTF-8)\n"),
                 charset.c_str());
    return nullptr;
  }
  const char* cs = nl_langinfo(CODESET);
  if (cs == nullptr || (std::strcmp(cs, "UTF-8") != 0 && std::strcmp(cs, "utf8") != 0))
    std::setlocale(LC_ALL, "C.UTF-8");
  FILE* tty = std::fopen("/dev/tty", "r+");
  if (tty == nullptr) {
    std::fputs(in_user_language("zelvarin: ei päätettä (/dev/tty ei aukea)\n",
                                "zelvarin: ingen terminal (/dev/tty kan inte öppnas)\n",
                                "zelvarin: no terminal (/dev/tty cannot be opened)\n"),
               stderr);
    return nullptr;
  }
  g_tty_fd = fileno(tty);
  // An unknown terminal, or one that cannot address the cursor (dumb, a
  // printing terminal), would only garble the screen: refused before curses
  // sends it anything.
  int term_error = 0;
  bool usable = setupterm(nullptr, g_tty_fd, &term_error) == OK;
  if (usable) {
    char* cup = tigetstr(const_cast<char*>("cup"));
    usable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
  }
  if (!usable) {
    std::fputs(unusable_terminal_text(), stderr);
    std::fclose(tty);
    g_tty_fd = -1;
    return nullptr;
  }
  g_have_termios = tcgetattr(g_tty_fd, &g_saved_termios) == 0;
  // Before newterm: curses takes only signals still at their default, and its
  // own SIGTERM handler would end the program with status 1, not by the signal.
  install_signal_handlers(restore_terminal_raw);
  SCREEN* scr = newterm(nullptr, tty, tty);
  if (scr == nullptr) {
    std::fputs(unusable_terminal_text(), stderr);
    std::fclose(tty);
    g_tty_fd = -1;
    return nullptr;
  }
  g_restore_len = 0;
  append_cap("sgr0");
  append_cap("cnorm");
  append_cap("rmkx");
  append_bytes(kPasteOff);
  append_cap("rmcup");
  // What terminfo says of the keys of this TERM; the decoder adds the
  // sequences other terminals send.
  std::vector<std::pair<std::string, std::string>> caps;
  for (const std::string& name : terminfo_key_caps())
    if (const char* s = string_cap(name.c_str())) caps.emplace_back(name, s);
  return std::make_unique<TerminalBackend>(tty, scr, monochrome || g_mono,
                                           KeyDecoder(caps, esc_timeout_ms(std::getenv("ESCDELAY"))));
}

}  // namespace platform
