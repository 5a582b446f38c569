// The pure mapping from what curses delivers to the DOS key codes the program
// reads: a byte, or 0 followed by a PC scan code.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace platform {

// A curses function-key code (get_wch returned KEY_CODE_YES). nullopt: ignore.
std::optional<Key> key_from_curses_code(int code);
// A character (get_wch returned OK). nullopt: not in code page 437, dropped.
std::optional<Key> key_from_char(char32_t ch);
// The key that Esc followed at once by ch stands for (Alt-digit is F1..F10,
// Alt-Enter is scan 28); nullopt when the two are separate keys.
std::optional<Key> key_after_escape(char32_t ch);

}  // namespace platform
