// The main frame: creation, destruction, command routing and the refresh of
// every bar control and menu item.
#include "MainFrame.h"

#include "KaApp.h"
#include "MainFrameAppHosts.h"
#include "MainFrameRefSlots.h"

#include <CBarButton.h>
#include <ProgramClosing.h>
#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <afx/CPaintDC.h>
#include <afx/CPreviewView.h>
#include <mm_input.h>
#include <tqlog.h>
#include <win32/mm.h>
#include <window_rect.h>

// Runs the life of the main window and keeps its controls current. Creation sets up the hosts,
// puts a peer object at the head of the application's chain, builds the bars and starts the
// refresh timer; destruction stops the timer, detaches the controls and takes the peer off the
// chain. The message map sends whole ranges of command IDs to shared handlers. A refresh sends the
// idle update message to the frame and its descendants and then walks the menus, so the update
// handlers in the map set the state of controls and menu items alike.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_ENTERMENULOOP()
  ON_WM_EXITMENULOOP()
  ON_WM_CONTEXTMENU()
  ON_COMMAND(IDOK, OnOk)
  ON_MESSAGE(MM_WIM_DATA, OnWIMDone)
  ON_MESSAGE(MM_MIM_DATA, OnMimData)
  ON_MESSAGE(MM_MIM_LONGDATA, OnMimLongData)
  ON_MESSAGE(WM_KA_SPL_NOTICE, OnSplNotice)
  ON_MESSAGE(WM_KA_BACKGROUND_NOTICE, OnBackgroundNotice)
  ON_COMMAND_RANGE(36000, 36100, OnDeviceCommand)
  ON_UPDATE_COMMAND_UI_RANGE(36000, 36100, OnUpdateDeviceCommand)
  ON_COMMAND_RANGE(36101, 36200, OnSwitcherCommand)
  ON_UPDATE_COMMAND_UI_RANGE(36101, 36200, OnUpdateSwitcherCommand)
  ON_COMMAND_RANGE(33800, 33900, OnWizardCommand)
  ON_COMMAND(33139, OnConfigureSwitchers)
  ON_UPDATE_COMMAND_UI(33139, OnUpdateConfigureSwitchers)
  ON_UPDATE_COMMAND_UI(1432, OnUpdateGeneratorLevel)
  ON_UPDATE_COMMAND_UI_RANGE(1559, 1560, OnUpdateGeneratorLevel)
  // Analysis parameters.
  ON_COMMAND(33085, OnSampleRatePopup)
  ON_COMMAND_RANGE(36221, 36230, OnSampleRateCommand)
  ON_UPDATE_COMMAND_UI_RANGE(36221, 36230, OnUpdateNotPaused)
  ON_COMMAND(33087, OnFftPopup)
  ON_COMMAND(33090, OnTimeConstantPopup)
  ON_COMMAND_RANGE(36231, 36250, OnFftCommand)
  ON_UPDATE_COMMAND_UI_RANGE(36231, 36250, OnUpdateFftCommand)
  ON_COMMAND(33088, OnFftParameters)
  ON_COMMAND(33089, OnFftParameters)
  ON_UPDATE_COMMAND_UI_RANGE(33088, 33089, OnUpdateParameterText)
  ON_COMMAND(33093, OnAveragesDialog)
  ON_COMMAND(33095, OnOverlapDialog)
  ON_COMMAND(1543, OnAveragePopup)
  ON_COMMAND(1544, OnAverageKindPopup)
  ON_COMMAND_RANGE(36201, 36213, OnAverageMenuItem)
  ON_UPDATE_COMMAND_UI_RANGE(36201, 36213, OnUpdateAlwaysEnabled)
  ON_COMMAND_RANGE(33155, 33158, OnAverageKey)
  ON_COMMAND(1568, OnRateUp)
  ON_COMMAND(1569, OnRateDown)
  ON_COMMAND(1570, OnFftUp)
  ON_COMMAND(1571, OnFftDown)
  ON_COMMAND(1572, OnFramesUp)
  ON_COMMAND(1573, OnFramesDown)
  ON_COMMAND(1574, OnOverlapUp)
  ON_COMMAND(1575, OnOverlapDown)
  ON_UPDATE_COMMAND_UI_RANGE(1568, 1575, OnUpdateLocatorParameter)
  ON_UPDATE_COMMAND_UI(33085, OnUpdateRateValue)
  ON_UPDATE_COMMAND_UI(33087, OnUpdateFftValue)
  ON_UPDATE_COMMAND_UI(33090, OnUpdateTimeConstantValue)
  ON_UPDATE_COMMAND_UI(33093, OnUpdateFramesValue)
  ON_UPDATE_COMMAND_UI(33095, OnUpdateOverlapValue)
  ON_UPDATE_COMMAND_UI(1543, OnUpdateAverageValue)
  ON_UPDATE_COMMAND_UI_RANGE(1545, 1546, OnUpdateAverageValue)
  ON_UPDATE_COMMAND_UI(1544, OnUpdateAverageCaption)
  // Right-bar groups.
  ON_UPDATE_COMMAND_UI_RANGE(1555, 1558, OnUpdateSmoothing)
  ON_UPDATE_COMMAND_UI_RANGE(1622, 1625, OnUpdateWeighting)
  ON_UPDATE_COMMAND_UI_RANGE(1551, 1554, OnUpdateScale)
  ON_UPDATE_COMMAND_UI_RANGE(1653, 1656, OnUpdateScale)
  ON_UPDATE_COMMAND_UI_RANGE(1547, 1550, OnUpdateShift)
  ON_UPDATE_COMMAND_UI_RANGE(1561, 1563, OnUpdateThreshold)
  ON_UPDATE_COMMAND_UI(1565, OnUpdateThreshold)
  ON_UPDATE_COMMAND_UI(1504, OnUpdateTimeWindow)
  ON_UPDATE_COMMAND_UI(1433, OnUpdateTimeWindow)
  ON_UPDATE_COMMAND_UI_RANGE(1566, 1567, OnUpdateTimeWindow)
  ON_UPDATE_COMMAND_UI(1440, OnUpdateSpectrographRange)
  ON_UPDATE_COMMAND_UI(1413, OnUpdateSpectrographRange)
  ON_UPDATE_COMMAND_UI(1439, OnUpdateSpectrographRange)
  ON_UPDATE_COMMAND_UI(1534, OnUpdateDelayGroup)
  ON_UPDATE_COMMAND_UI(1542, OnUpdateDelayGroup)
  ON_UPDATE_COMMAND_UI_RANGE(1502, 1503, OnUpdateChannelLabel)
  ON_UPDATE_COMMAND_UI_RANGE(33065, 33074, OnUpdateDelayPreset)
  ON_COMMAND(1563, OnThresholdUp)
  ON_COMMAND(1565, OnThresholdDown)
  ON_COMMAND(1562, OnThresholdValue)
  ON_COMMAND_RANGE(33065, 33069, OnDelayPresetLamp)
  ON_COMMAND_RANGE(33070, 33074, OnDelayPresetValue)
  ON_COMMAND_RANGE(36214, 36220, OnAssignDelayPreset)
  ON_COMMAND_RANGE(36301, 36310, OnLabelDelayPreset)
  ON_COMMAND(33075, OnConfigureButtonDevice)
  ON_COMMAND(33076, OnEditDeviceButton)
  ON_COMMAND(33080, OnRemoveButtonDevice)
  ON_COMMAND(33081, OnClearDeviceButtons)
  ON_UPDATE_COMMAND_UI_RANGE(33075, 33076, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(33080, 33081, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(36214, 36220, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(36301, 36310, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(1497, 1497, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(1499, 1499, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(1535, 1537, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(1564, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(33084, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(33086, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(33091, 33092, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(33094, OnUpdateAlwaysEnabled)
  // External programs.
  ON_COMMAND(1498, OnLogoButton)
  ON_UPDATE_COMMAND_UI(1498, OnUpdateLogoButton)
  ON_COMMAND_RANGE(36251, 36300, OnExternalProgram)
END_MESSAGE_MAP()

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
constexpr UINT kIdleUpdateCmdUI = 0x0363;  // the class library's idle update message
constexpr int kMaxSubmenus = 30;
}  // namespace

CMainFrame::CMainFrame() {
  _log(128, "frame::constructor\n");
  if (CKaApp* app = App()) app->m_pMainFrame = this;
}

CMainFrame::~CMainFrame() {
  // The pointer is cleared only if it still names this frame, so a frame that has since taken its
  // place stays registered.
  if (CKaApp* app = App(); app && app->m_pMainFrame == this) app->m_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The class the start-up registered, so that a second start finds this window.
  cs.lpszClass = kMainWindowClass;
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  _log(128, "CMainFrame::OnCreate\n");
  // Returning -1 makes Windows give up the window, so nothing below runs without a working frame.
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  CKaApp* app = App();
  if (app) {
    // OnClose and OnDestroy raise this flag, so a new frame has to lower it again.
    SetProgramClosing(false);
    // Hosts that were set beforehand stay in use. Otherwise m_appHosts owns the default ones and
    // m_pHosts only points to them.
    if (!m_pHosts) {
      m_appHosts = std::make_unique<CAppFrameHosts>(*app);
      m_pHosts = m_appHosts.get();
    }
    // The new peer is given the present head of the chain before it becomes the head itself.
    // Swapping the two steps would lose the link to the peers behind it.
    m_appPeers = std::make_unique<CFrameAppPeers>(*this, app->m_pPeers);
    app->SetPeers(m_appPeers.get());
  }

  _log(128, "CMainFrame::OnCreate, before new client DC\n");
  // Both dimensions must match exactly, so 800 by 600 does not count as small.
  m_bSmallScreen = ::GetSystemMetrics(SM_CXSCREEN) == 640 && ::GetSystemMetrics(SM_CYSCREEN) == 480;

  initLightBars(kFirstBarId);  // creation goes on whatever it returns

  for (CTextureDialogBar& bar : m_bars) {
    // A bar without a window has no style to change.
    if (!bar.m_hWnd) continue;
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar.SetBarStyle(bar.GetBarStyle() & ~CBRS_BORDER_ANY);
  }

  ShowDeviceBar(app && app->m_bShowDeviceBar);
  // The input bar needs m_b800Wide besides its own setting; the device bar depends on its setting
  // alone.
  ShowInputBar(app && app->m_bShowInputBar && app->m_b800Wide);

  SetRefreshTimer();

  _log(128, "CMainFrame::OnCreate, before eq bar create\n");
  CreateDelayEqBars();

  ApplyColorScheme();
  ApplyButtonTints();
  if (app) SetSelectedChannel(app->m_liveChannel);
  // Set last, so the flag is true only once the bars, the timer and the colours have been set up.
  m_bCreated = TRUE;
  return 0;
}

void CMainFrame::OnOk() {
  _log(128, "CMainFrame::OnOk\n");
  // An IDOK command closes nothing here; it only takes the focus away from the control that had it
  // and gives it to the frame.
  SetFocus();
}

void CMainFrame::OnClose() {
  CKaApp* app = App();
  if (app && app->PostponeClose()) return;  // start-up code still holds this frame
  // A print preview closes first; a signal's close goes on to close the program.
  auto* preview = dynamic_cast<CPreviewView*>(GetActiveView());
  if (preview && !(app && app->CloseAskedBySignal())) {
    CFrameWnd::OnClose();  // closes only the preview
    return;
  }
  // Raised only past the two early returns, because a postponed close or one that ends just the
  // preview leaves the program running.
  SetProgramClosing(true);
  if (preview) {
    _log(128, "CMainFrame::OnClose: a signal closes the print preview and the program\n");
    preview->ClosePreview();
  }
  _log(128, "CMainFrame::OnClose before reset\n");
  // The input is reset while the frame still has its window, since the base class's close goes on
  // to destroy it and MM_WIM_DATA messages are handled by this frame. The cast skips an input 0
  // that is missing or of another type.
  if (app)
    if (auto* live = dynamic_cast<CMMInput*>(app->m_pInputs[0])) live->reset();
  _log(128, "CMainFrame::OnClose after reset\n");
  CFrameWnd::OnClose();
}

BOOL CMainFrame::DestroyWindow() {
  // The placement has to be read before the base call, after which there is no window left to ask.
  if (CKaApp* app = App(); app && m_hWnd) {
    // What a restore would bring back, also when the window closes minimised: maximised, else the
    // normal rectangle (a maximised window leaves the kept rectangle as it was).
    RECT normal{};
    app->m_bMaximize = KeptWindowRect(m_hWnd, &normal) ? 1 : 0;
    if (!app->m_bMaximize) app->m_rectMain = normal;
  }
  CloseHosts();
  return CFrameWnd::DestroyWindow();
}

void CMainFrame::OnDestroy() {
  SetProgramClosing(true);  // also when the window goes without a close
  if (m_timerId != 0) {
    ::KillTimer(m_hWnd, m_timerId);
    // Zero means that no timer is running, so a second pass would not kill it again.
    m_timerId = 0;
  }
  CFrameWnd::OnDestroy();
  DetachControls();
  DetachDisplayControls();
  // The next peer moves up only if this frame's peer is still the head; a chain headed by another
  // peer is left as it is.
  if (CKaApp* app = App(); app && m_appPeers && app->m_pPeers == m_appPeers.get()) app->SetPeers(m_appPeers->Next());
}

// Constructing the paint context validates the update region. Without it Windows would keep
// sending WM_PAINT.
void CMainFrame::OnPaint() {
  // The bars and the view paint themselves: the frame only validates.
  CPaintDC dc(this);
}

// Answers 0 and refreshes nothing until the application has started and the frame has a window,
// and 1 once a refresh was made.
int CMainFrame::UpdateAllControls() {
  CKaApp* app = App();
  if (!app || !app->m_bStarted || !m_hWnd) return 0;
  UpdateControlTexts();
  return 1;
}

void CMainFrame::UpdateControlTexts() {
  // The frame gets its own message because the next call reaches only the windows below it. The 1
  // asks that controls whose command has no handler be disabled.
  SendMessage(kIdleUpdateCmdUI, 1, 0);
  SendMessageToDescendants(kIdleUpdateCmdUI, 1, 0, TRUE, TRUE);
  if (CMenu* menu = GetMenu()) UpdateMenuItems(menu, 0);
}

// Works through one menu level and calls itself for each submenu it refreshes, so items at any
// depth reach the same update handlers.
void CMainFrame::UpdateMenuItems(CMenu* menu, int depth) {
  int count = static_cast<int>(menu->GetMenuItemCount());
  int submenus = 0;
  CCmdUI state;
  state.m_pMenu = menu;
  state.m_nIndexMax = static_cast<UINT>(count);
  for (int i = 0; i < count; ++i) {
    if (CMenu* sub = menu->GetSubMenu(i)) {
      // The counter belongs to this call, so the limit holds for each menu separately: its
      // submenus counted 0 to 29 are refreshed, and the 31st and later ones are passed over.
      if (submenus++ < kMaxSubmenus) UpdateMenuItems(sub, depth + 1);
      continue;
    }
    UINT id = menu->GetMenuItemID(i);
    // A separator reports 0, and -1 means that the position has no command ID, so there is nothing
    // to update.
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    // Position and ID must both be set before DoUpdate, because the ID finds the handler and the
    // position tells which item of the menu it changes.
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = id;
    state.DoUpdate(this, m_bAutoMenuEnable);
  }
}

void CMainFrame::OnGraphSetup() {
  CKaApp* app = App();
  // A maximised window is not moved, because its kept rectangle describes only the restored state.
  if (app && m_hWnd && !app->m_bMaximize) {
    // A rectangle never kept, too small or off the screen leaves the window at its default place and size.
    const RECT& r = app->m_rectMain;
    // MoveWindow wants a size where the rectangle holds edges: left 100 and right 900 give a width
    // of 800.
    if (IsUsableWindowRect(r)) MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  ShowModeBars();
  _log(128, "CMainFrame::OnGraphSetup\n");
  // Without an active view there is no run mode to start, so only the bars are set.
  if (GetActiveView()) {
    _log(128, "CMainFrame::OnGraphSetup  calling newRunMode\n");
    StartViewRunMode();
  }
}
