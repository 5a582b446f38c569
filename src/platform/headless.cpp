// SPDX-License-Identifier: MIT
// Headless back end and the key-script reader used by the tests.
#include "platform/headless.h"

#include <cctype>
#include <map>

#include "platform/keys.h"

namespace platform {
namespace {

Key scan(int code) { return Key{{0, static_cast<uint8_t>(code)}}; }
Key byte(int b) { return Key{{static_cast<uint8_t>(b)}}; }

const std::map<std::string, Key>& named_keys() {
  static const std::map<std::string, Key> keys = [] {
    std::map<std::string, Key> m = {
        {"Enter", byte(key::kEnter)},    {"Esc", byte(key::kEsc)},
        {"Tab", byte(key::kTab)},        {"BS", byte(key::kBackspace)},
        {"Space", byte(' ')},            {"STab", scan(scan::kShiftTab)},
        {"AltEnter", scan(scan::kAltEnter)}, {"Home", scan(scan::kHome)},
        {"Up", scan(scan::kUp)},         {"PgUp", scan(scan::kPgUp)},
        {"Left", scan(scan::kLeft)},     {"Right", scan(scan::kRight)},
        {"End", scan(scan::kEnd)},       {"Down", scan(scan::kDown)},
        {"PgDn", scan(scan::kPgDn)},     {"Ins", scan(scan::kIns)},
        {"Del", scan(scan::kDel)},       {"F11", scan(scan::kF11)},
        {"F12", scan(scan::kF12)},       {"Unknown", scan(scan::kUnknown)},
    };
    for (int i = 1; i <= 10; ++i) m["F" + std::to_string(i)] = scan(scan::function_key(i));
    return m;
  }();
  return keys;
}

}  // namespace

std::vector<ScriptKey> parse_key_script(const std::string& script) {
  std::vector<ScriptKey> out;
  bool ahead = false;
  size_t i = 0;
  auto push = [&](Key k) {
    out.push_back(ScriptKey{std::move(k), ahead});
    ahead = false;
  };
  while (i < script.size()) {
    if (script[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = script.find(' ', i);
    if (end == std::string::npos) end = script.size();
    std::string tok = script.substr(i, end - i);
    i = end;
    if (tok.size() >= 3 && tok.front() == '{' && tok.back() == '}') {
      std::string name = tok.substr(1, tok.size() - 2);
      if (name == "ahead") {
        ahead = true;
      } else if (name.size() > 2 && name.rfind("0x", 0) == 0) {
        push(byte(static_cast<uint8_t>(std::stoi(name.substr(2), nullptr, 16))));
      } else {
        auto it = named_keys().find(name);
        if (it == named_keys().end()) throw std::invalid_argument("unknown key " + tok);
        push(it->second);
      }
    } else if (tok.size() == 2 && tok[0] == '^' && std::isalpha(static_cast<unsigned char>(tok[1]))) {
      push(byte(key::ctrl(tok[1])));
    } else {
      // UTF-8 letters become their code-page byte, as the terminal does.
      std::string cp = utf8_to_cp437(tok);
      for (char c : cp) push(byte(static_cast<uint8_t>(c)));
    }
  }
  return out;
}

HeadlessBackend::HeadlessBackend(const std::string& script) { add_keys(script); }

void HeadlessBackend::add_keys(const std::string& script) {
  auto more = parse_key_script(script);
  keys_.insert(keys_.end(), more.begin(), more.end());
}

std::optional<Key> HeadlessBackend::next_key(bool wait) {
  if (next_ >= keys_.size()) {
    if (wait) throw ScriptEnd();
    return std::nullopt;
  }
  if (!wait && !keys_[next_].ahead) return std::nullopt;
  return keys_[next_++].key;
}

void HeadlessBackend::finish(int status, const std::string& last_screen) {
  throw ProgramExit{status, last_screen};
}

HeadlessBackend& install_headless(const std::string& script) {
  auto b = std::make_unique<HeadlessBackend>(script);
  HeadlessBackend& ref = *b;
  use_backend(std::move(b));
  reset_screen();
  return ref;
}

}  // namespace platform
