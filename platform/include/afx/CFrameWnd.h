// CFrameWnd: a main window with a menu, accelerators, control bars docked on
// its edges and a view filling the rest. LoadFrame loads the menu, the
// accelerators and the title from the resource id; the creation context
// makes the view. Commands go to the active view (and from there to its
// document), then to the frame, then to the application.
#pragma once

#include <afx/CCreateContext.h>
#include <afx/CWnd.h>

#include <vector>

class CControlBar;
class CDocument;
class CView;

#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

class W32_API CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  static const CRect rectDefault;
  BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
              CWnd* parent = nullptr, LPCTSTR menuName = nullptr, DWORD exStyle = 0,
              CCreateContext* context = nullptr);
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { delete this; }

  // Views and documents.
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  CWnd* CreateView(CCreateContext* context, UINT id = 0xE900);
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  virtual void ActivateFrame(int cmdShow = -1);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);

  // Control bars: each visible bar takes its edge (in creation order), the
  // view fills what is left.
  virtual void RecalcLayout(BOOL notify = TRUE);
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  CControlBar* GetControlBar(UINT id);
  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);
  const std::vector<CControlBar*>& GetControlBars() const { return m_listControlBars; }
  // The area left for the view after the bars.
  CRect GetClientAreaForView() const;

  // The message line: the window with id AFX_IDW_STATUS_BAR among the
  // frame's descendants shows the prompts. WM_SETMESSAGESTRING with a string
  // id (wParam) shows the prompt of that id (the text before the first '\n'
  // of its string; AFX_IDS_IDLEMESSAGE is the idle text), with wParam 0 the
  // text lParam points to; it returns the id shown before.
  virtual CWnd* GetMessageBar();
  virtual void GetMessageString(UINT id, CString& message) const;
  void SetMessageText(LPCTSTR text);
  void SetMessageText(UINT id);
  UINT m_nIDLastMessage = 0;  // the id of the prompt shown last (0: a text)
  CString m_strLastMessage;   // the text shown last

  // The modal state: while a modal loop has disabled the frame, every
  // top-level window the frame owns (directly or through other owned
  // windows) is disabled too, so that a modal dialog holds the whole
  // program; a window that answers WM_DISABLEMODAL non-zero is left alone.
  // The calls nest; the last EndModalState enables what the first
  // BeginModalState disabled.
  virtual void BeginModalState();
  virtual void EndModalState();
  BOOL InModalState() const { return m_nModalStack > 0; }

  HACCEL m_hAccelTable = nullptr;
  HMENU m_hMenuDefault = nullptr;
  UINT m_nIDHelp = 0;
  BOOL m_bAutoMenuEnable = TRUE;  // menu items without a handler are disabled
  CString m_strTitle;

protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
  LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  // TTN_NEEDTEXT from a tooltip of the frame's bars: the text after the
  // first '\n' of the string whose id is the tool's control id.
  BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
  BOOL OnEraseBkgnd(CDC* dc);
  // Disabled by a modal loop: the modal state; enabled again: its end.
  LRESULT OnEnableMessage(WPARAM enable, LPARAM);

  CView* m_pViewActive = nullptr;
  std::vector<CControlBar*> m_listControlBars;
  BOOL m_bInRecalcLayout = FALSE;
  int m_nModalStack = 0;
  BOOL m_bModalDisabled = FALSE;          // the modal state began when the frame was disabled
  std::vector<HWND> m_modalDisabled;      // what BeginModalState disabled
  DECLARE_MESSAGE_MAP()
};
