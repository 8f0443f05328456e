// Key handles: the predefined keys and the handles the open calls give out.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include <win32/registry.h>

namespace w32reg {

struct OpenKey {
  int64_t id;     // row of the key in the database
  REGSAM access;  // the rights the handle was opened with
};

// The database row of a predefined key this system keeps, or nothing.
std::optional<int64_t> PredefinedKeyId(HKEY key);

// Turns generic rights and MAXIMUM_ALLOWED into key rights.
REGSAM KeyRights(REGSAM desired);

class HandleTable {
 public:
  HKEY Add(int64_t id, REGSAM access);
  // The key a handle (or a predefined key) names, or nothing.
  std::optional<OpenKey> Find(HKEY key) const;
  bool Remove(HKEY key);
  void Clear() { open_.clear(); }

 private:
  // Handle values are never given out twice, so a closed handle stays invalid.
  uintptr_t next_ = 0x1000;
  std::unordered_map<uintptr_t, OpenKey> open_;
};

}  // namespace w32reg
