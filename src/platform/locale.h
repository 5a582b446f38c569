// SPDX-License-Identifier: MIT
// What the user's locale says before any screen exists: the language of the
// messages on standard error and whether the character set is usable.
#pragma once

#include <string>

namespace platform {

enum class Language { kFinnish, kSwedish, kEnglish };

// From LC_ALL, LC_MESSAGES and LANG, the first one set: fi..., sv...,
// anything else English.
Language message_language();

// Picks one of three texts by message_language().
const char* in_user_language(const char* finnish, const char* swedish, const char* english);

// The character set the locale names when it is not UTF-8 (ISO-8859-1 for
// fi_FI.ISO-8859-1, or what nl_langinfo reports for an installed locale),
// empty when it is UTF-8, C or POSIX, or names none. Calls setlocale(LC_ALL, "").
std::string unusable_charset();

}  // namespace platform
