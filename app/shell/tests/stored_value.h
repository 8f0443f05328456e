// A value the program stored in a registry file of a test's own, read as the program's settings are: below
// its start configuration's key.
#pragma once

#include <string>

namespace programtest {

// The text of `name` below the start configuration's `key` ("delay") in the registry file, "<missing>" when
// not stored. Read by a child process: the registry file is chosen once per process.
std::string StoredValue(const std::string& registryFile, const std::string& key, const char* name);

}  // namespace programtest
