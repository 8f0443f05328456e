/*
 * Tests a log path by really opening it, leaving existing content untouched.
 */
#include "log_file_probe.h"

#include <win32/crt.h>

#include <cstdio>
#include <cstring>

bool NamesNoFile(const char* path) { return !path || path[std::strspn(path, " \t")] == '\0'; }

bool LogFileCanBeCreated(const char* path) {
  if (NamesNoFile(path)) return false;
  // Asked before the open, because append mode creates a missing file.
  const bool existed = w32_access(path, 0) == 0;
  FILE* file = w32_fopen(path, "a");
  if (!file) return false;
  std::fclose(file);
  if (!existed) w32_remove(path);
  return true;
}
