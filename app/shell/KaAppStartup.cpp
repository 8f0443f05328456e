// Start-up, idle processing, message pre-translation and shut-down of the
// application object.
#include "KaApp.h"

#include <algorithm>

#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <CWizards.h>

#include "MainFrame.h"

#include <KaDoc.h>
#include <KaView.h>
#include <MeasuringDelayDlg.h>
#include <afx/AfxOle.h>
#include <afx/CDocTemplate.h>
#include <afx/COleObjectFactory.h>
#include <cfft.h>
#include <ka_trace.h>
#include <kainput.h>
#include <note_table.h>
#include <octave_tables.h>
#include <tqlog.h>
#include <win32/crt.h>
#include <win32/kernel.h>
#include <win32/registry.h>
#include <win32/resources.h>

namespace {
constexpr UINT kOleInitFailed = 100;
constexpr UINT kLoggingEnabled = 62154;
constexpr UINT kProductName = 62150;
constexpr UINT kDocTemplate = 128;
// The program's own document server class.
const CLSID kKaDocumentClsid = {0x41B86920, 0xD01C, 0x11CF, {0xB2, 0xDA, 0x95, 0x79, 0x8C, 0xF6, 0x8E, 0x4F}};
}  // namespace

int CKaApp::ActivatePreviousInstance() {
  HWND previous = ::FindWindowA(kMainWindowClass, nullptr);
  if (previous) {
    // A copy started by an external-tool entry of the one that is closing
    // waits a few seconds for it to go rather than handing itself over.
    CKaCommandLineInfo info;
    ParseCommandLine(info);
    for (int waited = 0; previous && info.m_bJump && waited < 5000; waited += 100) {
      ::Sleep(100);
      previous = ::FindWindowA(kMainWindowClass, nullptr);
    }
  }
  if (!previous) return 1;
  HWND popup = ::GetLastActivePopup(previous);
  if (::IsIconic(previous)) ::ShowWindow(previous, SW_RESTORE);
  ::SetForegroundWindow(popup ? popup : previous);
  return 0;
}

BOOL CKaApp::InitInstance() {
  // The start-up's boxes run message loops: a close asked of the main frame
  // meanwhile (an unattended run's timer, another program) waits until the
  // start is complete, then closes the program as File > Exit does.
  m_bStarting = true;
  const BOOL started = StartUp();
  m_bStarting = false;
  // For a debugger (and the benchmarks, which measure only a program that got this far).
  if (started) ::OutputDebugString("InitInstance: the start is complete\n");
  if (started && (m_bCloseWhenStarted || CloseAskedBySignal()) && m_pMainWnd) {
    _log(128, "InitInstance: closing, as asked during the start\n");
    m_pMainWnd->PostMessage(WM_CLOSE);
  }
  return started;
}

bool CKaApp::PostponeClose() {
  if (m_bStarting) {
    m_bCloseWhenStarted = true;
    _log(128, "CKaApp: close asked during the start, postponed until it is complete\n");
    return true;
  }
  if (m_nestedPumps == 0) return false;
  m_bCloseWhenReturned = true;
  _log(128, "CKaApp: close asked while messages are served from inside other work, postponed until it returns\n");
  return true;
}

BOOL CKaApp::StartUp() {
  if (!ActivatePreviousInstance()) return FALSE;
  // A signal closes the program from here on, also from under the start-up's boxes.
  m_closeOnSignal.Start();

  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = m_hInstance;
  wc.hIcon = ::LoadIconA(m_hInstance, MAKEINTRESOURCE(128));
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = kMainWindowClass;
  if (!::RegisterClassA(&wc)) return FALSE;
  m_bClassRegistered = 1;

  InitSettings();
  _log(128, "Init Instance: \n");

  if (!AfxOleInit()) {
    AppMessageBoxId(kOleInitFailed);
    return FALSE;
  }
  _log(128, "InitInstance: before AfxEnableControlContainer\n");
  AfxEnableControlContainer();
  _log(128, "InitInstance: before enable3d\n");
  Enable3dControls();
  _log(128, "InitInstance: before LoadStdProfileSettings\n");
  LoadStdProfileSettings(4);

  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  m_bWindowsNT = GetVersionEx(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;

  _log(128, "InitInstance: before register\n");
  RegisterLibraries();

  m_bEqMode = m_bImpulse = m_bStarted = m_bRunning = m_bPaused = m_bBusy = 0;
  m_bGenerating = 0;
  m_bNoWaveInReported = 0;
  CheckBandWindow();

  LARGE_INTEGER frequency{};
  m_perfFrequency = QueryPerformanceFrequency(&frequency) ? frequency.QuadPart : 0;
  initNoteTable();

  _log(128, "InitInstance: before initializeoctaves\n");
  if (!initializeoctaves()) return FALSE;

  LoadJumpList();

  _log(128, "InitInstance: before eqHost->Init\n");
  eqHost->Init();
  _log(128, "InitInstance: before eqHost->LoadCfg\n");
  eqHost->LoadCfg();
  _log(128, "InitInstance: before SwitchHost->Init\n");
  SwitchHost->Init();
  _log(128, "InitInstance: before SwitchHost->LoadCfg\n");
  SwitchHost->LoadCfg();

  if (!AllocateEngine()) return FALSE;

  m_nCmdShow = SW_HIDE;
  auto* docTemplate = new CSingleDocTemplate(kDocTemplate, RUNTIME_CLASS(CKaDoc), RUNTIME_CLASS(CMainFrame),
                                             RUNTIME_CLASS(CKaView));
  AddDocTemplate(docTemplate);
  m_server.ConnectTemplate(kKaDocumentClsid, docTemplate, TRUE);  // several instances allowed
  ParseCommandLine(m_cmdInfo);

  if (m_cmdInfo.m_bLog && m_logMask == 0) {
    m_logMask = 0xFFFF;
    SetLogging(0xFFFF, 0);
  }
  if (m_logMask != 0) AppMessageBoxId(kLoggingEnabled);

  if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated) {
    COleTemplateServer::RegisterAll();
    m_closeOnSignal.Stop();  // no window to close: a signal ends the server at once
    _log(128, "InitInstance: embedded or automated start, no window\n");
    return TRUE;
  }

  m_server.UpdateRegistry(OAT_DISPATCH_OBJECT);
  COleObjectFactory::UpdateRegistryAll();
  OnFileNew();
  if (!m_pMainWnd) {
    AppMessageBox("Failed to create frame\n", MB_OK);
    return FALSE;
  }
  m_closeOnSignal.SetMainWindow(m_pMainWnd->GetSafeHwnd());

  m_pPeers->FrameCreated();

  _log(128, "Init Instance:   before splash screen stuff\n");
  ShowSplash();

  if (!m_bHaveCreatedByString) {
    char user[256] = "";
    DWORD size = sizeof user;
    if (!GetUserName(user, &size)) user[0] = '\0';
    std::snprintf(m_createdByString, sizeof m_createdByString, "Created By %.100s Using %.100s", user,
                  static_cast<LPCTSTR>(ProgramString(kProductName)));
  }

  LoadWeightingCurves();
  _log(128, "InitInstance: After loading weighting curves.\n");

  SetSupportedSrs();
  m_engineHost.SyncSettings();
  SetUpLiveInput();

  eqHost->Open(m_lastDev, m_lastChannel);
  eqHost->RebuildDeviceMenu();
  SwitchHost->Open();
  SwitchHost->RebuildSwitcherMenu();
  wizardHost->Init();

  InitLiveTraces();

  _log(128, "InitInstance: before OnGraphSetup\n");
  m_pPeers->LayOutFrame();

  _log(128, "InitInstance: returning successful\n");
  m_nCmdShow = m_bMaximize ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  m_pMainWnd->ShowWindow(m_nCmdShow);
  // The bars take the texts of their read-outs (which only shown bars do)
  // before the first paint, not only once start-up has completed: no sample
  // text of their templates is ever seen.
  if (m_pMainFrame) m_pMainFrame->UpdateControlTexts();
  m_pMainWnd->UpdateWindow();
  m_pPeers->ShowModeBars();
  if (m_cmdInfo.m_bJump && m_bImpulse) m_pPeers->RebuildImpulseEnvelopes();
  ReportRegistryNotice();
  return TRUE;
}

void CKaApp::ReportRegistryNotice() {
  std::string notice = W32RegistryTakeStartupNotice();
  if (!notice.empty()) AppMessageBox(notice.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CKaApp::ShowSplash() {
  bool shown = false;
  if (m_cmdInfo.WantsSplash()) {
    LoadSplashDll();
    if (!::IsIconic(m_pMainWnd->GetSafeHwnd())) {
      m_aboutDlg.m_bModalFlag = 0;
      m_aboutDlg.m_hNotify = m_pView ? m_pView->GetSafeHwnd() : nullptr;
      if (m_aboutDlg.Create("ABOUTBOX", m_pMainWnd)) {
        m_aboutDlg.ShowWindow(SW_SHOW);
        m_aboutDlg.UpdateWindow();
        shown = true;
      } else {
        _log(1, "Init Instance: the splash window cannot be created\n");
      }
    }
    FreeSplashDll();
    m_splashStart = w32_time(nullptr);
    EndSplashWhenDue();
  }
  // Without a splash nothing else would post the view's start-up message, and
  // the application would never count as started (nothing saved at exit).
  if (!shown && m_pView) ::PostMessageA(m_pView->GetSafeHwnd(), WM_KA_STARTUP, 0, 0);
}

void CKaApp::CloseSplash() {
  if (m_aboutDlg.GetSafeHwnd()) m_aboutDlg.DestroyWindow();
}

bool CKaApp::EndSplashWhenDue() {
  HWND splash = m_aboutDlg.GetSafeHwnd();
  if (!splash) return false;
  if (w32_time(nullptr) - m_splashStart > 3) {
    CloseSplash();
    if (m_pMainWnd) m_pMainWnd->RedrawWindow();
    return false;
  }
  // A timer on the splash, due when the clock's second is past the third,
  // brings it back here: through the idle pass that follows in the main loop
  // (the wait costs no processor time), or through the splash's own handler
  // in whatever modal loop runs meanwhile.
  const int64_t due = (static_cast<int64_t>(m_splashStart) + 4) * 1000;
  const int64_t left = due - W32ClockWallMillis();
  ::SetTimer(splash, CKaAboutDlg::kSplashTimer, static_cast<UINT>(std::clamp<int64_t>(left, 1, 4000)), nullptr);
  return true;
}

BOOL CKaApp::OnIdle(LONG count) {
  if (count <= 0) m_lastUpdatePass = ::GetTickCount();
  BOOL more = CWinApp::OnIdle(count);
  if (EndSplashWhenDue()) return more;
  if (m_pMainFrame) m_pMainFrame->ClearMenuMark();
  UpdateClock();
  return more;
}

BOOL CKaApp::IsIdleMessage(MSG* msg) {
  // While the analyzer runs, the frame's refresh timer and every recorded
  // buffer arrive many times a second. They change what the graphs show, and
  // the commands' states only where the handler says so itself; updating
  // every bar, lamp and title after each of them took a fifth of the running
  // program's time. After these the idle pass runs at most every
  // kPacedUpdateMs; after anything else (input, commands, other windows'
  // messages) at once, as before.
  constexpr DWORD kPacedUpdateMs = 250;
  const HWND frame = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  const bool paced = frame && msg->hwnd == frame && (msg->message == WM_TIMER || msg->message == MM_WIM_DATA);
  if (!paced) return CWinApp::IsIdleMessage(msg);
  return ::GetTickCount() - m_lastUpdatePass >= kPacedUpdateMs;
}

BOOL CKaApp::PreTranslateMessage(MSG* msg) {
  // A key of the frame pressed in a plug-in's own window acts there as in the
  // main window; the keys the window keeps for itself stay its own.
  if (!m_bBusy && m_pMainFrame && m_pMainFrame->TranslatePluginWindowKey(msg)) return TRUE;
  // A plug-in's result 0 means it consumed the message.
  if (!m_bLinearTransfer && eqHost->PreTranslateDevice(msg) == 0) return TRUE;
  if (wizardHost->PreTranslateRunning(msg) == 0) return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}

int CKaApp::ExitInstance() {
  // The quick delay measurement's window outlives the view it reported to.
  if (CMeasuringDelayDlg* dialog = m_pAutoDelayDlg) {
    m_pAutoDelayDlg = nullptr;
    dialog->ForgetOwner();
    dialog->DestroyWindow();
    delete dialog;
  }
  if (m_bStarted) saveExitRefs();
  _log(256, "application closing\n");
  if (m_bStarted) SaveSettings();
  // The generator's device is closed while the multimedia layer still runs:
  // its objects end before the application object is destroyed.
  m_waveOut.close();
  m_bGenerating = 0;
  eqHost->Term();
  SwitchHost->Term();
  wizardHost->Term();
  FreeColorSchemes();
  CKaAboutDlg::FreeSharedBrush();
  FreeEngine();
  FreeWeightingCurves();
  FreeJumpList();
  if (m_bClassRegistered) {
    ::UnregisterClassA(kMainWindowClass, m_hInstance);
    m_bClassRegistered = 0;
  }
  m_closeOnSignal.Stop();  // after everything is saved
  return CWinApp::ExitInstance();
}
