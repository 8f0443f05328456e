// File name patterns: '*' matches any run of characters, '?' any one
// character, everything else itself without regard to ASCII case. "*.*"
// matches every name, with or without a dot.
#pragma once

#include <string>

bool W32MatchWildcard(const std::string& pattern, const std::string& name);
