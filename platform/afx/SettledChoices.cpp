#include <afx/SettledChoices.h>

#include <win32/controls.h>
#include <win32/user.h>

#include <strings.h>

namespace {
// The codes are the combo box's only when a combo box sent them: a button's and a list box's share their values.
bool IsComboBox(HWND window) {
  char name[16] = "";
  return ::GetClassNameA(window, name, sizeof name) > 0 && strcasecmp(name, "ComboBox") == 0;
}
}  // namespace

bool SettledChoices::Hold(HWND window, UINT id, int code) {
  if (!window || code < 0 || code > 0xFFFF) return false;
  return Hold(MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(window, static_cast<int>(id))));
}

bool SettledChoices::Hold(WPARAM wParam, LPARAM lParam) {
  HWND combo = reinterpret_cast<HWND>(lParam);
  const UINT code = HIWORD(wParam);
  if (!combo || (code != CBN_DROPDOWN && code != CBN_SELCHANGE && code != CBN_CLOSEUP) || !IsComboBox(combo))
    return false;
  switch (code) {
    case CBN_DROPDOWN:
      m_droppedWith[combo] = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
      return false;
    case CBN_SELCHANGE: return m_droppedWith.count(combo) != 0;
    default: {  // CBN_CLOSEUP
      auto dropped = m_droppedWith.find(combo);
      if (dropped == m_droppedWith.end()) return false;
      const LRESULT with = dropped->second;
      m_droppedWith.erase(dropped);
      if (::SendMessageA(combo, CB_GETCURSEL, 0, 0) != with)
        ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(LOWORD(wParam), CBN_SELCHANGE), lParam);
      return false;
    }
  }
}

bool SettledChoices::Dropped() const {
  // A list closed or destroyed without its notice (its window gone) holds nothing.
  for (const auto& [combo, with] : m_droppedWith)
    if (::IsWindow(combo) && ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) return true;
  return false;
}
