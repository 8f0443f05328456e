#include <afx/AfxOle.h>
#include <afx/CDialog.h>
#include <afx/CWinApp.h>
#include <afx/ModuleState.h>
#include <win32/control_texts.h>
#include <win32/modal_close.h>
#include <win32/modal_opener.h>
#include <win32/resources.h>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(WM_DISABLEMODAL, OnDisableModal)
END_MESSAGE_MAP()

namespace {

thread_local CDialog* t_pendingDialog = nullptr;
AFX_DIALOG_CONTROL_SITE g_site = {nullptr, nullptr, nullptr};
bool g_siteInstalled = false;
thread_local void* t_siteState = nullptr;

constexpr UINT kKickIdle = 0x036A;  // WM_KICKIDLE: the modal loop's idle message

}  // namespace

void AfxSetDialogControlSite(const AFX_DIALOG_CONTROL_SITE* site) {
  g_siteInstalled = site != nullptr;
  g_site = site ? *site : AFX_DIALOG_CONTROL_SITE{nullptr, nullptr, nullptr};
}

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd::FromHandlePermanent(hwnd) == nullptr && t_pendingDialog != nullptr) {
    CDialog* dialog = t_pendingDialog;
    t_pendingDialog = nullptr;
    dialog->SubclassWindow(hwnd);
    // When WM_INITDIALOG is the first message, the object takes it from here.
    if (message == WM_INITDIALOG) return AfxCallWndProc(dialog, hwnd, message, wParam, lParam);
  }
  return FALSE;
}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}

const void* CDialog::FindTemplate(LPCTSTR templateName, HINSTANCE* instance) {
  if (templateName == nullptr) return nullptr;
  // The current resource module first, then the module itself, then the program.
  HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
  for (HINSTANCE module : candidates) {
    HRSRC found = ::FindResource(module, templateName, RT_DIALOG);
    if (found == nullptr) continue;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    // An empty template is no template: it would be read without bound.
    if (data == nullptr || ::SizeofResource(module, found) == 0) continue;
    *instance = module ? module : ::GetModuleHandle(nullptr);
    return data;
  }
  return nullptr;
}

BOOL CDialog::CreateDlgIndirect(const void* dialogTemplate, CWnd* parent, HINSTANCE instance,
                                LPCTSTR templateName) {
  const void* use = dialogTemplate;
  std::vector<BYTE> filtered;
  void* siteState = nullptr;
  bool site = g_siteInstalled && AfxIsControlContainerEnabled() && g_site.pfnPreCreateDialog != nullptr;
  if (site && g_site.pfnPreCreateDialog(this, dialogTemplate, &filtered, &siteState) && !filtered.empty())
    use = filtered.data();
  m_hTemplateInstance = templateName ? instance : nullptr;
  void* outerState = t_siteState;
  t_siteState = siteState;
  CDialog* outerPending = t_pendingDialog;
  t_pendingDialog = this;
  // A template of the resources stays known by its name when the control site changed it in memory.
  HWND hwnd = templateName == nullptr
                  ? ::CreateDialogIndirectParamA(instance, static_cast<LPCDLGTEMPLATE>(use), AfxSafeHwnd(parent),
                                                 AfxDlgProc, reinterpret_cast<LPARAM>(this))
              : use == dialogTemplate
                  ? ::CreateDialogParamA(instance, templateName, AfxSafeHwnd(parent), AfxDlgProc,
                                         reinterpret_cast<LPARAM>(this))
                  : ::W32CreateDialogOfResource(instance, static_cast<LPCDLGTEMPLATE>(use), templateName,
                                                AfxSafeHwnd(parent), AfxDlgProc, reinterpret_cast<LPARAM>(this));
  if (t_pendingDialog == this) t_pendingDialog = outerPending;
  t_siteState = outerState;
  if (site && g_site.pfnPostCreateDialog) g_site.pfnPostCreateDialog(this, siteState);
  if (hwnd == nullptr) {
    if (m_hWnd != nullptr) Detach();
    return FALSE;
  }
  return m_hWnd == hwnd;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  // The lists and combo boxes get the strings of the template's initialisation data.
  if (m_hTemplateInstance != nullptr && m_lpszTemplateName != nullptr)
    W32ExecuteDlgInit(m_hWnd, m_hTemplateInstance, m_lpszTemplateName);
  if (t_siteState != nullptr && g_site.pfnCreateDialogControls && !g_site.pfnCreateDialogControls(this, t_siteState)) {
    EndDialog(-1);
    return FALSE;
  }
  return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (m_bInModalLoop) {
    m_bInModalLoop = FALSE;
    // Gone from the screen at once, as ::EndDialog hides a modal dialog: what
    // the caller does before the loop ends (another dialog, a message box) is
    // not drawn over it.
    if (m_hWnd != nullptr && m_bModal) {
      EnableOwnerAgain();
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the loop up
  } else if (m_hWnd != nullptr) {
    ::EndDialog(m_hWnd, result);
  }
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent) {
  m_lpszTemplateName = templateName;
  if (IS_INTRESOURCE(templateName) && m_nIDHelp == 0)
    m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName));
  HINSTANCE instance = nullptr;
  const void* data = FindTemplate(templateName, &instance);
  if (data == nullptr) return FALSE;
  if (parent == nullptr) {
    CWinApp* app = AfxGetApp();
    parent = app ? app->m_pMainWnd : nullptr;
  }
  m_pParentWnd = parent;
  return CreateDlgIndirect(data, parent, instance, templateName);
}

BOOL CDialog::CreateIndirect(const void* dialogTemplate, CWnd* parent) {
  return CreateDlgIndirect(dialogTemplate, parent, AfxGetInstanceHandle());
}

BOOL CDialog::InitModalIndirect(const void* dialogTemplate, CWnd* parent) {
  m_lpDialogTemplate = dialogTemplate;
  m_pParentWnd = parent;
  return dialogTemplate != nullptr;
}

HWND CDialog::PreModal() {
  HWND parent = AfxSafeHwnd(m_pParentWnd);
  if (parent == nullptr) {
    CWinApp* app = AfxGetApp();
    parent = app ? AfxSafeHwnd(app->m_pMainWnd) : nullptr;
    if (parent == nullptr) parent = ::GetActiveWindow();
  }
  // The owner is the top-level window.
  if (parent != nullptr && (::GetWindowLongA(parent, GWL_STYLE) & WS_CHILD)) parent = ::GetAncestor(parent, GA_ROOT);
  // A window that another modal window has disabled hands the ownership on to that window (its last
  // active popup), so that the new dialog is modal over what the user sees rather than beside it.
  if (parent != nullptr && !::IsWindowEnabled(parent)) {
    HWND popup = ::GetLastActivePopup(parent);
    if (popup != nullptr && popup != parent && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup)) parent = popup;
  }
  return parent;
}

void CDialog::PostModal() { m_bModal = FALSE; }

int CDialog::RunModalLoop() {
  // m_bInModalLoop was set before the dialog was made: EndDialog may have ended it already.
  HWND self = m_hWnd;
  MSG msg;
  LONG idleCount = 0;
  while (m_bInModalLoop && ::IsWindow(self)) {
    if (::W32ModalLoopsEnding()) {  // the program closes under the loop
      ::W32CancelDialogForClose(self);
      if (m_bInModalLoop && ::IsWindow(self)) EndDialog(IDCANCEL);
      continue;
    }
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && idleCount == 0) {
      ::SendMessageA(self, kKickIdle, 2, idleCount++);  // MSGF_DIALOGBOX
      continue;
    }
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      m_nModalResult = -1;
      break;
    }
    idleCount = 0;
    CWinApp* app = AfxGetApp();
    BOOL taken = app ? app->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(self, &msg);
    if (!taken) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  m_bInModalLoop = FALSE;
  return m_nModalResult;
}

INT_PTR CDialog::DoModal() {
  HINSTANCE instance = AfxGetInstanceHandle();
  const void* data = m_lpDialogTemplate;
  if (data == nullptr) data = FindTemplate(m_lpszTemplateName, &instance);
  if (data == nullptr) return -1;
  HWND owner = PreModal();
  HWND openedFrom = ::GetActiveWindow();
  BOOL enableOwner = owner != nullptr && ::IsWindowEnabled(owner);
  m_bModal = TRUE;
  m_nModalResult = -1;
  CWnd* ownerWnd = owner ? CWnd::FromHandle(owner) : nullptr;
  m_bInModalLoop = TRUE;  // EndDialog in OnInitDialog ends before the loop starts
  // What the loop disables takes no input while the dialog is being made (its start may serve messages).
  W32OpenerInputHold hold(owner, openedFrom);
  if (CreateDlgIndirect(data, ownerWnd, instance, m_lpDialogTemplate ? nullptr : m_lpszTemplateName)) {
    if (m_bInModalLoop) {
      ::EndMenu();  // a modal loop closes the menu dropped down first
      // Shown before the owner is disabled, the dialog takes the activation while the window the user was in
      // still has its focused control to remember.
      ShowWindow(SW_SHOWNORMAL);
      if (enableOwner) {
        ::EnableWindow(owner, FALSE);
        m_hOwnerToEnable = owner;
      }
      W32DisableOpener(m_hWnd, owner, openedFrom);
      hold.Release();
      W32NotifyModalLoop(m_hWnd, TRUE);
      HWND self = m_hWnd;
      RunModalLoop();
      W32NotifyModalLoop(self, FALSE);
    }
    EnableOwnerAgain();
    if (m_hWnd != nullptr) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  m_bInModalLoop = FALSE;
  if (owner != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  if (m_hWnd != nullptr) W32EndOpener(m_hWnd);
  if (m_hWnd != nullptr) DestroyWindow();
  PostModal();
  return m_nModalResult;
}

void CDialog::EnableOwnerAgain() {
  if (m_hWnd != nullptr) W32EnableOpener(m_hWnd);
  HWND owner = m_hOwnerToEnable;
  m_hOwnerToEnable = nullptr;
  if (owner != nullptr) ::EnableWindow(owner, TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (m_hWnd == nullptr || msg->hwnd == nullptr) return FALSE;
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) {
    if (msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST) return FALSE;
  }
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  // A dialog of the application also hands commands to the application, but
  // not control notifications.
  if ((code != static_cast<int>(CN_COMMAND) && code != static_cast<int>(CN_UPDATE_COMMAND_UI)) ||
      (id & 0x8000) == 0 || id >= 0xF000)
    return FALSE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code, extra, handlerInfo);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control != nullptr) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}
