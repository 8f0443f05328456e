/*
 * Runs a dialog whose tabs each show a child dialog, and applies all the pages together. A page
 * reports to its owner: typing only marks the window as modified, while a click, a selection or a
 * spin step applies at once. OnApply reads every page before it writes, then shows the model
 * again. m_pending holds refreshes back while typed text waits, and the m_exchanging flags stop an
 * exchange from starting inside another.
 */
#include "CTabbedControlDlg.h"
#include "field_notices.h"
#include "tab_fit.h"

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <dialog_module_state.h>
#include <win32/controls.h>

#include <algorithm>

CControlPage::CControlPage(UINT templateId) : CDialog(templateId, nullptr), m_templateId(templateId) {}

// A nested call returns TRUE without doing anything, so its caller carries on as after a good
// exchange.
BOOL CControlPage::SafeUpdateData(BOOL save) {
  if (m_exchanging) return TRUE;
  m_exchanging = true;
  const BOOL result = UpdateData(save);
  m_exchanging = false;
  return result;
}

void CControlPage::OnClicked(int) {
  if (SafeUpdateData(TRUE) && m_owner) m_owner->ApplyChanges();
}

BOOL CControlPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_choices.Hold(wParam, lParam)) return TRUE;  // a choice reaches the device once, the one settled on
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // lParam is the control's handle; it is zero for menu and accelerator commands, which go to the
  // base class.
  if (lParam && id != 0) {
    // The window class is needed because notification codes repeat between classes: 1 is
    // CBN_SELCHANGE from a combo box but BN_PAINT from a button.
    char kind[32] = "";
    ::GetClassNameA(reinterpret_cast<HWND>(lParam), kind, sizeof kind);
    const std::string control = kind;
    if (control == "Edit") {
      // The page's own filling of its edits is no edit of the user's.
      if (code == EN_CHANGE && !m_exchanging && m_owner) m_owner->SetModified();
      return TRUE;
    }
    if ((control == "Button" && code == BN_CLICKED) || (control == "ComboBox" && code == CBN_SELCHANGE)) {
      OnClicked(id);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CControlPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == UDN_DELTAPOS && m_owner) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    m_owner->PageSpin(this, static_cast<int>(header->idFrom), change->iDelta);
    *result = 0;  // the control's own position is not used
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

BEGIN_MESSAGE_MAP(CTabbedControlDlg, CScrollingDlg)
  ON_BN_CLICKED(kApply, OnApplyButton)
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

void CTabbedControlDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CScrollingDlg::OnActivate(state, other, minimized);
  plugin::FollowActivation(ActivationHost(), state);
}

CTabbedControlDlg::CTabbedControlDlg(UINT templateId, plugin::WindowPlace& place, int tabControlId)
    : CScrollingDlg(templateId, place), m_tabControlId(tabControlId) {}

// Pages have to be added before the window is made, since OnInitDialog creates them. The order of
// adding gives the tab index, which is also the index ShowPage takes.
void CTabbedControlDlg::AddPage(const char* tabText, CControlPage* page) {
  page->SetOwner(this);
  m_pages.push_back({tabText, page});
}

BOOL CTabbedControlDlg::CreateOver(HWND parent) { return Create(m_lpszTemplateName, CWnd::FromHandle(parent)); }

BOOL CTabbedControlDlg::OnInitDialog() {
  CScrollingDlg::OnInitDialog();
  m_tabs.Attach(::GetDlgItem(m_hWnd, m_tabControlId));
  std::vector<HWND> pages;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    CControlPage* page = m_pages[i].page;
    m_tabs.InsertItem(static_cast<int>(i), m_pages[i].text.c_str());
    page->Create(page->TemplateId(), &m_tabs);
    // The page's values are loaded before the exchange below writes them to its controls.
    page->LoadFromModel();
    ::SetWindowPos(page->m_hWnd, nullptr, kPageX, kPageY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    page->SafeUpdateData(FALSE);
    pages.push_back(page->m_hWnd);
  }
  // The window is as large as its largest page needs before its scrolling takes its size.
  plugin::FitTabsToPages(m_hWnd, m_tabs.m_hWnd, pages);
  InitScrolling();
  // No page is shown yet, so ShowPage has none to hide.
  m_shown = -1;
  const int first = FirstPage();
  m_tabs.SetCurSel(first);
  ShowPage(first);
  SafeUpdateData(FALSE);
  UpdatePageEnables();
  ::EnableWindow(::GetDlgItem(m_hWnd, kApply), FALSE);
  // The pages' own first filling is no edit of the user's.
  m_pending = false;
  FieldsShown();
  return TRUE;
}

// An index out of range, such as the -1 of a tab control with no selection, hides the current page
// and shows none.
void CTabbedControlDlg::ShowPage(int index) {
  if (m_shown >= 0 && m_shown < PageCount()) Page(m_shown)->ShowWindow(SW_HIDE);
  m_shown = index >= 0 && index < PageCount() ? index : -1;
  if (m_shown >= 0) Page(m_shown)->ShowWindow(SW_SHOW);
}

BOOL CTabbedControlDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && static_cast<int>(header->idFrom) == m_tabControlId && header->code == TCN_SELCHANGE) {
    // The page left is applied; a refused value does not keep the user on it.
    OnApply();
    // The tab control has already changed its selection when this notice comes, while m_shown
    // still names the page being left.
    ShowPage(m_tabs.GetCurSel());
    *result = 0;
    return TRUE;
  }
  return CScrollingDlg::OnNotify(wParam, lParam, result);
}

BOOL CTabbedControlDlg::SafeUpdateData(BOOL save) {
  if (m_exchanging) return TRUE;
  m_exchanging = true;
  const BOOL result = UpdateData(save);
  m_exchanging = false;
  return result;
}

void CTabbedControlDlg::ApplyChanges() {
  m_pending = false;
  OnApply();
}

void CTabbedControlDlg::SetModified() {
  m_pending = true;
  ::EnableWindow(::GetDlgItem(m_hWnd, kApply), TRUE);
}

void CTabbedControlDlg::ShowModel() {
  for (const TabPage& p : m_pages) {
    p.page->LoadFromModel();
    p.page->SafeUpdateData(FALSE);
  }
}

// More than a test: when the fields are back to what was shown, it also clears m_pending and turns
// Apply off, so the refresh that asked can go ahead.
bool CTabbedControlDlg::UserChanged() {
  if (!m_shownFields.ChangedSince(m_hWnd).empty()) return true;
  m_pending = false;
  ::EnableWindow(::GetDlgItem(m_hWnd, kApply), FALSE);
  return false;
}

void CTabbedControlDlg::OnApply() {
  // A field shown before the unit was read, or before its last reply, is not the user's: only the
  // fields the user changed keep their values, the others show the model again and send nothing.
  m_shownFields.KeepOnlyUserChanges(m_hWnd, [this] { ShowModel(); });
  if (!SafeUpdateData(TRUE)) return;
  // All pages are read before anything is written, so one refused field on any page keeps the
  // whole apply from the device.
  for (const TabPage& p : m_pages)
    if (!p.page->SafeUpdateData(TRUE)) return;
  m_pending = false;
  BeginWrites();
  ApplyPages();
  EndWrites();
  ::EnableWindow(::GetDlgItem(m_hWnd, kApply), FALSE);
  RefreshFromModel();
  FieldsShown();
}

void CTabbedControlDlg::RefreshPages() {
  AFX_MANAGE_STATE(plugin::WindowModuleState(*this));
  // UserChanged is asked only while something is pending. An open list also stops the refresh,
  // which could otherwise move the selection under the user.
  if (!m_hWnd || (m_pending && UserChanged()) || ListDropped()) return;
  for (const TabPage& p : m_pages) p.page->RefreshFromModel();
  UpdatePageEnables();
  FieldsShown();
}

bool CTabbedControlDlg::ListDropped() const {
  return m_choices.Dropped() ||
         std::any_of(m_pages.begin(), m_pages.end(), [](const TabPage& p) { return p.page->ListDropped(); });
}

// Typed values are applied first so that the step starts from them. A negative delta counts as a
// step up.
void CTabbedControlDlg::PageSpin(CControlPage* page, int spinId, int delta) {
  OnApply();
  BeginWrites();
  page->Step(spinId, delta < 0);
  EndWrites();
  RefreshFromModel();
  FieldsShown();
}

void CTabbedControlDlg::UpdatePageEnables() {
  for (const TabPage& p : m_pages) p.page->UpdateEnables();
}

// The tab control's handle is released before the object goes, and Closed is called while the
// object is still whole. The dialog therefore has to be made with new.
void CTabbedControlDlg::PostNcDestroy() {
  m_tabs.Detach();
  Closed();
  delete this;
}
