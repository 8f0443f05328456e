/*
 * Manages the program's linked list of colour schemes and mirrors it by name in a list box and two
 * combo boxes. The host hands out pointers to the program's own list head, count and in-use
 * records, so New, Edit and Delete take effect at once, while the display and printing choices are
 * written only in OnApply. Names are the sole link between controls and records, so both sides
 * must change together. An edit overwrites the record in place, which keeps pointers to it valid.
 */
#include "ColorPage.h"

#include "ColorSchemeDlg.h"
#include "OptionsSheet.h"

#include <ColorScheme.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <cstring>
#include <memory>

namespace {
// The item whose text is exactly name (case-sensitive), or -1.
int ExactItem(HWND page, int id, bool combo, const char* name) {
  const UINT countMessage = combo ? CB_GETCOUNT : LB_GETCOUNT;
  const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
  // The items are compared one by one because the controls' own exact-match search ignores case
  // and would confuse "Dark" with "dark".
  const int count = static_cast<int>(::SendDlgItemMessageA(page, id, countMessage, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[kSchemeNameSize * 2] = "";
    ::SendDlgItemMessageA(page, id, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (std::strcmp(text, name) == 0) return i;
  }
  return -1;
}

CString ComboText(HWND page, int id) {
  char text[kSchemeNameSize * 2] = "";
  ::GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}
}  // namespace

BEGIN_MESSAGE_MAP(CTabColor, CPropertyPage)
  ON_LBN_SELCHANGE(kList, OnSelectionChanged)
  ON_BN_CLICKED(kNew, OnNew)
  ON_BN_CLICKED(kEdit, OnEdit)
  ON_BN_CLICKED(kDelete, OnDelete)
END_MESSAGE_MAP()

CColorScheme* CTabColor::Find(const char* name) {
  for (CColorScheme* s = *m_host.ColorSchemes().list; s; s = s->m_pNext)
    if (std::strcmp(s->m_name, name) == 0) return s;
  return nullptr;
}

void CTabColor::AddName(const char* name) {
  ::SendDlgItemMessageA(m_hWnd, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  ::SendDlgItemMessageA(m_hWnd, kDisplay, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  ::SendDlgItemMessageA(m_hWnd, kPrinting, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

BOOL CTabColor::OnInitDialog() {
  const BOOL result = CPropertyPage::OnInitDialog();
  const ColorSchemeState state = m_host.ColorSchemes();
  for (const CColorScheme* s = *state.list; s; s = s->m_pNext) AddName(s->m_name);
  ::SendDlgItemMessageA(m_hWnd, kDisplay, CB_SETCURSEL,
                        static_cast<WPARAM>(ExactItem(m_hWnd, kDisplay, true, state.displayName)), 0);
  ::SendDlgItemMessageA(m_hWnd, kPrinting, CB_SETCURSEL,
                        static_cast<WPARAM>(ExactItem(m_hWnd, kPrinting, true, state.printName)), 0);
  UpdateButtons();
  return result;
}

BOOL CTabColor::OnSetActive() {
  m_host.Settings().m_lastTab = kOptionsColor;
  return CPropertyPage::OnSetActive();
}

CString CTabColor::SelectedName() const {
  const LRESULT item = ::SendDlgItemMessageA(m_hWnd, kList, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives LB_ERR (-1) without a selection; callers take the empty name to mean that
  // nothing is selected.
  if (item < 0) return CString();
  char text[kSchemeNameSize * 2] = "";
  ::SendDlgItemMessageA(m_hWnd, kList, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
  return text;
}

void CTabColor::UpdateButtons() {
  const CString name = SelectedName();
  const CColorScheme* scheme = name.IsEmpty() ? nullptr : Find(name);
  // Built-in schemes can serve as the source for New but cannot be edited or deleted. OnEdit and
  // OnDelete check this again themselves.
  const BOOL editable = scheme && !scheme->m_bBuiltIn;
  ::EnableWindow(::GetDlgItem(m_hWnd, kEdit), editable);
  ::EnableWindow(::GetDlgItem(m_hWnd, kDelete), editable);
}

void CTabColor::OnSelectionChanged() { UpdateButtons(); }

void CTabColor::OnNew() {
  const ColorSchemeState state = m_host.ColorSchemes();
  const CString selected = SelectedName();
  // A new scheme starts from the selected one, built-in or not, or from the current one when
  // nothing is selected.
  const CColorScheme* source = selected.IsEmpty() ? *state.current : Find(selected);
  auto scheme = std::make_unique<CColorScheme>();
  if (source) *scheme = *source;
  // The copy brings along the source's flag and name. Clearing the flag makes the new scheme
  // editable, and with an empty name the dialog finds no entry of its own in the list, so the
  // typed name is checked against every scheme.
  scheme->m_bBuiltIn = 0;
  scheme->m_name[0] = 0;
  CColorSchemeDlg dialog(m_host, *scheme, *state.list, this);
  if (dialog.DoModal() != IDOK) return;
  scheme->SetName(dialog.m_name);
  // The old head must hang behind the new record before the head is replaced, or the rest of the
  // list would be lost. From release() on the list owns the scheme; after a cancelled dialog the
  // unique_ptr frees it.
  scheme->m_pNext = *state.list;
  *state.list = scheme.release();
  ++*state.count;
  AddName((*state.list)->m_name);
}

void CTabColor::OnEdit() {
  const ColorSchemeState state = m_host.ColorSchemes();
  CColorScheme* scheme = Find(SelectedName());
  if (!scheme || scheme->m_bBuiltIn) return;
  // The dialog writes into its scheme while the user clicks, so it gets a copy and Cancel leaves
  // the listed scheme as it was.
  CColorScheme copy;
  copy = *scheme;
  CColorSchemeDlg dialog(m_host, copy, *state.list, this);
  dialog.m_name = scheme->m_name;
  if (dialog.DoModal() != IDOK) return;
  // The colours and settings change; the name stays.
  char name[kSchemeNameSize];
  std::memcpy(name, scheme->m_name, sizeof name);
  *scheme = copy;
  std::memcpy(scheme->m_name, name, sizeof name);
  // An edit changes neither names nor pointers, so without this flag OnApply would see no
  // difference and leave m_changed unset.
  m_edited = 1;
}

void CTabColor::OnDelete() {
  const ColorSchemeState state = m_host.ColorSchemes();
  const CString name = SelectedName();
  CColorScheme* scheme = name.IsEmpty() ? nullptr : Find(name);
  if (!scheme || scheme->m_bBuiltIn) return;
  // A scheme chosen on the page or still used by the program stays: the
  // program's display, printing and in-use records must never be freed.
  if (name == ComboText(m_hWnd, kDisplay) || name == ComboText(m_hWnd, kPrinting) || scheme == *state.display ||
      scheme == *state.print || scheme == *state.current) {
    m_host.Message(
        "The color scheme is in use.  A color scheme may not be deleted if it is the current display or printing color scheme.",
        MB_OK);
    return;
  }
  // link addresses the pointer that leads to the record, be it the list head or a predecessor's
  // m_pNext, so removing the first scheme needs no special case.
  for (CColorScheme** link = state.list; *link; link = &(*link)->m_pNext)
    if (*link == scheme) {
      *link = scheme->m_pNext;
      break;
    }
  --*state.count;
  ::SendDlgItemMessageA(m_hWnd, kList, LB_DELETESTRING, static_cast<WPARAM>(ExactItem(m_hWnd, kList, false, name)), 0);
  for (int combo : {kDisplay, kPrinting})
    if (const int item = ExactItem(m_hWnd, combo, true, name); item >= 0)
      ::SendDlgItemMessageA(m_hWnd, combo, CB_DELETESTRING, static_cast<WPARAM>(item), 0);
  m_host.ForgetStoredScheme(name);
  delete scheme;
  UpdateButtons();
}

BOOL CTabColor::OnApply() {
  if (!UpdateData(TRUE)) return FALSE;
  const ColorSchemeState state = m_host.ColorSchemes();
  const CString display = ComboText(m_hWnd, kDisplay), printing = ComboText(m_hWnd, kPrinting);
  if (m_edited || display != state.displayName || printing != state.printName) {
    for (CColorScheme* s = *state.list; s; s = s->m_pNext) {
      // The display choice also sets the current scheme, the one New copies when nothing is
      // selected.
      if (display == s->m_name) {
        ::lstrcpyn(state.displayName, s->m_name, kSchemeNameSize);  // ended within the field
        *state.display = s;
        *state.current = s;
      }
      // This is not an else branch, since one scheme may be chosen for both display and printing.
      if (printing == s->m_name) {
        ::lstrcpyn(state.printName, s->m_name, kSchemeNameSize);
        *state.print = s;
      }
    }
    m_changed = 1;
  }
  return CPropertyPage::OnApply();
}
