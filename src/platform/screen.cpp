// SPDX-License-Identifier: MIT
// The cell grid, the text areas that write into it, and the forwarding of
// keys, sound, time and the program's end to the installed back end.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <stdexcept>

#include "platform/platform.h"

namespace platform {
namespace {

Cell g_grid[kRows][kColumns];
Area g_root;  // stands in until the program's first area is used
Area* g_current = &g_root;
std::unique_ptr<Backend> g_backend;
std::optional<Key> g_waiting;         // a key key_waiting took from the back end
std::optional<uint8_t> g_scan_byte;   // the scan code after read_key's 0

Cell& at(int x, int y) { return g_grid[y - 1][x - 1]; }

void blank_rows(int x1, int x2, int y1, int y2, uint8_t attr) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) at(x, y) = Cell{' ', attr};
}

// Moves rows y1+1..y2 of the columns up by one and blanks y2.
void scroll_up(int x1, int x2, int y1, int y2, uint8_t attr) {
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x <= x2; ++x) at(x, y) = at(x, y + 1);
  blank_rows(x1, x2, y2, y2, attr);
}

// The whole formatted text, however long: every printf of the screen and of
// standard output goes through here.
std::string formatted(const char* fmt, va_list ap) {
  char buf[2048];
  va_list copy;
  va_copy(copy, ap);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  big.resize(static_cast<size_t>(n));
  return big;
}

}  // namespace

Area::Area() = default;

Area::Area(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2) return;
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
}

void Area::activate() { g_current = this; }

void Area::window(int x1, int y1, int x2, int y2) {
  activate();
  if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2) return;
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  cx_ = 1;
  cy_ = 1;
}

void Area::textattr(uint8_t a) {
  activate();
  attr_ = a;
}

void Area::gotoxy(int x, int y) {
  activate();
  if (x < 1 || y < 1 || x > width() || y > height()) return;
  cx_ = x;
  cy_ = y;
}

void Area::line_feed() {
  cx_ = 1;
  if (cy_ < height()) ++cy_;
  else scroll_up(x1_, x2_, y1_, y2_, attr_);
}

void Area::put(uint8_t ch) {
  activate();
  switch (ch) {
    case '\n': line_feed(); return;
    case '\r': cx_ = 1; return;
    case '\b': if (cx_ > 1) --cx_; return;
    case '\a': platform::beep(750, 100); return;
    default: break;
  }
  at(x1_ + cx_ - 1, y1_ + cy_ - 1) = Cell{ch, attr_};
  if (cx_ < width()) ++cx_;
  else line_feed();
}

void Area::write(std::string_view s) {
  for (char c : s) put(static_cast<uint8_t>(c));
}

void Area::write_clean(std::string_view s) {
  bool wrote = false;  // something of this text stands on the cursor's row
  for (char c : s) {
    const bool end = c == '\r' || c == '\n';
    if (end && wrote) clreol();
    put(static_cast<uint8_t>(c));
    // A text that filled its row has moved on to the next one already.
    if (end) wrote = false;
    else if (c != '\b' && c != '\a') wrote = cx_ > 1;
  }
  if (wrote) clreol();
}

void Area::vprintf(const char* fmt, va_list ap) { write(formatted(fmt, ap)); }

void Area::printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vprintf(fmt, ap);
  va_end(ap);
}

void Area::clrscr() {
  activate();
  blank_rows(x1_, x2_, y1_, y2_, attr_);
  cx_ = 1;
  cy_ = 1;
}

void Area::clreol() {
  activate();
  int y = y1_ + cy_ - 1;
  for (int x = x1_ + cx_ - 1; x <= x2_; ++x) at(x, y) = Cell{' ', attr_};
}

void Area::delline() {
  activate();
  scroll_up(x1_, x2_, y1_ + cy_ - 1, y2_, attr_);
}

Area* current_area() { return g_current; }

Cell cell(int x, int y) {
  if (x < 1 || y < 1 || x > kColumns || y > kRows) return Cell{};
  return at(x, y);
}

void put_cell(int x, int y, Cell c) {
  if (x < 1 || y < 1 || x > kColumns || y > kRows) return;
  at(x, y) = c;
}

std::vector<Cell> save_rect(int x1, int y1, int x2, int y2) {
  std::vector<Cell> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(cell(x, y));
  return out;
}

void restore_rect(int x1, int y1, int x2, int y2, const std::vector<Cell>& cells) {
  size_t i = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2 && i < cells.size(); ++x) put_cell(x, y, cells[i++]);
}

void cursor_position(int& x, int& y) {
  x = g_current->left() + g_current->wherex() - 1;
  y = g_current->top() + g_current->wherey() - 1;
}

uint8_t normal_attr() { return 7; }

std::string row_text(int y, int last_x) {
  std::string out;
  for (int x = 1; x <= last_x && x <= kColumns; ++x) {
    uint8_t b = cell(x, y).ch;
    append_utf8(out, b == 0 ? U' ' : kCp437Glyph[b]);
  }
  return out;
}

void reset_screen() {
  blank_rows(1, kColumns, 1, kRows, 7);
  g_root = Area();
  g_current = &g_root;
  g_waiting.reset();
  g_scan_byte.reset();
}

void use_backend(std::unique_ptr<Backend> b) {
  g_backend = std::move(b);
  g_waiting.reset();
  g_scan_byte.reset();
}

Backend& backend() {
  if (!g_backend) throw std::logic_error("no platform back end installed");
  return *g_backend;
}

Date Backend::today() {
  time_t t = time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int64_t Backend::now_seconds() { return static_cast<int64_t>(time(nullptr)); }

void flush() { backend().present(); }

Key wait_key() {
  if (g_scan_byte) {  // read_key gave the 0 of this key
    Key k = Key::of_scan(*g_scan_byte);
    g_scan_byte.reset();
    return k;
  }
  if (g_waiting) {
    Key k = std::move(*g_waiting);
    g_waiting.reset();
    return k;
  }
  flush();
  return backend().next_key(true).value_or(Key::of_scan(scan::kUnknown));
}

int read_key() {
  if (g_scan_byte) {
    const int s = *g_scan_byte;
    g_scan_byte.reset();
    return s;
  }
  const Key k = wait_key();
  if (!k.is_scan() && !k.paste) return k.byte;
  g_scan_byte = k.paste ? static_cast<uint8_t>(scan::kUnknown) : k.scan;
  return key::kScanFollows;
}

bool key_waiting() {
  if (g_waiting || g_scan_byte) return true;
  g_waiting = backend().next_key(false);
  return g_waiting.has_value();
}

void drop_waiting_keys() {
  while (key_waiting()) wait_key();
}

void beep(int hz, int ms) { backend().beep(hz, ms); }

void pause_ms(int ms) {
  flush();
  backend().pause(ms);
}

Date today() { return backend().today(); }
int64_t now_seconds() { return backend().now_seconds(); }

void exit_program(int status, bool keep_message) {
  std::string last;
  if (keep_message) {
    int cx, cy;
    cursor_position(cx, cy);
    for (int y = 1; y <= cy; ++y) {
      // On the cursor's row only what stands before the cursor was written
      // last; the rest is older text.
      std::string row = row_text(y, y == cy ? cx - 1 : kColumns);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      last += row;
      last += '\n';
    }
    // Leading and trailing empty rows say nothing.
    size_t start = last.find_first_not_of('\n');
    last = start == std::string::npos ? std::string() : last.substr(start, last.find_last_not_of('\n') + 2 - start);
  }
  backend().finish(status, last);
  std::abort();  // a back end never returns from finish
}

void stdout_write(std::string_view cp437) {
  g_current->write_clean(cp437);
  if (!isatty(STDOUT_FILENO)) {
    std::string text;
    for (char c : cp437)
      if (c != '\r') text += c;
    std::string utf8 = cp437_to_utf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
  }
}

void stdout_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string text = formatted(fmt, ap);
  va_end(ap);
  stdout_write(text);
}

}  // namespace platform
