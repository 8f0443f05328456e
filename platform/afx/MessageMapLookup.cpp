#include "MessageMapLookup.h"

#include <win32/module_unloads.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace afx_internal {
namespace {

struct Question {
  const AFX_MSGMAP* map;
  UINT message, code, id;
  bool operator==(const Question&) const = default;
};

struct Slot {
  Question question{nullptr, 0, 0, 0};  // map null: empty
  const AFX_MSGMAP_ENTRY* entry = nullptr;
};

// Open addressing with linear probing, at most half full: the idle pass alone
// asks some two thousand questions. When it would fill beyond that, it starts
// again twice as large, up to kMostSlots, and then empty at that size.
class Answers {
 public:
  const AFX_MSGMAP_ENTRY* Find(const Question& q, bool* found) {
    for (size_t i = SlotOf(q);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.question.map == nullptr) break;
      if (slot.question == q) {
        *found = true;
        return slot.entry;
      }
    }
    *found = false;
    return nullptr;
  }

  void Keep(const Question& q, const AFX_MSGMAP_ENTRY* entry) {
    if (2 * (used_ + 1) > slots_.size()) Restart(slots_.size() < kMostSlots ? 2 * slots_.size() : slots_.size());
    size_t i = SlotOf(q);
    while (slots_[i].question.map != nullptr) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = Slot{q, entry};
    ++used_;
  }

  // Everything forgotten when a module may have gone.
  void Check(unsigned long unloads) {
    if (unloads == unloads_) return;
    Restart(slots_.size());
    unloads_ = unloads;
  }

 private:
  static constexpr size_t kFirstSlots = 4096, kMostSlots = 65536;

  void Restart(size_t size) {
    slots_.assign(size, Slot{});
    used_ = 0;
  }

  size_t SlotOf(const Question& q) const {
    uint64_t h = reinterpret_cast<uintptr_t>(q.map) >> 3;
    h = (h ^ q.message) * 0x9E3779B97F4A7C15ull;
    h = (h ^ q.code) * 0x9E3779B97F4A7C15ull;
    h = (h ^ q.id) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (slots_.size() - 1);
  }

  std::vector<Slot> slots_ = std::vector<Slot>(kFirstSlots);
  size_t used_ = 0;
  unsigned long unloads_ = 0;
};

thread_local std::unique_ptr<Answers> t_answers;

const AFX_MSGMAP_ENTRY* WalkChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, code, id)) return entry;
  }
  return nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* FindInMapChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  if (map == nullptr) return nullptr;
  if (!t_answers) t_answers = std::make_unique<Answers>();
  Answers& answers = *t_answers;
  const unsigned long unloads = W32ModuleUnloads();
  answers.Check(unloads);
  const Question question{map, message, code, id};
  bool found = false;
  const AFX_MSGMAP_ENTRY* entry = answers.Find(question, &found);
  if (found) return entry;
  entry = WalkChain(map, message, code, id);
  // A module unloaded meanwhile: the answer may name what has gone.
  if (W32ModuleUnloads() == unloads) answers.Keep(question, entry);
  return entry;
}

}  // namespace afx_internal
