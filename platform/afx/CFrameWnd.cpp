/*
 * Implements the frame window that surrounds a view and its control bars. Creation runs from
 * LoadFrame or Create through OnCreate, which makes the view from the creation context and lays
 * out the client area; InitialUpdateFrame then activates the view and shows the window.
 * m_pViewActive steers much of the rest: commands go to it first, the title comes from its
 * document, and a print preview in its place changes how keys and closing work. RecalcLayout gives
 * each docked bar its strip and the view what remains. Closing may delete the frame through its
 * document, so OnClose is careful about what it touches afterwards.
 */
#include <afx/CControlBar.h>
#include <afx/CDocTemplate.h>
#include <afx/CDocument.h>
#include <afx/CFrameWnd.h>
#include <afx/CMenu.h>
#include <afx/CPreviewView.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/ModuleState.h>
#include <afx/afxres_ids.h>
#include <tqlog.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_ENABLE, OnEnableMessage)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT), 0, 0);

CFrameWnd::~CFrameWnd() {
  // A menu the window is showing is destroyed along with the window, so only one that is not
  // attached is destroyed here.
  if (m_hMenuDefault != nullptr && m_hMenuDefault != ::GetMenu(m_hWnd)) ::DestroyMenu(m_hMenuDefault);
  if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    GetDefaultClassName();
    cs.lpszClass = "AfxFrameOrView";
  }
  // Keeps a top-level frame from painting over its child windows.
  if ((cs.style & FWS_ADDTOTITLE) && !(cs.style & WS_CHILD)) cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle, CCreateContext* context) {
  HMENU menu = nullptr;
  if (menuName != nullptr) {
    menu = ::LoadMenuA(AfxGetResourceHandle(), menuName);
    if (menu == nullptr) return FALSE;
  }
  m_strTitle = title ? title : "";
  // The default rectangle leaves the place and size to the window manager.
  bool byDefault = rect.left == static_cast<int>(CW_USEDEFAULT);
  // rect.left alone decides, so a rectangle such as rectDefault, whose other fields are 0, still
  // gets a default size instead of an empty one.
  int width = byDefault ? static_cast<int>(CW_USEDEFAULT) : rect.right - rect.left;
  int height = byDefault ? static_cast<int>(CW_USEDEFAULT) : rect.bottom - rect.top;
  if (!CreateEx(exStyle, className, title, style, rect.left, rect.top, width, height, AfxSafeHwnd(parent), menu,
                context)) {
    if (menu) ::DestroyMenu(menu);
    return FALSE;
  }
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  HINSTANCE resources = AfxGetResourceHandle();
  CString strings;
  strings.LoadString(resourceId);
  int newline = strings.Find('\n');
  // Only the part before the first newline is the frame's title: "App\nDoc" gives "App". A string
  // without a newline is used whole.
  m_strTitle = newline >= 0 ? strings.Left(newline) : strings;
  HMENU menu = ::LoadMenuA(resources, MAKEINTRESOURCE(resourceId));
  // Loaded only if there is no table yet, since the destructor releases just the one in
  // m_hAccelTable.
  if (m_hAccelTable == nullptr) m_hAccelTable = ::LoadAcceleratorsA(resources, MAKEINTRESOURCE(resourceId));
  if (!CreateEx(0, nullptr, m_strTitle, style, static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT),
                static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT), AfxSafeHwnd(parent), menu,
                context)) {
    if (menu) ::DestroyMenu(menu);
    return FALSE;
  }
  // Remembered because the window may show another menu later; OnDestroy and the destructor
  // compare against this handle to decide who frees it.
  m_hMenuDefault = ::GetMenu(m_hWnd);
  // With a context, the first update is left to the caller; InitialUpdateFrame sends the same
  // message.
  if (context == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  // Returning -1 from WM_CREATE makes the window creation fail, and LoadFrame or Create then
  // returns FALSE.
  if (!OnCreateClient(cs, context)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (context != nullptr && context->m_pNewViewClass != nullptr) return CreateView(context) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  CObject* made = context->m_pNewViewClass->CreateObject();
  // The class comes from the context at run time, so the type is checked before the cast below.
  // Deleting a null pointer is harmless.
  if (made == nullptr || !made->IsKindOf(RUNTIME_CLASS(CWnd))) {
    _log(1, "CreateView: the view class cannot be created\n");
    delete made;
    return nullptr;
  }
  CWnd* view = static_cast<CWnd*>(made);
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, id, context))
    return nullptr;  // a view that failed has deleted itself (PostNcDestroy)
  // The view brings its own sunken edge, so the frame gives up its edge to avoid a double border.
  if (view->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pViewActive;
  if (view == old) return;
  // Set before the notifications, so that a handler asking for the active view already gets the
  // new one. The old view is told first, then the new one.
  m_pViewActive = view;
  if (notify) {
    if (old != nullptr) old->OnActivateView(FALSE, view, old);
    if (view != nullptr) view->OnActivateView(TRUE, view, old);
  }
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  // If no view is active yet, the first pane is taken, without notification: the activation call
  // comes further down, after the views have had their initial update.
  if (GetActiveView() == nullptr) {
    CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pane != nullptr && pane->IsKindOf(RUNTIME_CLASS(CView))) SetActiveView(static_cast<CView*>(pane), FALSE);
  }
  (void)doc;
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  OnUpdateFrameTitle(TRUE);
  if (makeVisible) {
    int cmdShow = -1;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
      cmdShow = app->m_nCmdShow;
      // The start-up show command applies once. From then on -1 lets ActivateFrame choose from the
      // window's state.
      app->m_nCmdShow = -1;  // only the first time
    }
    ActivateFrame(cmdShow);
    if (GetActiveView() != nullptr) GetActiveView()->OnActivateView(TRUE, GetActiveView(), GetActiveView());
  }
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  // A minimised frame is restored, a visible one is shown without taking activation, and a hidden
  // one is shown normally.
  if (cmdShow == -1) cmdShow = IsIconic() ? SW_RESTORE : (IsWindowVisible() ? SW_SHOWNA : SW_SHOW);
  ShowWindow(cmdShow);
  if (IsWindowVisible()) BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* doc = GetActiveDocument();
  CString title = m_strTitle;
  if (addToTitle && doc != nullptr && !doc->GetTitle().IsEmpty()) {
    // With document "Note" and frame title "App", FWS_PREFIXTITLE gives "Note - App", otherwise
    // "App - Note". Without a document title, only "App" is shown.
    if (GetStyle() & FWS_PREFIXTITLE) title = doc->GetTitle() + " - " + m_strTitle;
    else title = m_strTitle + " - " + doc->GetTitle();
  }
  CString current;
  GetWindowText(current);
  // This runs on each idle update, so the text is set only when it differs, which avoids needless
  // repainting of the caption.
  if (current != title) SetWindowText(title);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  CWnd::PreTranslateMessage(msg);  // tool tips
  // The preview sees keys before the accelerator table, which could otherwise turn them into
  // commands.
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
    if (auto* preview = dynamic_cast<CPreviewView*>(GetActiveView()); preview && preview->TakePreviewKey(msg)) return TRUE;
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable != nullptr)
    return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg) != 0;
  return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The active view first (it hands on to its document), then the frame, then the application.
  if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A control of the frame's view or bars first takes its own notification back.
  return CWnd::OnCommand(wParam, lParam);
}

// Each path ends differently: a preview only closes itself, a refused save leaves the frame open,
// and a document closes its frames itself. DestroyWindow is reached by a frame without a document,
// or by a main window that is still there after its documents closed.
void CFrameWnd::OnClose() {
  // Closing the frame during a print preview closes the preview.
  if (auto* preview = dynamic_cast<CPreviewView*>(GetActiveView())) {
    preview->ClosePreview();
    return;
  }
  CDocument* doc = GetActiveDocument();
  if (doc != nullptr && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // Closing the main window closes every document (and with them their frames).
    for (CDocTemplate* docTemplate : app->GetDocTemplates()) {
      // All documents are asked before the first one is closed, so a Cancel at any of them leaves
      // every document open.
      for (CDocument* each : docTemplate->GetDocuments())
        if (!each->SaveModified()) return;
    }
    // The handle is copied to a local because closing the documents can delete this object, after
    // which m_hWnd could not be read.
    HWND self = m_hWnd;
    for (CDocTemplate* docTemplate : app->GetDocTemplates()) docTemplate->CloseAllDocuments(FALSE);
    if (!::IsWindow(self)) return;  // the documents closed the frame (and the frame deleted itself)
  } else if (doc != nullptr) {
    // OnCloseDocument destroys the frames of its views, which can include this one, so nothing may
    // follow but the return.
    doc->OnCloseDocument();
    return;
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // A preview still open ends its job while the printed view still exists.
  if (auto* preview = dynamic_cast<CPreviewView*>(GetActiveView())) preview->ClosePreview();
  // The menu belongs to the window only while it shows it.
  if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) == m_hMenuDefault) {
    ::SetMenu(m_hWnd, nullptr);
    ::DestroyMenu(m_hMenuDefault);
    // Cleared so that the destructor does not destroy the menu a second time.
    m_hMenuDefault = nullptr;
  }
  // Later calls to GetActiveView then find nothing instead of a view that is being destroyed.
  m_pViewActive = nullptr;
  Default();
}

void CFrameWnd::OnSize(UINT type, int, int) {
  Default();
  // A minimised window has no useful client area, and a layout for it would squeeze the bars and
  // the view to nothing.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC*) {
  // The view and the bars cover the client area.
  if (GetActiveView() != nullptr) return TRUE;
  // Without a view the background would stay unpainted, so the default erasing is used.
  return static_cast<BOOL>(Default());
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // The title follows the active document.
  OnUpdateFrameTitle(TRUE);
  return 0;
}

LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam) {
  // The low word is the popup's position in its parent, and the high word tells whether it is the
  // system menu.
  OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
  return 0;
}

// Updates the items just before the popup appears, by sending one CCmdUI through the command route
// for each item. The count is read again after each update because a handler may change the menu
// it is updating.
void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu) {
  if (sysMenu) return;
  CCmdUI state;
  state.m_pMenu = CMenu::FromHandle(popup);
  state.m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(popup));
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = ::GetMenuItemID(popup, static_cast<int>(state.m_nIndex));
    if (state.m_nID == 0) continue;  // a separator
    if (state.m_nID == static_cast<UINT>(-1)) {
      // A popup: its first item's command stands for it; the popup itself is not changed.
      HMENU sub = ::GetSubMenu(popup, static_cast<int>(state.m_nIndex));
      state.m_pSubMenu = sub ? CMenu::FromHandle(sub) : nullptr;
      if (sub == nullptr) continue;
      state.m_nID = ::GetMenuItemID(sub, 0);
      if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) {
        state.m_pSubMenu = nullptr;
        continue;
      }
      // FALSE because the popup has no handler of its own and must not be disabled for lack of
      // one.
      state.DoUpdate(this, FALSE);
      state.m_pSubMenu = nullptr;
    } else {
      state.m_pSubMenu = nullptr;
      // Items without a handler are disabled only if m_bAutoMenuEnable is set and the identifier
      // is below 0xF000.
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // The handler may have removed items.
    UINT count = static_cast<UINT>(::GetMenuItemCount(popup));
    if (count < state.m_nIndexMax) {
      // Steps back so that the loop does not skip items that moved up. With 5 items, if the
      // handler at index 2 removes one, the index becomes 1 and the increment returns it to 2,
      // where the next item now is.
      state.m_nIndex -= state.m_nIndexMax - count;
      state.m_nIndexMax = count;
    }
  }
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
  // A bar is listed once, and the order of adding is the order in which RecalcLayout hands out
  // space.
  if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end())
    m_listControlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  // Only takes the bar out of the list; it is neither hidden nor deleted, and a bar that is not
  // listed changes nothing.
  m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), bar),
                          m_listControlBars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT id) {
  for (CControlBar* bar : m_listControlBars)
    if (bar->m_hWnd != nullptr && static_cast<UINT>(bar->GetDlgCtrlID()) == id) return bar;
  return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
  if (bar == nullptr || bar->m_hWnd == nullptr) return;
  bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
  // With delay set, the old layout stays until the next RecalcLayout, so several bars can be
  // switched with one layout at the end.
  if (!delay) RecalcLayout();
}

// Computes the space RecalcLayout would leave for the view, without moving anything, so the two
// must treat bars alike. In an 800 by 600 client area, a top bar of 28 and a bottom bar of 20
// leave y from 28 to 580.
CRect CFrameWnd::GetClientAreaForView() const {
  CRect area;
  GetClientRect(&area);
  for (CControlBar* bar : m_listControlBars) {
    if (bar->m_hWnd == nullptr || !(bar->GetStyle() & WS_VISIBLE)) continue;
    DWORD align = bar->m_dwStyle & CBRS_ALIGN_ANY;
    CSize size = bar->CalcFixedLayout(TRUE, (align & CBRS_ORIENT_HORZ) != 0);
    if (align & CBRS_ALIGN_TOP) area.top += size.cy;
    else if (align & CBRS_ALIGN_BOTTOM) area.bottom -= size.cy;
    else if (align & CBRS_ALIGN_LEFT) area.left += size.cx;
    else if (align & CBRS_ALIGN_RIGHT) area.right -= size.cx;
    if (area.bottom < area.top) area.bottom = area.top;
    if (area.right < area.left) area.right = area.left;
  }
  return area;
}

void CFrameWnd::RecalcLayout(BOOL) {
  // Moving windows can lead back here through size messages; the flag makes such a nested call
  // return at once.
  if (m_bInRecalcLayout || m_hWnd == nullptr) return;
  m_bInRecalcLayout = TRUE;
  CRect area;
  GetClientRect(&area);
  for (CControlBar* bar : m_listControlBars) {
    if (bar->m_hWnd == nullptr || !(bar->GetStyle() & WS_VISIBLE)) continue;
    DWORD align = bar->m_dwStyle & CBRS_ALIGN_ANY;
    CSize size = bar->CalcFixedLayout(TRUE, (align & CBRS_ORIENT_HORZ) != 0);
    // Each bar takes its strip from what earlier bars left. A top bar 28 high added first spans
    // the full width, and a left bar added next starts at y = 28; in the other order the left bar
    // would reach the top.
    CRect place = area;
    if (align & CBRS_ALIGN_TOP) {
      place.bottom = place.top + size.cy;
      area.top = place.bottom;
    } else if (align & CBRS_ALIGN_BOTTOM) {
      place.top = place.bottom - size.cy;
      area.bottom = place.top;
    } else if (align & CBRS_ALIGN_LEFT) {
      place.right = place.left + size.cx;
      area.left = place.right;
    } else if (align & CBRS_ALIGN_RIGHT) {
      place.left = place.right - size.cx;
      area.right = place.left;
    } else {
      continue;  // a bar without an edge stays where it is
    }
    // Bars larger than the remaining space would turn the rectangle inside out, so it is held at
    // zero size instead.
    if (area.bottom < area.top) area.bottom = area.top;
    if (area.right < area.left) area.right = area.left;
    bar->MoveWindow(&place, TRUE);
  }
  // The search also reaches deeper descendants, but only a direct child is sized here, as a nested
  // pane uses its own parent's coordinates.
  if (CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE); pane && ::GetParent(pane->m_hWnd) == m_hWnd)
    pane->MoveWindow(&area, TRUE);
  m_bInRecalcLayout = FALSE;
}
