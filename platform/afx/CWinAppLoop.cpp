// CWinApp's message loop, idle processing, standard commands and the
// program's entry.
#include <afx/AfxOleAppControl.h>
#include <afx/CDC.h>
#include <afx/CDocTemplate.h>
#include <afx/CGdiObject.h>
#include <afx/CMenu.h>
#include <afx/CPrintDialog.h>
#include <afx/CWinApp.h>
#include <afx/CWnd.h>
#include <tqlog.h>

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  CWnd* main = GetMainWnd();
  if (CWnd::WalkPreTranslateTree(AfxSafeHwnd(main), msg)) return TRUE;
  // A modeless window outside the main window's tree still gets the main
  // window's translation (its accelerators); not while a modal window holds
  // the main window disabled.
  if (main != nullptr && main->m_hWnd != nullptr && msg->hwnd != nullptr && main->IsWindowEnabled() &&
      ::GetAncestor(msg->hwnd, GA_ROOT) != main->m_hWnd)
    return main->PreTranslateMessage(msg);
  return FALSE;
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count <= 0) {
    CWnd* main = GetMainWnd();
    if (main != nullptr && main->m_hWnd != nullptr && main->IsWindowVisible()) {
      AfxCallWndProc(main, main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    return TRUE;
  }
  if (count == 1) {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
  }
  return count < 1;
}

BOOL CWinApp::IsIdleMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
    bool same = msg->pt.x == m_ptCursorLast.x && msg->pt.y == m_ptCursorLast.y && msg->message == m_nMsgLast;
    m_ptCursorLast = msg->pt;
    m_nMsgLast = msg->message;
    return !same;
  }
  m_nMsgLast = msg->message;
  return msg->message != WM_PAINT;
}

BOOL CWinApp::PumpMessage() {
  if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

int CWinApp::Run() {
  // A server the system started (the user not in control) that holds no
  // object once its start-up is done ends as a server whose last object was
  // released: no client of another process can reach it on this system.
  if (!AfxOleGetUserCtrl() && AfxOleCanExitApp()) AfxOleOnReleaseAllObjects();
  BOOL idle = TRUE;
  LONG idleCount = 0;
  MSG peek;
  for (;;) {
    while (idle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = TRUE;
        idleCount = 0;
      }
    } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate == nullptr) return;
  m_templates.push_back(docTemplate);
  docTemplate->LoadTemplate();
}

void CWinApp::OnFileNew() {
  if (m_templates.empty()) {
    _log(1, "OnFileNew: no document template\n");
    return;
  }
  m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit() {
  if (CWnd* main = GetMainWnd(); main && main->m_hWnd) main->SendMessage(WM_CLOSE);
}

void CWinApp::OnFilePrintSetup() {
  CPrintDialog dialog(TRUE);
  dialog.DoModal();
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
  // No help viewer exists on this system: the request is only logged.
  _log(1, "WinHelp: no help system for command %u (data %lu)\n", command, static_cast<unsigned long>(data));
}

void CWinApp::BeginWaitCursor() {
  if (m_nWaitCursorCount++ == 0) m_hcurWaitCursorRestore = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  else ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

void CWinApp::EndWaitCursor() {
  if (m_nWaitCursorCount == 0) return;
  if (--m_nWaitCursorCount == 0) ::SetCursor(m_hcurWaitCursorRestore);
}

void CWinApp::RestoreWaitCursor() {
  if (m_nWaitCursorCount > 0) ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

int AfxWinMain(int argc, char** argv) {
  AfxSetCommandArguments(argc, argv);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  AfxStartLibraryApps();
  app->SetCurrentHandles();
  if (!app->InitInstance()) {
    if (app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}
