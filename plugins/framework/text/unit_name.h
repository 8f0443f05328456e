// Names that go to a unit with a small character set (memory names of the simpler units).
#pragma once

#include <cstddef>
#include <string>

namespace plugin {

// Whether a unit's character set, a part of ASCII, holds a letter.
using UnitLetters = bool (*)(char32_t letter);
// Printable ASCII, the character set of most units.
bool PrintableAscii(char32_t letter);

// Whether every letter of name is one such a unit has.
bool IsUnitName(const std::string& name, UnitLetters has = PrintableAscii);
// name as such a unit takes it: each letter it lacks becomes one blank, and at most maxChars letters.
std::string UnitName(const std::string& name, size_t maxChars, UnitLetters has = PrintableAscii);

}  // namespace plugin
