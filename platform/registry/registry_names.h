// Key and value names: comparison form and key paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <win32/types.h>

namespace w32reg {

// Longest key name and longest value name the registry accepts, in characters.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

// The form in which names are compared: ASCII letters upper-cased, every
// other byte unchanged.
std::string FoldName(std::string_view name);

// Splits a sub-key path ("Software\\Maker\\Product") into its key names. An
// empty or null path gives no names. A path that begins with '\\' or holds an
// empty name gives ERROR_BAD_PATHNAME; one trailing '\\' is allowed. A name
// longer than kMaxKeyNameLength gives ERROR_INVALID_PARAMETER.
LONG SplitKeyPath(const char *path, std::vector<std::string> *names);

// A value name (null: the default value) longer than kMaxValueNameLength.
bool ValueNameTooLong(const char *name);

}  // namespace w32reg
