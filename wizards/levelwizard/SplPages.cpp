/*
 * Implements the SPL measurement pages around one shared value, the wanted channel in
 * CSplActiveInputPage::m_wanted. The gain check page sets it from the active channel, the active
 * input page flips it on No, and the two trace pages test and point at the controls of that
 * channel. Guarded pages send the user back to the first pointer page whose condition fails.
 */
#include "SplPages.h"

#include <CWizardApp.h>

namespace {
CString ChannelName(const CKaAppMembers& app, int channel) {
  // Holds at most eight characters and the terminating zero; a longer stored name is cut.
  char name[9] = "";
  const char* stored = app.m_channelName[channel != 0 ? 1 : 0];
  for (size_t i = 0; i + 1 < sizeof name && stored[i]; ++i) name[i] = stored[i];
  CString text;
  text = name;
  return text;
}
}  // namespace

BOOL CSplWelcomePage::OnInitDialog() {
  PlaceAtDelayControl();
  ShowCartoon(IDC_SPL_CARTOON);
  return CWizardPage::OnInitDialog();
}

BOOL CSplActiveTracePage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  m_traceName.Format("'%s'", static_cast<const char*>(ChannelName(App(), m_input.m_wanted)));
  SetItemText(IDC_SPL_TRACENAME, m_traceName);
  return TRUE;
}

bool CSplActiveTracePage::Condition() const { return *App().m_activeChannel == m_input.m_wanted; }
UINT CSplActiveTracePage::TargetControl() const { return m_input.m_wanted == 1 ? 1503 : 1502; }

bool CSplShowTracePage::Condition() const { return *App().m_bTraceShown[m_input.m_wanted == 1 ? 1 : 0] != 0; }
UINT CSplShowTracePage::TargetControl() const { return m_input.m_wanted == 1 ? 305 : 304; }

BOOL CSplGainCheckPage::OnInitDialog() {
  m_input.m_wanted = *App().m_activeChannel == 1 ? 1 : 0;
  return CWizardPage::OnInitDialog();
}

BOOL CSplGuardedPage::CanShow(int* redirect) {
  // The && chain stops at the first failure, so *redirect gets the earliest unmet page: in RTA
  // mode but not running, it becomes 3.
  return m_rta.IsConditionMet(redirect) && m_on.IsConditionMet(redirect) && m_active.IsConditionMet(redirect) &&
         m_show.IsConditionMet(redirect);
}

BOOL CSplActiveInputPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  m_activeText.Format("'%s' is currently selected as the 'Active' channel.",
                      static_cast<const char*>(ChannelName(App(), *App().m_activeChannel)));
  SetItemText(IDC_SPL_ACTIVENAME, m_activeText);
  return TRUE;
}

void CSplActiveInputPage::OnButton(UINT id) {
  if (id != IDC_SPL_NO) {
    CLinkPage::OnButton(id);
    return;
  }
  // Switches between 0 and 1. Going to this page again runs CanShow with the new channel, which
  // leads to the active trace page if that channel is not active yet.
  m_wanted = 1 - m_wanted;
  GoTo(m_index);
}

BOOL CSplCalibratePage::IsConditionMet(int* fix) {
  // An offset of exactly 0 counts as not calibrated.
  if (*App().m_engDB != 0.0f) return TRUE;
  if (fix) *fix = m_index;
  return FALSE;
}

void CSplCalibratePage::OnButton(UINT id) {
  if (id != IDC_SPL_NEXT) {
    CLinkPage::OnButton(id);
    return;
  }
  if (IsConditionMet(nullptr))
    GoTo(10);
  else
    ShowMessage("You must calibrate to SPL in order to continue.");
}
