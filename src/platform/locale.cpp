// SPDX-License-Identifier: MIT
// The locale's language and character set, read from the environment the way
// the C library reads it.
#include "platform/locale.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

const char* locale_variable(const char* const* names) {
  for (const char* const* n = names; *n != nullptr; ++n)
    if (const char* v = std::getenv(*n); v != nullptr && *v != 0) return v;
  return "";
}

bool is_utf8_name(const std::string& cs) {
  return strcasecmp(cs.c_str(), "UTF-8") == 0 || strcasecmp(cs.c_str(), "utf8") == 0;
}

}  // namespace

Language message_language() {
  static const char* const kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", nullptr};
  const char* v = locale_variable(kNames);
  if (std::strncmp(v, "fi", 2) == 0) return Language::kFinnish;
  if (std::strncmp(v, "sv", 2) == 0) return Language::kSwedish;
  return Language::kEnglish;
}

const char* in_user_language(const char* finnish, const char* swedish, const char* english) {
  switch (message_language()) {
    case Language::kFinnish: return finnish;
    case Language::kSwedish: return swedish;
    case Language::kEnglish: break;
  }
  return english;
}

std::string unusable_charset() {
  static const char* const kNames[] = {"LC_ALL", "LC_CTYPE", "LANG", nullptr};
  const std::string name = locale_variable(kNames);
  const bool installed = std::setlocale(LC_ALL, "") != nullptr;
  // C and POSIX have no character set of their own: the program runs them as UTF-8.
  if (name.empty() || name == "C" || name == "POSIX") return "";
  // A named one counts even when it is not installed (fi_FI.ISO-8859-1).
  if (size_t dot = name.find('.'); dot != std::string::npos) {
    std::string cs = name.substr(dot + 1);
    cs = cs.substr(0, cs.find('@'));
    return is_utf8_name(cs) ? "" : cs;
  }
  if (!installed) return "";
  const char* cs = nl_langinfo(CODESET);
  if (cs == nullptr || is_utf8_name(cs) || std::strcmp(cs, "ANSI_X3.4-1968") == 0) return "";
  return cs;
}

}  // namespace platform
