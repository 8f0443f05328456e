// Key handles: the predefined keys and the handles the open calls give out.
#include "registry_handles.h"

#include "registry_schema.h"

namespace w32reg {

// Any other key gives nothing, which makes Find go on to the table of opened handles.
std::optional<int64_t> PredefinedKeyId(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return kClassesRootId;
  if (key == HKEY_CURRENT_USER) return kCurrentUserId;
  if (key == HKEY_LOCAL_MACHINE) return kLocalMachineId;
  return std::nullopt;
}

REGSAM KeyRights(REGSAM desired) {
  // Generic and WOW64 bits are removed first, then replaced by concrete rights: GENERIC_READ |
  // KEY_SET_VALUE becomes KEY_READ | KEY_SET_VALUE.
  REGSAM rights = desired & ~(REGSAM)(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL |
                                      MAXIMUM_ALLOWED | KEY_WOW64_32KEY | KEY_WOW64_64KEY);
  if (desired & (GENERIC_ALL | MAXIMUM_ALLOWED)) rights |= KEY_ALL_ACCESS;
  if (desired & GENERIC_READ) rights |= KEY_READ;
  if (desired & GENERIC_WRITE) rights |= KEY_WRITE;
  if (desired & GENERIC_EXECUTE) rights |= KEY_EXECUTE;
  return rights;
}

HKEY HandleTable::Add(int64_t id, REGSAM access) {
  uintptr_t value = next_;
  // The counter only moves forward, even after Remove or Clear: the first handles are 0x1000,
  // 0x1004 and 0x1008.
  next_ += 4;
  open_[value] = OpenKey{id, access};
  return reinterpret_cast<HKEY>(value);
}

std::optional<OpenKey> HandleTable::Find(HKEY key) const {
  // Predefined keys have no table entry, so they carry full access and still resolve after Clear.
  if (auto id = PredefinedKeyId(key)) return OpenKey{*id, (REGSAM)KEY_ALL_ACCESS};
  auto found = open_.find(reinterpret_cast<uintptr_t>(key));
  if (found == open_.end()) return std::nullopt;
  return found->second;
}

bool HandleTable::Remove(HKEY key) { return open_.erase(reinterpret_cast<uintptr_t>(key)) > 0; }

}  // namespace w32reg
