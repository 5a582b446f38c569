// SPDX-License-Identifier: MIT
// Headless back end and the key-script reader used by the tests.
#include "support/headless.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/keys.h"

namespace platform {
namespace {

Key byte(int b) { return Key::of_byte(b); }

// The names of the key table.
const std::map<std::string, Key>& named_keys() {
  static const std::map<std::string, Key> keys = [] {
    std::map<std::string, Key> m;
    for (const KeyInfo& k : kKeys) m.emplace(k.name, key_of(k));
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
      } else if (name.rfind("paste:", 0) == 0) {
        std::string text = utf8_to_cp437(name.substr(6));
        std::replace(text.begin(), text.end(), '~', '\r');
        push(Key::pasted(text));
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
