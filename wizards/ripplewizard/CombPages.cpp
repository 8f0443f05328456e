/*
 * Carries one time offset through the wizard's last pages. The offset page parses and stores it;
 * the addition and cancellation pages read it on activation and turn it into text, a locked cursor
 * and harmonic cursors. With the offset in ms, the comb frequency in Hz is 1000 / offset. The
 * value outlives each page, so going back shows the last entry again.
 */
#include "CombPages.h"

#include "comb_offset.h"

#include <CWizardApp.h>

float& CombOffset() {
  static float offset = 1.0f;
  return offset;
}

namespace {
// Above 24000 Hz the comb is shown as a bound.
constexpr float kHighestShownOffset = 0.041666668f;

// The host is not marked busy for the life of the object (the page is shown while it is).
class UnbusyHost {
public:
  explicit UnbusyHost(IWizardHost* host) : m_host(host) {
    if (m_host) m_host->SetBusy(0, &m_old);
  }
  ~UnbusyHost() {
    if (m_host) m_host->SetBusy(m_old, nullptr);
  }
  // A copy would put the old busy state back a second time.
  UnbusyHost(const UnbusyHost&) = delete;
  UnbusyHost& operator=(const UnbusyHost&) = delete;

private:
  IWizardHost* m_host;
  short m_old = 0;
};

// The locked cursor of both graphs at that frequency (whole Hz), at height 0.
void SetLockedCursor(const CKaAppMembers& app, double hz) {
  // The cast drops the fraction: 166.67 Hz puts the cursor at 166.
  if (app.m_pView) ::SendMessage(app.m_pView, WM_KA_SETLOCKEDCURSORS, static_cast<WPARAM>(static_cast<int>(hz)), 0);
}
}  // namespace

BOOL CCombWelcomePage::OnInitDialog() {
  PlaceAtDelayControl();
  ShowCartoon(IDC_COMB_CARTOON);
  CWizardPage::OnInitDialog();
  CombOffset() = 1.0f;
  return TRUE;
}

void CCombOffsetPage::OnActivatePage(UINT state, CWnd* other, BOOL minimized) {
  // Activation by a mouse click comes as WA_CLICKACTIVE and leaves the typed text alone.
  if (state == WA_ACTIVE) {
    CString text;
    text.Format("%.2f", CombOffset());
    SetItemText(IDC_COMB_OFFSET, text);
  }
  CWizardPage::OnActivatePage(state, other, minimized);
}

void CCombOffsetPage::OnButton(UINT id) {
  if (id != IDC_COMB_NEXT) return;
  // The parser returns at least 0.01, so the divisions by the offset on the next pages never meet
  // zero.
  CombOffset() = ParseCombOffset(ItemText(IDC_COMB_OFFSET));
  GoTo(7);
}

void CCombAdditionPage::OnActivatePage(UINT state, CWnd* other, BOOL minimized) {
  if (state == WA_ACTIVE) {
    float offset = CombOffset();
    CString x, frequency, step, text;
    x.Format("%.2f", offset);
    // Only the text is bounded: 0.02 ms reads "> 24000 Hz", while the cursor below is still sent
    // 50000.
    if (offset < kHighestShownOffset) {
      frequency = "> 24000 Hz";
      step = "integer multiple";
    } else {
      frequency.Format("%.0f Hz", 1000 / offset);
      step = frequency;
    }
    text.Format("The comb frequency for %s ms of delay between signals is %s.", static_cast<const char*>(x),
                static_cast<const char*>(frequency));
    SetItemText(IDC_COMB_RESULT, text);
    text.Format("Given this time offset, you would expect to see signal addition at %s and every %s thereafter.",
                static_cast<const char*>(frequency), static_cast<const char*>(step));
    SetItemText(IDC_COMB_STEP, text);

    // Lives to the end of this block, so the old busy state returns only after the cursor message
    // and the command are sent.
    UnbusyHost unbusy(Host());
    SetLockedCursor(App(), 1000 / offset);
    *App().m_bHarmonicsShown = 1;
    *App().m_harmonicMode = 1;
    SendCommand(kCmdLockedHarmonics);  // mode 1 becomes 3: every multiple
  }
  CWizardPage::OnActivatePage(state, other, minimized);
}

void CCombCancellationPage::OnActivatePage(UINT state, CWnd* other, BOOL minimized) {
  if (state == WA_ACTIVE) {
    float offset = CombOffset();
    // Half the comb frequency: 3 ms gives 500 / 3 = 166.67 Hz.
    double c = 500.0 / offset;
    {
      UnbusyHost unbusy(Host());
      SetLockedCursor(App(), c);
      *App().m_bHarmonicsShown = 0;
      SendCommand(kCmdLockedHarmonics);  // off becomes mode 2: the odd multiples
    }
    CString comb, text;
    comb.Format("%.0f", 1000 / offset);
    text.Format("On the Plot:\n\n- The locked cursor now indicates the frequency for the first cancellation ( %.2f Hz "
                "= 1/2 the comb frequency of %s Hz ).\n\n- The harmonic cursors indicate the subsequent cancellations.",
                c, static_cast<const char*>(comb));
    SetItemText(IDC_COMB_RESULT, text);
  }
  CWizardPage::OnActivatePage(state, other, minimized);
}

void CCombCancellationPage::OnButton(UINT id) {
  if (id != IDC_COMB_FINISH) {
    CLinkPage::OnButton(id);
    return;
  }
  *App().m_bHarmonicsShown = 1;
  *App().m_harmonicMode = 3;
  // The flag and mode are forced first so that the command ends at off whatever the cursors showed
  // before.
  SendCommand(kCmdLockedHarmonics);  // mode 3 switches the harmonic cursors off
  SendCommand(kCmdLockedRemove);
  GoTo(-1);
}
