// The edit fields of an options page as the page last took or wrote them. A slip the page refuses (no number,
// a value out of its range) is told once by the data exchange, which puts the focus on its field; that field
// then shows its last good value again, selected: what a field shows is what the page uses.
#pragma once

#include <win32/types.h>

#include <map>
#include <string>

class CWnd;

class PageFields {
public:
  // Remembers the text of every edit field of the page (the page shows good values).
  void Remember(HWND page);
  // The page's fields taken (UpdateData(TRUE)) and remembered; false after a refused slip, whose field
  // shows its remembered text again.
  bool Take(CWnd& page);
  // The page's values written into its fields (UpdateData(FALSE)) and remembered.
  void Show(CWnd& page);

private:
  std::map<int, std::string> m_texts;  // by control id
};
