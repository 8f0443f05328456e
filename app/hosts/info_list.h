// The grey report list of the External Device and Switcher Device
// Information dialogs: columns "Name", "Type" and "Configuration", first
// sized from sample texts, later fitted to what the rows hold.
#pragma once

#include <afx/CListCtrl.h>

namespace info_list {

void SetUp(CListCtrl& list);

// The widest text of each column, at least its padded heading.
class Fit {
public:
  explicit Fit(CListCtrl& list);
  void Take(int column, const char* text);
  // Each column as wide as its widest text plus its margin.
  void Apply(const int margins[3]);

private:
  CListCtrl& m_list;
  int m_widths[3] = {};
};

}  // namespace info_list
