// The item list shared by list boxes and combo boxes: strings, item data, sorting and searching.
#pragma once

#include <win32/controls.h>

#include <string>
#include <vector>

namespace w32c {

struct ListItem {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
};

class ItemList {
 public:
  // Adds at the sorted place (case-insensitive) or at the end; returns the index.
  int add(const std::string &text, bool sorted);
  // Inserts at `index` (-1: at the end); returns the index or -1.
  int insert(int index, const std::string &text);
  bool remove(int index);
  void clear() { items_.clear(); }
  int count() const { return static_cast<int>(items_.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  ListItem &at(int index) { return items_[static_cast<size_t>(index)]; }
  const ListItem &at(int index) const { return items_[static_cast<size_t>(index)]; }
  // Searches after `start` (-1: from the top) and wraps; prefix or whole text, case-insensitive.
  int find(int start, const std::string &text, bool exact) const;
  // LB_GETTEXT and CB_GETLBTEXT: the item's text and its NUL into the buffer
  // at `buffer`, or its item data when the list keeps no strings; returns the
  // length, or -1 (LB_ERR, CB_ERR) for a bad index or no buffer.
  LRESULT copyText(int index, bool hasStrings, LPARAM buffer) const;
  // LB_GETTEXTLEN and CB_GETLBTEXTLEN: the length copyText gives, or -1.
  LRESULT textLength(int index, bool hasStrings) const;
  // LB_GETITEMDATA and CB_GETITEMDATA: the item's data, or -1.
  LRESULT itemData(int index) const;
  // LB_SETITEMDATA and CB_SETITEMDATA: TRUE, or -1 for a bad index.
  LRESULT setItemData(int index, ULONG_PTR data);

 private:
  std::vector<ListItem> items_;
};

}  // namespace w32c
