// The name of a parameterised test's case made from its description: each
// word begins with a capital, everything but letters and digits goes
// ("a chosen item under the arrow" -> "AChosenItemUnderTheArrow"), so that
// the test is named by what it tries and the name stays the same from run to
// run. A description with no letter or digit names the case by its index.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace katesting {

inline std::string CaseName(const std::string& description, size_t index) {
  std::string name;
  bool wordStart = true;
  for (const char c : description) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) || u >= 0x80) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return name.empty() ? "Case" + std::to_string(index) : name;
}

}  // namespace katesting
