// The entries of a program folder that match a pattern, in the order the file
// system gives them ("." and ".." left out).
#pragma once

#include <string>
#include <vector>

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

std::vector<FolderEntry> ListFolder(const std::string& folder, const char* pattern);
