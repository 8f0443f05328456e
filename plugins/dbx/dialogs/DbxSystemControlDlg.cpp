/*
 * Runs the System Control window, a tab control with a page for each group of settings. Edits go
 * from the pages through OnApply and ApplyToModel into the device model, and changes of the model
 * come back through UpdateFromModel. m_shown remembers the fields as last filled, so that typed
 * text can be told from shown text, and m_pending and m_applying hold refreshes off while they
 * could overwrite it. m_inputPages and m_rowPages own the pages; m_tabPages lists them in tab
 * order.
 */
#include "DbxSystemControlDlg.h"
#include <field_notices.h>
#include <tab_fit.h>

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>

#include <utility>

#include "CMyeq.h"
#include "DbxCrossoverPage.h"
#include "DbxDynamicsPage.h"
#include "DbxInputPage.h"
#include "DbxOutputPage.h"
#include "dbx_dialog_ids.h"

namespace dbx {

BEGIN_MESSAGE_MAP(CSystemControlDlg, CScrollingDlg)
  ON_BN_CLICKED(IDC_DBX_SC_APPLY, OnApply)
  ON_BN_CLICKED(IDC_DBX_SC_CONFIG, OnConfig)
  ON_WM_ACTIVATE()
  ON_NOTIFY(TCN_SELCHANGE, IDC_DBX_SC_TABS, OnSelChangeTab)
END_MESSAGE_MAP()

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CScrollingDlg(IDD_DBX_SYSTEM_CONTROL, device.ControlPlace()), m_device(device) {}

// Defined here, where the page types are complete, as deleting them through unique_ptr requires.
CSystemControlDlg::~CSystemControlDlg() = default;

bool CSystemControlDlg::CreateWindowFor() {
  return Create(IDD_DBX_SYSTEM_CONTROL, CWnd::FromHandle(m_device.HostWindow())) != FALSE;
}

BOOL CSystemControlDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tabs.SubclassDlgItem(IDC_DBX_SC_TABS, this);
  CString title;
  title.Format("%s System Control Options", m_device.ShortName());
  SetWindowText(title);
  const bool is480 = m_device.Model().Traits().is480;
  if (!is480) LayOut240();
  // Each page lies in the tab control's client area below the tabs.
  auto place = [this](CDialog& page, auto& loadable) {
    // The members are loaded before the exchange that shows them. Adding the page to m_tabPages
    // makes its index there equal to its tab's.
    loadable.LoadFromModel();
    page.SetWindowPos(nullptr, 15, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    loadable.SafeUpdateData(FALSE);
    m_tabPages.push_back(&page);
  };
  const char* const inputNames[] = {is480 ? "Inputs 1 + 2" : "Input", "Inputs 3 + 4"};
  // The second page, on the 480 alone, starts at input index 2 * 1 = 2, which is input 3.
  for (int p = 0; p < (is480 ? 2 : 1); ++p) {
    m_tabs.InsertItem(p, inputNames[p]);
    auto page = std::make_unique<CDbxInputPage>(*this, 2 * p);
    if (!page->Create(&m_tabs)) return TRUE;
    place(*page, *page);
    // Moving the unique_ptr leaves the page object in place, so the pointer just stored in
    // m_tabPages stays valid.
    m_inputPages.push_back(std::move(page));
  }
  m_rowPages.push_back(std::make_unique<CDbxOutputPage>(*this));
  m_rowPages.push_back(std::make_unique<CDbxCrossoverPage>(*this));
  m_rowPages.push_back(std::make_unique<CDbxDynamicsPage>(*this));
  const char* const rowNames[] = {"Output", "Crossover", is480 ? "Compressor" : "Dynamics"};
  for (size_t p = 0; p < m_rowPages.size(); ++p) {
    // The size of m_tabPages is the next free tab: Output gets 2 on the 480, after two input
    // pages, and 1 on the 240.
    m_tabs.InsertItem(static_cast<int>(m_tabPages.size()), rowNames[p]);
    if (!m_rowPages[p]->Create(&m_tabs)) return TRUE;
    place(*m_rowPages[p], *m_rowPages[p]);
  }
  std::vector<HWND> pages;
  for (CDialog* page : m_tabPages) pages.push_back(page->m_hWnd);
  plugin::FitTabsToPages(m_hWnd, m_tabs.m_hWnd, pages);
  m_current = m_inputPages.front().get();
  m_current->ShowWindow(SW_SHOW);
  UpdateControlStates();
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DBX_SC_APPLY), FALSE);
  InitScrolling();
  // The pages' own first filling is no edit of the user's.
  m_pending = false;
  // Taken last, when all fields are filled; later checks for typed text compare with this state.
  m_shown.Take(m_hWnd);
  return TRUE;
}

void CSystemControlDlg::PlaceFirstTime() { CenterWindow(); }

void CSystemControlDlg::LayOut240() {
  // The 240's pages hold four rows but more columns: its window is wider and lower.
  auto units = [this](int x, int y, int width, int height) {
    // Takes a position and a size in dialog units and gives pixel edges: the tabs at 7, 8 with 449
    // by 115 end at 456, 123 before the conversion.
    RECT r{x, y, x + width, y + height};
    ::MapDialogRect(m_hWnd, &r);
    return r;
  };
  // This is the client area; AdjustWindowRectEx adds the borders and the title for the window's
  // own styles.
  RECT outer = units(0, 0, 463, 150);
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
  SetWindowPos(nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
  const std::pair<int, RECT> places[] = {{IDC_DBX_SC_TABS, units(7, 8, 449, 115)},
                                         {IDCANCEL, units(147, 129, 50, 14)},
                                         {IDC_DBX_SC_CONFIG, units(206, 129, 50, 14)},
                                         {IDC_DBX_SC_APPLY, units(265, 129, 50, 14)}};
  for (const auto& [id, r] : places)
    ::MoveWindow(::GetDlgItem(m_hWnd, id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CSystemControlDlg::SetModified() {
  m_pending = true;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DBX_SC_APPLY), TRUE);
}

void CSystemControlDlg::ApplyChanges() {
  m_pending = false;
  OnApply();
}

// Fills the pages without comparing, so typed text is overwritten. OnApply therefore hands it to
// KeepOnlyUserChanges and does not call it directly.
void CSystemControlDlg::ShowModel() {
  for (auto& page : m_inputPages) {
    page->LoadFromModel();
    page->SafeUpdateData(FALSE);
  }
  for (auto& page : m_rowPages) {
    page->LoadFromModel();
    page->SafeUpdateData(FALSE);
  }
}

void CSystemControlDlg::OnApply() {
  if (!m_hWnd) return;
  // The fields the user left as they were shown show the model again and send nothing.
  m_shown.KeepOnlyUserChanges(m_hWnd, [this] { ShowModel(); });
  // All pages are read before anything is written, so a failed exchange on one page leaves the
  // model untouched.
  for (auto& page : m_inputPages)
    if (!page->SafeUpdateData(TRUE)) return;
  for (auto& page : m_rowPages)
    if (!page->SafeUpdateData(TRUE)) return;
  ApplyToModel();
}

void CSystemControlDlg::ApplyToModel() {
  m_pending = false;
  // A write that moves other values asks for a refresh; it waits until every
  // page is written, or it would put the model's old values over typed ones.
  m_applying = true;
  m_device.HoldHostNotices();
  // Both input pages finish comparing before either writes, so a value moved by a write to inputs
  // 1 and 2 is not taken for an edit of inputs 3 and 4.
  for (int phase : {1, 2})
    for (auto& page : m_inputPages) page->ApplyToModel(phase);
  for (auto& page : m_rowPages) page->ApplyToModel();
  // Cleared before the notices are released, so a refresh asked for during the release is carried
  // out and not just noted. A refresh noted earlier can be dropped, since UpdateFromModel runs
  // below anyway.
  m_applying = false;
  m_refreshWaiting = false;
  m_device.ReleaseHostNotices();
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DBX_SC_APPLY), FALSE);
  UpdateFromModel();
}

void CSystemControlDlg::UpdateFromModel() {
  // Makes this library's module state current until the function returns, as the call may come
  // from outside its own message handling.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_applying) {
    m_refreshWaiting = true;
    return;
  }
  // Typed text that is not applied yet stops the refresh. If the fields read again as they were
  // shown, there is nothing to lose and the refresh goes on.
  if (m_pending && !m_shown.ChangedSince(m_hWnd).empty()) return;
  m_pending = false;
  for (auto& page : m_inputPages) page->UpdateFromModel();
  for (auto& page : m_rowPages) page->UpdateFromModel();
  UpdateControlStates();
  // Without a new snapshot, the values just refreshed would count as the user's changes at the
  // next apply.
  m_shown.Take(m_hWnd);
}

void CSystemControlDlg::UpdateControlStates() {
  for (auto& page : m_inputPages) page->UpdateControlStates();
  for (auto& page : m_rowPages) page->UpdateControlStates();
}

// Applies typed values before the page changes. If no tab is selected GetCurSel gives -1, and the
// page shown before appears again.
void CSystemControlDlg::OnSelChangeTab(NMHDR*, LRESULT* result) {
  OnApply();
  if (m_current) m_current->ShowWindow(SW_HIDE);
  const int tab = m_tabs.GetCurSel();
  if (tab >= 0 && tab < static_cast<int>(m_tabPages.size())) m_current = m_tabPages[static_cast<size_t>(tab)];
  if (m_current) m_current->ShowWindow(SW_SHOW);
  *result = 0;
}

void CSystemControlDlg::OnConfig() {
  // Set before the request, so the flag is in place when the host acts on it.
  m_device.SetConfigureFromPanel(true);
  m_device.AskHostToConfigure();
}

void CSystemControlDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  plugin::FollowActivation(m_device.DialogHost(), state);
  CScrollingDlg::OnActivate(state, other, minimized);
}

void CSystemControlDlg::OnOK() { OnApply(); }  // Enter applies; the window stays

// Destroying the window ends in PostNcDestroy, which deletes this object, so no member may be used
// afterwards.
void CSystemControlDlg::OnCancel() { DestroyWindow(); }  // nothing is applied

// TRUE means the message was handled and must not be dispatched again. Messages for the window's
// child controls count as its own.
BOOL CSystemControlDlg::PreTranslate(MSG* message) {
  if (!m_hWnd || !message) return FALSE;
  const bool ours = message->hwnd == m_hWnd || ::IsChild(m_hWnd, message->hwnd);
  // Enter in a field applies what was typed (an edit would keep the key to itself); on a push button with
  // the focus it clicks that button, as the dialog manager does.
  if (ours && message->message == WM_KEYDOWN && message->wParam == VK_RETURN &&
      (::SendMessageA(message->hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) {
    OnOK();
    return TRUE;
  }
  return ::IsDialogMessageA(m_hWnd, message) ? TRUE : FALSE;
}

// The device is told while the object still exists, and the delete comes last. The window must
// therefore be created with new and not be deleted by its creator once it has a window.
void CSystemControlDlg::PostNcDestroy() {
  m_device.SystemControlClosed(this);
  CScrollingDlg::PostNcDestroy();
  delete this;
}

}  // namespace dbx
