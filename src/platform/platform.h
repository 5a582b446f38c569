// SPDX-License-Identifier: MIT
// The machine the rest of the program believes it runs on: an 80 x 25 screen
// of code-page-437 cells written through text areas, a keyboard that delivers
// whole keys (platform/keys.h; as bytes, 0 + scan code for function and
// cursor keys), a speaker, a clock,
// files and devices, and the end of the program. The back ends (a terminal
// through curses, the web page, and the headless one of the tests in
// tests/support) sit behind the Backend interface.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace platform {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// ---- Screen --------------------------------------------------------------

// A text area keeps its own window (1-based absolute), attribute and cursor
// (relative to the window). Every operation makes it the current area, whose
// cursor is the hardware cursor.
class Area {
 public:
  Area();
  // An area with this window from the start; it is not made current.
  Area(int x1, int y1, int x2, int y2);
  void window(int x1, int y1, int x2, int y2);
  int left() const { return x1_; }
  int top() const { return y1_; }
  int right() const { return x2_; }
  int bottom() const { return y2_; }
  int width() const { return x2_ - x1_ + 1; }
  int height() const { return y2_ - y1_ + 1; }

  void textattr(uint8_t a);
  uint8_t attr() const { return attr_; }
  void gotoxy(int x, int y);
  int wherex() const { return cx_; }
  int wherey() const { return cy_; }

  void put(uint8_t ch);
  void write(std::string_view cp437);
  // A message: each row it writes on is cleared after its text (at a line
  // end and at the end), so it never runs into what stood there.
  void write_clean(std::string_view cp437);
  void printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void vprintf(const char* fmt, va_list ap);
  void clrscr();
  void clreol();
  void delline();
  void activate();

 private:
  void line_feed();
  int x1_ = 1, y1_ = 1, x2_ = kColumns, y2_ = kRows;
  uint8_t attr_ = 7;
  int cx_ = 1, cy_ = 1;
};

Area* current_area();
Cell cell(int x, int y);                 // absolute, 1-based
void put_cell(int x, int y, Cell c);     // moves no cursor, never scrolls
std::vector<Cell> save_rect(int x1, int y1, int x2, int y2);
void restore_rect(int x1, int y1, int x2, int y2, const std::vector<Cell>& cells);
void cursor_position(int& x, int& y);    // absolute, of the current area
uint8_t normal_attr();                   // 7, light grey on black, drawn in the terminal's own colours
std::string row_text(int y, int last_x = kColumns);  // UTF-8, trailing blanks kept
void reset_screen();                     // blank grid, fresh areas (tests)
void flush();                            // present the grid on the back end

// ---- Keyboard, sound, time ---------------------------------------------------

Key wait_key();       // the next whole key (the screen is flushed first)
bool key_waiting();   // true only for a complete key already typed
void drop_waiting_keys();  // the keys typed ahead, dropped
// The same keys one byte at a time: a scan key is 0 and then its scan code,
// a paste 0 and scan::kUnknown.
int read_key();
void beep(int hz, int ms);
void pause_ms(int ms);

struct Date {
  int year;   // full year
  int month;  // 1..12
  int day;    // 1..31
};
Date today();
int64_t now_seconds();

// ---- End ----------------------------------------------------------------

// Ends the program. With keep_message the rows down to the cursor are
// written again on standard error after the terminal is restored.
[[noreturn]] void exit_program(int status, bool keep_message = true);

// Text that the program writes to "standard output" (data-file errors,
// diagnostics): a message in the current area (Area::write_clean), and when
// standard output is no terminal, there too in UTF-8 without its CRs. The
// printf form cuts its text at 2047 bytes.
void stdout_write(std::string_view cp437);
void stdout_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- Back ends ----------------------------------------------------------

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void present() = 0;                         // show grid + cursor
  virtual std::optional<Key> next_key(bool wait) = 0;  // nullopt: none waiting
  virtual void beep(int hz, int ms) = 0;
  virtual void pause(int ms) = 0;
  // The local date and the calendar time of the machine, unless a back end
  // (the tests') sets its own clock.
  virtual Date today();
  virtual int64_t now_seconds();
  [[noreturn]] virtual void finish(int status, const std::string& last_screen) = 0;
};

void use_backend(std::unique_ptr<Backend> b);
Backend& backend();
// The terminal back end on /dev/tty; nullptr with a message when there is none.
std::unique_ptr<Backend> make_terminal_backend(bool monochrome);
void set_monochrome(bool mono);

// ---- Files and devices ---------------------------------------------------

std::string program_dir();   // real directory of the running executable
void set_program_dir(const std::string& dir);  // stands in for it (tests)
// The data directory of an installed program: share/zelvarin beside the
// executable's bin/ (so a staged or moved tree works), else the one it was
// built for.
std::string installed_data_dir();
// Where the data files are: beside the executable (the build tree) when
// `probe` is there, else the installed data directory when it is there,
// else beside the executable.
std::string data_dir(std::string_view probe);
std::string current_dir();
bool same_directory(const std::string& a, const std::string& b);
// Finds an existing file: the name as it stands, then case-insensitively
// component by component (names are code page 437). Returns the real path.
std::optional<std::string> find_file(const std::string& dir, std::string_view name_cp437);
// Path to write: the existing file found as above, else dir + name as typed.
std::string path_for_writing(const std::string& dir, std::string_view name_cp437);
bool file_exists(const std::string& dir, std::string_view name_cp437);
// Clears the write bits of the open file when it is a regular file that the
// effective user owns and that user is not root; errors are ignored.
void set_readonly(int fd);
void set_effective_user(long uid);  // tests stand in a user; -1: the real one
void clear_readonly(const std::string& path);
bool is_removable(const std::string& path);   // below /media or /run/media
std::string temp_name();                       // a name no file here has
// Text of a command that answers without the terminal (--help, reports) on
// an open stream, flushed; false when it was not written whole.
bool write_stream(std::FILE* out, std::string_view text);
// Whether the file's bytes, up to the first of `stops` or its end, are
// well-formed UTF-8 (plain ASCII is). False when it cannot be read.
bool file_is_utf8(const std::string& path, std::string_view stops);

}  // namespace platform
