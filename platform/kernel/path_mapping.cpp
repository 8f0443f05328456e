// Program paths to Linux paths.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "kernel_internal.h"

bool W32SameNameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string W32SlashPath(const char* path) {
  if (!path) return std::string();
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) p.erase(0, 2);
  return p;
}

namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case; the
// first in byte order when several do. Empty when none.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return std::string();
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (W32SameNameNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  closedir(d);
  return best;
}

}  // namespace

std::string W32MapPath(const char* path) {
  std::string p = W32SlashPath(path);
  if (p.empty() || Exists(p)) return p;

  // Walk the components; the first that is missing as written is looked up
  // without regard to case, and so on for the rest.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    if (slash == std::string::npos) slash = p.size();
    parts.push_back(p.substr(start, slash - start));
    start = slash + 1;
  }
  std::string out;
  bool lookUp = true;  // stops once a folder is missing altogether
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string folder = out;
    if (i > 0) out += '/';
    if (part.empty() || part == "." || part == ".." || !lookUp) {
      out += part;
      continue;
    }
    std::string candidate = out + part;
    if (Exists(candidate)) {
      out = candidate;
      continue;
    }
    std::string match = FindNoCase(i == 0 ? std::string() : (folder.empty() ? "/" : folder), part);
    if (match.empty()) {
      lookUp = false;
      out += part;
    } else {
      out += match;
    }
  }
  return out;
}
