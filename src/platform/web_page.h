// SPDX-License-Identifier: MIT
// What the web back end decides without a browser, so that it is tested like
// the rest of the platform: a page's key event as the program's key, and a
// screen row as the page's markup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/platform.h"

namespace platform {

// The modifier state of a key event, as the page sends it.
namespace web_mod {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kMeta = 8;
}  // namespace web_mod

// The program's key for a key event's `key` value and modifiers; nullopt
// when the key is the browser's (zoom, the system's own shortcuts, a key
// that is no character of code page 437), which the page then leaves alone.
std::optional<Key> web_key(std::string_view dom_key, unsigned mods);

// One screen row as markup: runs of one attribute in spans of classes
// "f<fg> b<bg>" (in monochrome "m" with "hi" and "rev"), the cursor's cell
// in a span of its own with the class "cur". cursor_x 0: not on this row.
std::string row_html(const Cell* cells, int cursor_x, bool mono);

}  // namespace platform
