// The program's message boxes, the partial message pump and small helpers.
#include "KaApp.h"

#include <afx/AfxMessageBox.h>
#include <tqlog.h>
#include <win32/message_box_default.h>
#include <win32/resources.h>

#include <string>

int CKaApp::ShowMessageBox(const char* text, UINT type) { return AfxMessageBox(text, type, 0); }

int CKaApp::AppMessageBox(const char* text, UINT type) {
  // No box holds up the close a signal asked for: what it would have said goes to the log.
  if (CloseAskedBySignal()) {
    _log(1, "CKaApp::AppMessageBox while closing on a signal, not shown: %s\n", text ? text : "");
    return W32MessageBoxDefaultAnswer(type);  // as the box's default button would
  }
  BOOL wasBusy = m_bBusy;
  m_bBusy = 1;
  int result = ShowMessageBox(text, type);
  m_bBusy = wasBusy;
  return result;
}

CString CKaApp::ProgramString(UINT id) {
  std::string text;
  if (!W32LoadStringText(GetModuleHandle(nullptr), id, text)) return CString();
  return CString(text.c_str());
}

int CKaApp::AppMessageBoxId(UINT id, UINT type) { return AppMessageBox(ProgramString(id), type); }

int CKaApp::AppMessageBoxFmt(const char* format, const char* arg1, const char* arg2) {
  char text[1024];
  std::snprintf(text, sizeof text, format, arg1, arg2);
  return AppMessageBox(text, MB_OK);
}

int CKaApp::AppMessageBoxFmt2(UINT id, const char* insert1, const char* insert2) {
  std::string pattern = static_cast<LPCTSTR>(ProgramString(id));
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      const char* insert = pattern[i + 1] == '1' ? insert1 : insert2;
      text += insert ? insert : "";
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return AppMessageBox(text.c_str(), MB_OK);
}

int CKaApp::PumpMessages(UINT first, UINT last, bool leaveInput) {
  // Whatever closes the main window meanwhile (its close box, Alt+F4, File > Exit, the window menu, the window
  // manager, a signal) only marks the close (PostponeClose): run from here it would take the window and the
  // document away from under the code that pumps (the continuous delay locator's buffer handling, a device's
  // wait for its unit). The other messages are still served, a unit's answer among them. Left to the loop the
  // work returns to (the main loop, or the menu or dialog whose loop dispatched it), the keys and the mouse
  // open no menu or dialog whose loop would hold the work up, and a menu open there keeps its keys.
  HWND main = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  const UINT only = leaveInput ? kOtherThanInput : 0;
  ++m_nestedPumps;
  int result = 1;
  MSG msg;
  while (::PeekMessageA(&msg, main, first, last, PM_NOREMOVE | only)) {
    if (msg.message == WM_QUIT || !(leaveInput ? PumpOtherThanInput() : PumpMessage())) {
      result = 0;
      break;
    }
  }
  --m_nestedPumps;
  if (!m_bCloseWhenReturned) return result;
  // A waiting close tells the caller to end its work; the outermost pump leaves it to the main loop, which
  // closes once that work has returned.
  if (m_nestedPumps == 0) {
    m_bCloseWhenReturned = false;
    if (main && ::IsWindow(main)) ::PostMessageA(main, WM_CLOSE, 0, 0);
  }
  return 0;
}

BOOL CKaApp::PumpOtherThanInput() {
  MSG msg;
  if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | kOtherThanInput)) return TRUE;
  if (msg.message == WM_QUIT) {
    ::PostQuitMessage(static_cast<int>(msg.wParam));  // the main loop's
    return FALSE;
  }
  if (!PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

char CKaApp::GroupLetter(int group) { return RefGroupLetter(group); }
