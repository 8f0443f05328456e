#include "PageFields.h"

#include <afx/CWnd.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <strings.h>

#include <vector>

void PageFields::Remember(HWND page) {
  if (!page) return;
  m_texts.clear();
  for (HWND child = ::GetWindow(page, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char kind[32] = "";
    ::GetClassNameA(child, kind, sizeof kind);
    if (strcasecmp(kind, "Edit") != 0) continue;
    const int length = ::GetWindowTextLengthA(child);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowTextA(child, text.data(), length + 1);
    m_texts[::GetDlgCtrlID(child)] = text.data();
  }
}

bool PageFields::Take(CWnd& page) {
  if (page.UpdateData(TRUE)) {
    Remember(page.m_hWnd);
    return true;
  }
  const HWND focus = ::GetFocus();
  if (focus && ::GetParent(focus) == page.m_hWnd) {
    const auto good = m_texts.find(::GetDlgCtrlID(focus));
    if (good != m_texts.end()) {
      ::SetWindowTextA(focus, good->second.c_str());
      ::SendMessageA(focus, EM_SETSEL, 0, -1);
    }
  }
  return false;
}

void PageFields::Show(CWnd& page) {
  page.UpdateData(FALSE);
  Remember(page.m_hWnd);
}
