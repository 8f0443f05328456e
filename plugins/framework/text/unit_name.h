// Names that go to a unit whose character set is printable ASCII (memory names of the simpler units).
#pragma once

#include <cstddef>
#include <string>

namespace plugin {

// Whether every letter of name is one such a unit has.
bool IsUnitName(const std::string& name);
// name as such a unit takes it: each letter it lacks becomes one blank, and at most maxChars letters.
std::string UnitName(const std::string& name, size_t maxChars);

}  // namespace plugin
