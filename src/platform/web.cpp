// SPDX-License-Identifier: MIT
// The web back end: the page (web/) is the screen, keyboard, speaker and
// printer. The program's blocking waits suspend through Asyncify, so the
// page stays live and the program stays one plain sequential C++ program
// with the page's DOM at hand; a worker would have to block on shared
// memory, which browsers give only to pages served with cross-origin
// isolation headers that a plain static server or share does not send.
#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>

#include "platform/devices.h"
#include "platform/web_page.h"

namespace platform {
namespace {

// The page's side of each call (web/zelvarin-page.js).
EM_JS(void, page_row, (int y, const char* html), { Module.zelPage.row(y, UTF8ToString(html)); });
EM_JS(void, page_beep, (int hz, int ms), { Module.zelPage.beep(hz, ms); });
EM_ASYNC_JS(void, page_wait_key, (), { await Module.zelPage.waitKey(); });
EM_ASYNC_JS(void, page_sleep, (int ms), { await new Promise(function(r) { setTimeout(r, ms); }); });
EM_ASYNC_JS(int, page_keep_files, (), { return await Module.zelPage.keepFiles(); });
EM_ASYNC_JS(void, page_end, (int status, const char* text), {
  await Module.zelPage.end(status, UTF8ToString(text));
});
EM_JS(int, page_print, (const char* text), { return Module.zelPage.print(UTF8ToString(text)); });

bool g_mono = false;
std::deque<Key> g_keys;

class WebBackend : public Backend {
 public:
  explicit WebBackend(bool mono) : mono_(mono) {
    invalidate();
    if (const char* s = std::getenv("ZELVARIN_PAUSE_SCALE")) {
      char* end = nullptr;
      double v = std::strtod(s, &end);
      if (end != s && v >= 0) pause_scale_ = v;
    }
  }

  void invalidate() {
    for (auto& row : shown_)
      for (auto& c : row) c = Cell{0, 0xFF};
    for (int& x : shown_cursor_) x = -1;
  }

  // As in the terminal, the page gets what stands when the program waits,
  // never a half-drawn state; it could not paint sooner anyway.
  void present() override { dirty_ = true; }

  void render() {
    dirty_ = false;
    const bool mono = mono_ || g_mono;
    if (mono != drawn_mono_) {
      drawn_mono_ = mono;
      invalidate();
    }
    int cx, cy;
    cursor_position(cx, cy);
    for (int y = 1; y <= kRows; ++y) {
      Cell row[kColumns];
      bool same = true;
      for (int x = 1; x <= kColumns; ++x) {
        row[x - 1] = cell(x, y);
        same = same && row[x - 1] == shown_[y - 1][x - 1];
      }
      const int cursor = y == cy ? cx : 0;
      if (same && cursor == shown_cursor_[y - 1]) continue;  // only changed rows
      for (int x = 0; x < kColumns; ++x) shown_[y - 1][x] = row[x];
      shown_cursor_[y - 1] = cursor;
      page_row(y, row_html(row, cursor, mono).c_str());
    }
  }

  std::optional<Key> next_key(bool wait) override {
    if (wait && dirty_) render();
    while (g_keys.empty()) {
      if (!wait) return std::nullopt;
      page_wait_key();
    }
    Key k = g_keys.front();
    g_keys.pop_front();
    return k;
  }

  void beep(int hz, int ms) override { page_beep(hz, ms); }

  void pause(int ms) override {
    ms = static_cast<int>(ms * pause_scale_);
    if (dirty_) render();
    if (ms > 0) page_sleep(ms);
  }

  [[noreturn]] void finish(int status, const std::string& last_screen) override {
    render();
    page_keep_files();
    page_end(status, cp437_safe(last_screen).c_str());
    emscripten_force_exit(status);
    std::abort();
  }

 private:
  // The text is UTF-8 already; a NUL would cut it short on the page.
  static std::string cp437_safe(const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != 0) out += c;
    return out;
  }

  bool mono_;
  bool drawn_mono_ = false;
  bool dirty_ = false;
  double pause_scale_ = 1.0;
  Cell shown_[kRows][kColumns];
  int shown_cursor_[kRows];
};

// The document as the spooler would have had it, handed to the page whole.
class PrintSink : public Sink {
 public:
  bool write(std::string_view bytes, bool latin1) override {
    text_ += document_to_utf8(bytes, latin1);
    return true;
  }
  bool close() override {
    if (closed_) return ok_;
    closed_ = true;
    ok_ = page_print(text_.c_str()) != 0;
    return ok_;
  }

 private:
  std::string text_;
  bool closed_ = false;
  bool ok_ = true;
};

}  // namespace

bool web_files_kept() { return page_keep_files() != 0; }

std::unique_ptr<Sink> open_print_sink() { return std::make_unique<PrintSink>(); }

void set_monochrome(bool mono) { g_mono = mono; }

// The page stands where the terminal would: the program's main() asks for
// "the terminal" and gets the page.
std::unique_ptr<Backend> make_terminal_backend(bool monochrome) {
  return std::make_unique<WebBackend>(monochrome || g_mono);
}

}  // namespace platform

// Where the page writes a key event's `key` value (UTF-8) for zel_web_key:
// the page may not call in through anything that allocates while the
// program is suspended.
extern "C" EMSCRIPTEN_KEEPALIVE char* zel_web_key_buffer() {
  static char buffer[64];
  return buffer;
}

// A key event of the page; 1 when it is the program's (the page then keeps
// it from the browser).
extern "C" EMSCRIPTEN_KEEPALIVE int zel_web_key(const char* dom_key, int mods) {
  auto k = platform::web_key(dom_key, static_cast<unsigned>(mods));
  if (!k) return 0;
  platform::g_keys.push_back(*k);
  return 1;
}
