// The edit fields of an options page as the page last accepted them, or as the page or the user set them
// since (a value the page writes, a Clear). A slip the page refuses (no number, a value out of its range) is
// told once by the data exchange, which puts the focus on its field; that field then shows its last good
// value again, selected. A check across fields (a Min below its Max) gives the fields it refuses their last
// good values back the same way: what a field shows is what the page uses, and only what passed every check
// is remembered.
#pragma once

#include <win32/types.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

class CWnd;

class PageFields {
public:
  // Remembers the text of every edit field of the page (the page shows good values).
  void Remember(HWND page);
  // Remembers these fields as they show now: a value the page wrote or the user set with a button.
  void Keep(HWND page, std::initializer_list<int> ids);
  // The page's fields read (UpdateData(TRUE)); false after a refused slip, whose field shows its
  // remembered text again. Nothing is remembered: the page's own checks have not been made.
  bool Read(CWnd& page);
  // The page's fields read and its own checks made (each gives back what it refuses); all remembered
  // when every check passed.
  bool Take(CWnd& page, const std::function<bool()>& checks = nullptr);
  // Fields a check across them refused show their remembered texts again; the first that changed (else
  // the first) is returned.
  HWND GiveBack(HWND page, std::initializer_list<int> ids);
  // As GiveBack, and that field takes the focus with its text selected.
  void GiveBackFocused(HWND page, std::initializer_list<int> ids);
  // The page's values written into its fields (UpdateData(FALSE)) and remembered.
  void Show(CWnd& page);

private:
  std::map<int, std::string> m_texts;  // by control id
};
