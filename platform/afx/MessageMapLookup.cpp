#include "MessageMapLookup.h"

#include <win32/module_unloads.h>

#include <array>
#include <cstdint>
#include <memory>

namespace afx_internal {
namespace {

struct Slot {
  const AFX_MSGMAP* map = nullptr;  // null: empty
  UINT message = 0, code = 0, id = 0;
  const AFX_MSGMAP_ENTRY* entry = nullptr;
};

// Direct-mapped: a new question replaces the one in its slot.
struct Answers {
  static constexpr size_t kSlots = 1024;
  unsigned long unloads = 0;
  std::array<Slot, kSlots> slots;
};

thread_local std::unique_ptr<Answers> t_answers;

size_t SlotOf(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  uint64_t h = reinterpret_cast<uintptr_t>(map) >> 3;
  h = h * 0x9E3779B97F4A7C15ull ^ message;
  h = h * 0x9E3779B97F4A7C15ull ^ code;
  h = h * 0x9E3779B97F4A7C15ull ^ id;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 54);  // the top 10 bits
}

const AFX_MSGMAP_ENTRY* WalkChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, code, id)) return entry;
  }
  return nullptr;
}

static_assert(Answers::kSlots == size_t(1) << 10, "SlotOf takes the top 10 bits");

}  // namespace

const AFX_MSGMAP_ENTRY* FindInMapChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  if (map == nullptr) return nullptr;
  if (!t_answers) t_answers = std::make_unique<Answers>();
  Answers& answers = *t_answers;
  const unsigned long unloads = W32ModuleUnloads();
  if (answers.unloads != unloads) {
    answers.slots.fill(Slot{});
    answers.unloads = unloads;
  }
  Slot& slot = answers.slots[SlotOf(map, message, code, id)];
  if (slot.map == map && slot.message == message && slot.code == code && slot.id == id) return slot.entry;
  const AFX_MSGMAP_ENTRY* entry = WalkChain(map, message, code, id);
  // A module unloaded meanwhile: the answer may name what has gone.
  if (W32ModuleUnloads() == unloads) slot = Slot{map, message, code, id, entry};
  return entry;
}

}  // namespace afx_internal
