/*
 * Runs a set of pages behind a tab strip, with a dialog template built in memory to fit the
 * largest page. Opening the sheet builds the template, and OnInitDialog then adds the tabs and
 * activates the start page. Page windows are created when first shown, so much of the code must
 * cope with pages that have none. Changes of page by code or keyboard go through SetActivePage,
 * while clicks on a tab arrive as a pair of notifications; in both cases the old page must agree
 * in OnKillActive. The sheet holds plain pointers to its pages and does not delete them.
 */
#include <afx/CPropertySheet.h>
#include <afx/CWinApp.h>

#include "DialogTemplateBuilder.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
  ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
  ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, OnTabChanging)
  ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChanged)
END_MESSAGE_MAP()

namespace {
// Layout in dialog units.
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
// Height added above the page for the row of tabs.
constexpr short kTabHeader = 16;
}  // namespace

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage) {
  m_strCaption = caption ? caption : "";
  m_pParentWnd = parent;
  m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) {
  m_strCaption.LoadString(captionId);
  m_pParentWnd = parent;
  m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() {
  // Pages can outlive the sheet, and their destructors would otherwise call ForgetPage on a
  // destroyed object.
  for (CPropertyPage* page : m_pages) page->m_pSheet = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (page == nullptr) return;
  page->m_pSheet = this;
  m_pages.push_back(page);
  // Without a window there is no strip to fill yet; OnInitDialog inserts the tabs for pages added
  // earlier.
  if (m_hWnd != nullptr) {
    m_tab.InsertItem(static_cast<int>(m_pages.size()) - 1, page->GetCaption());
  }
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<size_t>(index)];
  if (page->m_hWnd != nullptr) page->DestroyWindow();
  page->m_pSheet = nullptr;
  m_pages.erase(m_pages.begin() + index);
  if (m_hWnd != nullptr) {
    m_tab.DeleteItem(index);
    if (m_nActive == index) {
      // Without this reset, removing page 0 while it is active would make SetActivePage(0) return
      // at once, and the page that moved into its place would stay hidden.
      m_nActive = -1;
      if (!m_pages.empty()) SetActivePage(0);
    } else if (m_nActive > index) {
      // The later pages have moved down by one: with page 3 active, removing page 1 makes the
      // active index 2.
      --m_nActive;
    }
  }
}

void CPropertySheet::ForgetPage(CPropertyPage* page) {
  m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  // Before the window exists the start page stands in for the active one, which matches what
  // SetActivePage stores then.
  if (m_hWnd == nullptr) return GetPage(static_cast<int>(m_psh.nStartPage));
  return GetPage(m_nActive);
}

void CPropertySheet::BuildTemplate() {
  short pageCx = 0, pageCy = 0;
  for (CPropertyPage* page : m_pages) {
    HINSTANCE instance = nullptr;
    short cx = 0, cy = 0;
    if (afx_internal::ReadTemplateSize(FindTemplate(page->m_lpszTemplateName, &instance), &cx, &cy)) {
      // Width and height are taken separately, so pages of 200x100 and 180x120 give 200x120. The
      // strip is then 208x144 and the sheet 222x179.
      pageCx = std::max(pageCx, cx);
      pageCy = std::max(pageCy, cy);
    }
  }
  // Used when there are no pages or no template size could be read.
  if (pageCx == 0) pageCx = 212;
  if (pageCy == 0) pageCy = 114;
  short tabCx = static_cast<short>(pageCx + 8);
  short tabCy = static_cast<short>(pageCy + kTabHeader + 8);
  short cx = static_cast<short>(tabCx + 2 * kMargin);
  short cy = static_cast<short>(tabCy + 3 * kMargin + kButtonHeight);
  afx_internal::DialogTemplateBuilder builder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, cx,
                                              cy, static_cast<LPCTSTR>(m_strCaption), "MS Sans Serif", 8);
  builder.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, kMargin, kMargin, tabCx, tabCy,
                  AFX_IDC_TAB_CONTROL, "SysTabControl32", "");
  std::vector<std::pair<WORD, const char*>> buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
  if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, "&Apply"});
  if (m_psh.dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help"});
  // Aligns the row to the right margin; the last +4 takes back the gap after the final button.
  // With cx 222 and three buttons, x starts at 57, and the third button runs from 165 to 215, 7
  // short of the edge.
  short x = static_cast<short>(cx - kMargin - static_cast<short>(buttons.size()) * (kButtonWidth + 4) + 4);
  short y = static_cast<short>(kMargin + tabCy + kMargin);
  for (auto& [id, text] : buttons) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    builder.AddItem(style, x, y, kButtonWidth, kButtonHeight, id, static_cast<WORD>(0x0080), text);
    x = static_cast<short>(x + kButtonWidth + 4);
  }
  m_template = builder.Bytes();
}

INT_PTR CPropertySheet::DoModal() {
  BuildTemplate();
  InitModalIndirect(m_template.data(), m_pParentWnd);
  INT_PTR result = CDialog::DoModal();
  // The window is gone, so no index may pass for an active page the next time the sheet opens.
  m_nActive = -1;
  return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD) {
  BuildTemplate();
  // The owner is the argument, else the constructor's parent, else the application's main window.
  if (parent == nullptr) parent = m_pParentWnd;
  if (parent == nullptr && AfxGetApp() != nullptr) parent = AfxGetApp()->m_pMainWnd;
  if (!CreateIndirect(m_template.data(), parent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CPropertySheet::OnInitDialog() {
  m_tab.SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
  for (size_t i = 0; i < m_pages.size(); ++i) m_tab.InsertItem(static_cast<int>(i), m_pages[i]->GetCaption());
  // Apply stays disabled until a page reports a change. The button does not exist under
  // PSH_NOAPPLYNOW, hence the test.
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(FALSE);
  int start = static_cast<int>(m_psh.nStartPage);
  if (start >= GetPageCount()) start = 0;
  m_nActive = -1;
  if (!m_pages.empty()) SetActivePage(start);
  return TRUE;  // the focus on the tab strip, the sheet's first tab stop
}

void CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (page == nullptr) return;
  // If the page window cannot be created, m_nActive and the strip's selection are left alone.
  if (page->m_hWnd == nullptr && !page->CreatePage(this)) return;
  CRect area;
  m_tab.GetWindowRect(&area);
  ScreenToClient(&area);
  RECT display = {0, 0, area.Width(), area.Height()};
  // Shrinks the strip's rectangle to the area below the tabs. It is worked out from a zero origin
  // and then shifted to the strip's place in the sheet.
  m_tab.AdjustRect(FALSE, &display);
  ::OffsetRect(&display, area.left, area.top);
  // The page stands just after the tab strip among the sheet's children: its controls take their turn in the
  // sheet's tab order there, between the strip and the buttons.
  ::SetWindowPos(page->m_hWnd, m_tab.m_hWnd, display.left, display.top, display.right - display.left,
                 display.bottom - display.top, SWP_SHOWWINDOW);
  m_nActive = index;
  m_tab.SetCurSel(index);
}

// Asks the old page to save its data, hides it, shows the new one and lets it load. A refusal in
// OnKillActive stops the change before anything is hidden. Before the window exists the call only
// records the start page.
BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (m_hWnd == nullptr) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  if (index == m_nActive) return TRUE;
  CPropertyPage* current = GetPage(m_nActive);
  if (current != nullptr) {
    if (!current->OnKillActive()) {
      // Puts the strip back on the old page. TCM_SETCURSEL sends no selection notifications, so
      // this does not come back through OnTabChanging.
      m_tab.SetCurSel(m_nActive);
      return FALSE;
    }
    current->ShowWindow(SW_HIDE);
  }
  ShowPage(index);
  CPropertyPage* page = GetPage(index);
  // Comes after ShowPage, which may only now have created the window that OnSetActive fills.
  if (page != nullptr && page->m_hWnd != nullptr) page->OnSetActive();
  return TRUE;
}

namespace {
// The page step a key asks for: +1, -1, or 0 for a key that does not change pages.
int PageStep(const MSG& msg) {
  // GetKeyState returns a negative value while the key is held down.
  if (msg.message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) >= 0) return 0;
  switch (msg.wParam) {
    case VK_TAB: return ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    case VK_NEXT: return 1;
    case VK_PRIOR: return -1;
    default: return 0;
  }
}
}  // namespace

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  // Only keys meant for the sheet or a window inside it count; other messages go on to CDialog.
  const int step = m_hWnd && msg->hwnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) ? PageStep(*msg) : 0;
  if (step == 0 || GetPageCount() == 0) return CDialog::PreTranslateMessage(msg);
  const int count = GetPageCount();
  // Adding count to the step below keeps the remainder from going negative: with three pages,
  // stepping back from 0 gives (0 - 1 + 3) % 3 = 2.
  const int from = m_nActive < 0 ? 0 : m_nActive;
  CPropertyPage* old = GetPage(m_nActive);
  // Must be read before the switch, which hides the old page. Focus that was inside it then moves
  // to the tab strip.
  const bool focusInPage = old && old->m_hWnd && ::IsChild(old->m_hWnd, ::GetFocus());
  // A page that does not let go keeps its tab, as with a click.
  if (SetActivePage((from + step + count) % count) && focusInPage) m_tab.SetFocus();
  return TRUE;
}

void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* result) {
  // This is where a click saves the old page's data. A nonzero result makes the tab control keep
  // its selection.
  CPropertyPage* current = GetPage(m_nActive);
  // A page that does not let go keeps its tab.
  *result = current != nullptr && !current->OnKillActive();
}

void CPropertySheet::OnTabChanged(NMHDR*, LRESULT* result) {
  // The control has already moved its selection, while m_nActive still names the old page. That
  // page agreed in OnTabChanging, so it is not asked again here.
  int chosen = m_tab.GetCurSel();
  CPropertyPage* current = GetPage(m_nActive);
  if (current != nullptr && current->m_hWnd) current->ShowWindow(SW_HIDE);
  ShowPage(chosen);
  if (CPropertyPage* page = GetPage(chosen); page && page->m_hWnd) page->OnSetActive();
  *result = 0;
}

void CPropertySheet::PageChanged() {
  if (m_hWnd == nullptr) return;
  // Looks at all pages, because one page becoming unmodified must not disable Apply while another
  // still has changes.
  bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(any);
}

BOOL CPropertySheet::ApplyAll() {
  CPropertyPage* current = GetPage(m_nActive);
  // The active page's controls may hold newer data than its variables, so they are read before any
  // page applies.
  if (current != nullptr && !current->OnKillActive()) return FALSE;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    CPropertyPage* page = m_pages[i];
    // A page without a window was never shown, so the user has nothing to apply there.
    if (page->m_hWnd == nullptr) continue;
    if (!page->OnApply()) {
      // The page that refuses is shown.
      SetActivePage(static_cast<int>(i));
      return FALSE;
    }
  }
  // Reached only when no page refused; after a refusal the change marks stay, even on pages that
  // have already applied.
  for (CPropertyPage* page : m_pages) page->m_bChanged = FALSE;
  PageChanged();
  return TRUE;
}

void CPropertySheet::OnOK() {
  // A page that refuses keeps the sheet open.
  if (ApplyAll()) EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow() { ApplyAll(); }

void CPropertySheet::OnCancel() {
  // Only pages with a window are told to reset.
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd != nullptr) page->OnReset();
  EndDialog(IDCANCEL);
}

BOOL CPropertySheet::PressButton(int button) {
  switch (button) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case ID_APPLY_NOW: OnApplyNow(); return TRUE;
    default: return FALSE;
  }
}
