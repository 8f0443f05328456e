// The frame's accelerator table and the reduced tables a plug-in asks for
// while its own window has the keyboard.
#include "MainFrame.h"

#include "frame_ids.h"

#include <afx/ModuleState.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/resources.h>

namespace {
// The program's own table (the plug-in asking may be the current resource module).
HACCEL LoadProgramAccelerators(UINT id) { return ::LoadAcceleratorsA(::GetModuleHandle(nullptr), MAKEINTRESOURCE(id)); }

// A top-level window outside the frame that a plug-in made (its object runs in the plug-in's module state).
bool IsPluginWindow(HWND root, HWND frame) {
  if (!root || root == frame) return false;
  const CWnd* window = CWnd::FromHandlePermanent(root);
  return window && window->m_pModuleState && window->m_pModuleState != AfxGetAppModuleState();
}

// The keys a dialog keeps for itself: moving between its controls, its default and cancel buttons, every key of
// a control that takes typing (an edit field, a list) or all keys, and Space on a button.
bool WindowKeepsKey(const MSG& msg) {
  const UINT key = static_cast<UINT>(msg.wParam);
  const bool alt = ::GetKeyState(VK_MENU) < 0, control = ::GetKeyState(VK_CONTROL) < 0;
  switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
      return !alt && !control;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (!alt && !control && ::GetKeyState(VK_SHIFT) >= 0) return true;
      break;
    default:
      break;
  }
  const auto code = static_cast<UINT>(::SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
  if (code & (DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL)) return true;
  return key == VK_SPACE && (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON));
}
}  // namespace

void CMainFrame::UseReducedAccelerators(BOOL keepLetters) {
  if (!m_bCreated || !m_hAccelTable) return;
  HACCEL reduced = LoadProgramAccelerators(keepLetters ? IDR_ACCEL_NO_DIGITS : IDR_ACCEL_NO_LETTERS);
  if (!reduced) return;
  m_hAccelTable = reduced;
  m_bAccelSwapped = TRUE;
}

void CMainFrame::RestoreAccelerators() {
  if (!m_hAccelTable) return;
  HACCEL full = LoadProgramAccelerators(IDR_MAINFRAME);
  if (!full) return;
  m_hAccelTable = full;
  m_bAccelSwapped = FALSE;
}

BOOL CMainFrame::TranslatePluginWindowKey(MSG* msg) {
  if (!m_bCreated || !m_hAccelTable || !msg || !msg->hwnd) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // Under a modal window the frame takes no keys.
  if (!IsWindowEnabled()) return FALSE;
  if (!IsPluginWindow(::GetAncestor(msg->hwnd, GA_ROOT), m_hWnd) || WindowKeepsKey(*msg)) return FALSE;
  // The plug-in's window has the keyboard: the table it asked for, and the one without letters and digits when
  // it asked for none, so that a letter stays the window's own (a list's choice, a button's mnemonic).
  HACCEL table = m_bAccelSwapped ? m_hAccelTable : LoadProgramAccelerators(IDR_ACCEL_NO_LETTERS);
  HWND holder = ::GetFocus();
  if (!table || !::TranslateAcceleratorA(m_hWnd, table, msg)) return FALSE;
  // The command is the frame's, the keyboard stays where the user works: a command that handed it to the frame
  // (a change of the run mode shows the device's window again) gives it back.
  if (holder && ::GetFocus() == m_hWnd && ::IsWindow(holder) && ::IsWindowVisible(holder) && ::IsWindowEnabled(holder))
    ::SetFocus(holder);
  return TRUE;
}
