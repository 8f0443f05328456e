/*
 * Builds the three-column report list and sizes it in two stages. SetUp gives each column a first
 * width from a sample text; a Fit then starts from the padded headings, widens through Take as row
 * texts are offered, and changes the list only when Apply is called.
 */
#include "info_list.h"

#include <algorithm>

namespace info_list {

namespace {
constexpr COLORREF kListGrey = 0xC0C0C0;
const char* const kHeadings[] = {"Name", "Type", "Configuration"};
const char* const kFitHeadings[] = {"  Name  ", "  Type  ", "  Configuration  "};
const char* const kSamples[] = {"A very very long device name?", "A very long type", "A very long cfg"};

// Asks the control itself, so the width is in pixels of the font the list has now.
int TextWidth(CListCtrl& list, const char* text) {
  return static_cast<int>(list.SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
}
}  // namespace

void SetUp(CListCtrl& list) {
  list.SetBkColor(kListGrey);
  list.SetTextBkColor(kListGrey);
  for (int column = 0; column < 3; ++column) {
    const int width = TextWidth(list, kSamples[column]);
    list.InsertColumn(column, kHeadings[column], LVCFMT_LEFT, column == 0 ? width + 18 : width, column);
  }
}

Fit::Fit(CListCtrl& list) : m_list(list) {
  for (int column = 0; column < 3; ++column) Take(column, kFitHeadings[column]);
}

// Widths only grow, so the texts may come in any order.
void Fit::Take(int column, const char* text) { m_widths[column] = std::max(m_widths[column], TextWidth(m_list, text)); }

void Fit::Apply(const int margins[3]) {
  for (int column = 0; column < 3; ++column) m_list.SetColumnWidth(column, m_widths[column] + margins[column]);
}

}  // namespace info_list
