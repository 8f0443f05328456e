/*
 * Gives the wizard pages their fonts, placement, first focus and button handling. When a page
 * opens, OnInitDialog sets the fonts and places the window beside its pointer target, or else at
 * the saved position or the centre; the first activation then moves the focus. Button clicks come
 * through OnCommand to the virtual OnButton. The host and its settings are reached through
 * TheWizardApp, so the application object must exist before a page is used.
 */
#include "CWizardPage.h"

#include "CWizardApp.h"
#include "frame_controls.h"

#include <afx/CWnd.h>
#include <window_placement.h>
#include <win32/controls.h>
#include <win32/gdi.h>

BEGIN_MESSAGE_MAP(CWizardPage, CDialog)
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CWizardPage::CWizardPage() = default;

BOOL CWizardPage::CanShow(int*) { return TRUE; }
BOOL CWizardPage::IsConditionMet(int*) { return TRUE; }
void CWizardPage::OnHostEvent(short) {}

CWizardApp& CWizardPage::Wizard() const { return TheWizardApp(); }
CKaAppMembers& CWizardPage::App() const { return TheWizardApp().Members(); }
IWizardHost* CWizardPage::Host() const { return TheWizardApp().Host(); }
void CWizardPage::GoTo(int index) const { TheWizardApp().GoTo(index); }

void CWizardPage::ShowMessage(const char* text) const {
  int result = 0;
  if (IWizardHost* host = Host()) host->ShowMessage(text, MB_ICONEXCLAMATION | MB_OK, &result);
}

// SendMessage returns only after the main window has handled the command, so the handler has run
// when this returns. Without a frame window nothing is sent.
void CWizardPage::SendCommand(UINT id) const {
  if (HWND frame = App().m_pFrame) ::SendMessage(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CWizardPage::ApplySettings() const {
  BOOL& coherence = *App().m_bCohTrace;
  coherence = !coherence;
  SendCommand(kCmdRebuildAnalyzer);
}

HWND CWizardPage::FrameControl(UINT id) const { return FindFrameControl(App().m_pFrame, id); }

void CWizardPage::SetItemText(UINT id, const char* text) { SetDlgItemText(static_cast<int>(id), text); }

CString CWizardPage::ItemText(UINT id) const {
  CString text;
  if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->GetWindowText(text);
  return text;
}

void CWizardPage::SavePosition() {
  RECT r;
  GetWindowRect(&r);
  Wizard().m_savedPosition = {r.left, r.top};
}

void CWizardPage::CreateFonts() {
  auto make = [](CFont& font, int points) {
    // A font that already exists is kept when the page is initialised again.
    if (font.GetSafeHandle()) return;
    HDC screen = ::GetDC(nullptr);
    // A negative height asks GDI for the character height without internal leading. At 96 dots per
    // inch 14 points give -(14 * 96 / 72) = -18 and 12 points give -16; the integer division drops
    // the fraction.
    int height = -(points * GetDeviceCaps(screen, LOGPIXELSY) / 72);
    ::ReleaseDC(nullptr, screen);
    font.CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 1, 2, 1, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  };
  make(m_titleFont, 14);
  make(m_subtitleFont, 12);
}

BOOL CWizardPage::OnInitDialog() {
  CDialog::OnInitDialog();
  CreateFonts();
  const WizardTraits& traits = Wizard().m_traits;
  if (traits.titleControl)
    if (CWnd* title = GetDlgItem(static_cast<int>(traits.titleControl))) title->SetFont(&m_titleFont);
  if (traits.subtitleControl)
    if (CWnd* subtitle = GetDlgItem(static_cast<int>(traits.subtitleControl))) subtitle->SetFont(&m_subtitleFont);
  PlacePage();
  m_startFocusPending = true;
  return TRUE;
}

void CWizardPage::PlacePage() {
  if (HWND target = GetPointerTarget()) {
    // The button is subclassed only while m_pointer has no window, and the bitmap is chosen at
    // that moment from m_side. A side outside 2 to 7, such as the default 1, loads none.
    if (GetDlgItem(static_cast<int>(Wizard().m_traits.pointerControl)) && !m_pointer.GetSafeHwnd() &&
        m_pointer.SubclassDlgItem(Wizard().m_traits.pointerControl, this)) {
      m_pointer.m_background = 0xC0C0C0;
      m_pointer.m_transparent = 1;
      if (m_side >= 5 && m_side <= 7)
        m_pointer.LoadBitmaps("POINTRIGHTU", nullptr);
      else if (m_side >= 2 && m_side <= 4)
        m_pointer.LoadBitmaps("POINTLEFTU", nullptr);
    }
    // The page has to be aligned first: PointArrowAt measures where the arrow stands now and
    // corrects only the vertical position.
    AlignWindowToControl(m_hWnd, m_side, target, m_anchor);
    PointArrowAt(target);
    return;
  }
  // (-1, -1) is the initial value and means that no position has been saved yet.
  POINT saved = Wizard().m_savedPosition;
  if (saved.x == -1 && saved.y == -1)
    CenterWindow();
  else
    PlaceWindowCorner(m_hWnd, 2, saved);
}

void CWizardPage::PointArrowAt(HWND target) {
  CWnd* pointer = GetDlgItem(static_cast<int>(Wizard().m_traits.pointerControl));
  if (!pointer) return;
  // The arrow stands in the middle of its bitmap, drawn from the button's top-left corner.
  RECT arrow, aim, page;
  pointer->GetWindowRect(&arrow);
  ::GetWindowRect(target, &aim);
  GetWindowRect(&page);
  const int height = m_pointer.m_height > 0 ? m_pointer.m_height : arrow.bottom - arrow.top;
  // With a target from 100 to 140 its middle is 120; an arrow 32 high at 300 has its middle at
  // 316, so the page moves by -196, that is, upwards.
  const int shift = (aim.top + aim.bottom) / 2 - (arrow.top + height / 2);
  SetWindowPos(nullptr, page.left, page.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWizardPage::FocusStartControl() {
  // A field that comes first holds a proposed value: it takes the focus with its text selected, so that typing
  // replaces it. Otherwise the default button, so that Return does the page's forward action.
  HWND start = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
  if (!start || !(::SendMessage(start, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    // The reply holds the default button's id in the low word and DC_HASDEFID in the high word.
    // Without a default button start becomes null and the focus is left alone.
    const LRESULT defaultId = SendMessage(DM_GETDEFID, 0, 0);
    start = HIWORD(defaultId) == DC_HASDEFID ? ::GetDlgItem(m_hWnd, LOWORD(defaultId)) : nullptr;
  }
  // WM_NEXTDLGCTL, unlike a plain SetFocus, also lets the dialog manager update the default button
  // and select an edit field's text.
  if (start && ::IsWindowVisible(start) && ::IsWindowEnabled(start))
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(start), TRUE);
}

void CWizardPage::OnCancel() { Wizard().EndFromPage(); }

BOOL CWizardPage::PreTranslateMessage(MSG* msg) { return CDialog::PreTranslateMessage(msg); }

void CWizardPage::OnActivate(UINT state, CWnd* other, BOOL minimized) { OnActivatePage(state, other, minimized); }

void CWizardPage::OnActivatePage(UINT state, CWnd* other, BOOL minimized) {
  if (IWizardHost* host = Host()) {
    if (state != WA_INACTIVE)
      host->UseAccelTable(0);
    else
      host->RestoreAccelTable();
  }
  CDialog::OnActivate(state, other, minimized);
  // The dialog's own activation gives the focus to its first tab stop; a page opens on its start control.
  if (state != WA_INACTIVE && m_startFocusPending) {
    m_startFocusPending = false;
    FocusStartControl();
  }
}

BOOL CWizardPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  // A nonzero lParam marks a control's notification, not a menu or accelerator command. IDOK and
  // IDCANCEL stay with the base class, so that they still reach OnOK and OnCancel.
  if (HIWORD(wParam) == BN_CLICKED && lParam && id != IDCANCEL && id != IDOK) {
    OnButton(id);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CWizardPage::OnButton(UINT) {}

BOOL CPointerPage::IsConditionMet(int* fix) {
  if (Condition()) return TRUE;
  // Another page can pass its own redirect pointer here, which makes this page the one to show
  // first.
  if (fix) *fix = m_index;
  return FALSE;
}

void CPointerPage::OnButton(UINT id) {
  if (id != m_nextButton) return;
  if (IsConditionMet(nullptr))
    Wizard().ShowNextPage();
  else
    ShowMessage(m_message);
}

bool CRtaModePage::Condition() const { return *App().m_programMode == 1 && *App().m_bImpulseMode == 0; }
bool CRunningPage::Condition() const { return *App().m_bRunning != 0; }
bool CTransferModePage::Condition() const { return *App().m_programMode == 2 && *App().m_bImpulseMode == 0; }
