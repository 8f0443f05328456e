/*
 * Carries the state of a menu item or button to whatever draws it, through one table of callbacks
 * shared by all CCmdUI objects. DoUpdate asks a command target to run its update handler, and that
 * handler calls Enable, SetCheck, SetRadio or SetText on this object. A null entry in the table
 * makes the matching call do nothing.
 */
#include <afx/CCmdUI.h>

namespace {
AFX_CMDUI_EFFECTS g_effects = {nullptr, nullptr, nullptr, nullptr};
}

void AfxSetCmdUIEffects(const AFX_CMDUI_EFFECTS* effects) {
  g_effects = effects ? *effects : AFX_CMDUI_EFFECTS{nullptr, nullptr, nullptr, nullptr};
}

void CCmdUI::Enable(BOOL on) {
  m_bEnableChanged = TRUE;
  if (g_effects.pfnEnable) g_effects.pfnEnable(this, on);
}

void CCmdUI::SetCheck(int check) {
  if (g_effects.pfnSetCheck) g_effects.pfnSetCheck(this, check);
}

void CCmdUI::SetRadio(BOOL on) {
  if (g_effects.pfnSetRadio) g_effects.pfnSetRadio(this, on);
}

void CCmdUI::SetText(LPCTSTR text) {
  if (g_effects.pfnSetText) g_effects.pfnSetText(this, text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (target == nullptr || m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  m_bEnableChanged = FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  // Enable sets m_bEnableChanged even without a callback, so a handler's own choice is never
  // overridden here.
  if (disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    BOOL hasHandler = target->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(hasHandler);
  }
  return handled;
}
