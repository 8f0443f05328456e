/*
 * Keeps the last accepted text of a page's edit fields, keyed by control id, and puts it back when
 * an entry is refused. Remember or Keep must have stored a text before Read or GiveBack can
 * restore it. Take replaces the stored texts only after both the read and the caller's checks
 * succeed.
 */
#include "PageFields.h"

#include <afx/CWnd.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <strings.h>

#include <vector>

namespace {
std::string TextOf(HWND field) {
  const int length = ::GetWindowTextLengthA(field);
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  ::GetWindowTextA(field, text.data(), length + 1);
  return text.data();
}

void SelectWhole(HWND field) {
  ::SetFocus(field);
  ::SendMessageA(field, EM_SETSEL, 0, -1);
}
}  // namespace

void PageFields::Remember(HWND page) {
  if (!page) return;
  m_texts.clear();
  for (HWND child = ::GetWindow(page, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char kind[32] = "";
    ::GetClassNameA(child, kind, sizeof kind);
    if (strcasecmp(kind, "Edit") == 0) m_texts[::GetDlgCtrlID(child)] = TextOf(child);
  }
}

void PageFields::Keep(HWND page, std::initializer_list<int> ids) {
  for (int id : ids)
    if (HWND field = ::GetDlgItem(page, id)) m_texts[id] = TextOf(field);
}

bool PageFields::Read(CWnd& page) {
  if (page.UpdateData(TRUE)) return true;
  // Relies on the failed exchange leaving the focus in the refused field; with the focus elsewhere
  // nothing is restored.
  const HWND focus = ::GetFocus();
  if (focus && ::GetParent(focus) == page.m_hWnd) {
    const auto good = m_texts.find(::GetDlgCtrlID(focus));
    if (good != m_texts.end()) {
      ::SetWindowTextA(focus, good->second.c_str());
      SelectWhole(focus);
    }
  }
  return false;
}

bool PageFields::Take(CWnd& page, const std::function<bool()>& checks) {
  // When checks refuses, UpdateData has already changed the page's members, but the stored texts
  // stay the old ones.
  if (!Read(page) || (checks && !checks())) return false;
  Remember(page.m_hWnd);
  return true;
}

HWND PageFields::GiveBack(HWND page, std::initializer_list<int> ids) {
  HWND first = nullptr, changed = nullptr;
  for (int id : ids) {
    const HWND field = ::GetDlgItem(page, id);
    const auto good = m_texts.find(id);
    if (!field || good == m_texts.end()) continue;
    if (!first) first = field;
    if (TextOf(field) == good->second) continue;
    ::SetWindowTextA(field, good->second.c_str());
    if (!changed) changed = field;
  }
  // If only the second of three stored fields differs, that one is returned; if none differs, the
  // first.
  return changed ? changed : first;
}

void PageFields::GiveBackFocused(HWND page, std::initializer_list<int> ids) {
  if (HWND field = GiveBack(page, ids)) SelectWhole(field);
}

void PageFields::Show(CWnd& page) {
  // Must precede Remember, so that the texts stored are the ones just written.
  page.UpdateData(FALSE);
  Remember(page.m_hWnd);
}
