// The item list shared by list boxes and combo boxes.
#include "list_items.h"

#include "controls_internal.h"

#include <win32/kernel.h>

#include <algorithm>

namespace w32c {

// Keeps the entries of a list, each a text with a data value, in display order. Positions are
// zero-based and shift as entries are added or removed; a bad position gives -1, or false from
// remove. Only add with sorted set looks at the order.
int ItemList::add(const std::string &text, bool sorted) {
  size_t pos = items_.size();
  // Equal texts are passed over, so a new one lands after them: "b" into a, B, c goes to 2. The
  // existing entries must already be in order.
  if (sorted) {
    pos = 0;
    while (pos < items_.size() && lstrcmpi(items_[pos].text.c_str(), text.c_str()) <= 0) ++pos;
  }
  items_.insert(items_.begin() + static_cast<long>(pos), ListItem{text, 0, false});
  return static_cast<int>(pos);
}

int ItemList::insert(int index, const std::string &text) {
  // -1 appends, as does an index equal to the count.
  if (index == -1) index = count();
  if (index < 0 || index > count()) return -1;
  items_.insert(items_.begin() + index, ListItem{text, 0, false});
  return index;
}

bool ItemList::remove(int index) {
  if (!valid(index)) return false;
  items_.erase(items_.begin() + index);
  return true;
}

int ItemList::find(int start, const std::string &text, bool exact) const {
  int n = count();
  if (n == 0) return -1;
  if (start < -1 || start >= n) start = -1;
  for (int step = 1; step <= n; ++step) {
    // Starts after start, wraps round and tests start itself last: with 5 items and start 2 the
    // order is 3, 4, 0, 1, 2. From -1 it begins at 0.
    int i = (start + step) % n;
    const std::string &t = items_[static_cast<size_t>(i)].text;
    if (exact ? EqualNoCase(text, t) : IsPrefixNoCase(text, t)) return i;
  }
  return -1;
}

LRESULT ItemList::copyText(int index, bool hasStrings, LPARAM buffer) const {
  if (!valid(index) || !buffer) return -1;
  if (!hasStrings) {
    *reinterpret_cast<ULONG_PTR *>(buffer) = at(index).data;
    return sizeof(ULONG_PTR);
  }
  const std::string &t = at(index).text;
  // No buffer size is passed, so the caller must provide textLength plus one byte.
  std::copy(t.begin(), t.end(), reinterpret_cast<char *>(buffer));
  reinterpret_cast<char *>(buffer)[t.size()] = 0;
  return static_cast<LRESULT>(t.size());
}

LRESULT ItemList::textLength(int index, bool hasStrings) const {
  if (!valid(index)) return -1;
  return hasStrings ? static_cast<LRESULT>(at(index).text.size()) : sizeof(ULONG_PTR);
}

LRESULT ItemList::itemData(int index) const { return valid(index) ? static_cast<LRESULT>(at(index).data) : -1; }

LRESULT ItemList::setItemData(int index, ULONG_PTR data) {
  if (!valid(index)) return -1;
  at(index).data = data;
  return TRUE;
}

}  // namespace w32c
