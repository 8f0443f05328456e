/*
 * Connects a window to a document and draws it on screen or printer. OnCreate joins the view to
 * the document named in the creation context, and the destructor takes it off again. Painting and
 * the default OnPrint both end in OnDraw, so a derived view can draw for both in one place.
 * OnFilePrint runs a whole print job, calling the virtual printing methods in a fixed order.
 */
#include <afx/CCreateContext.h>
#include <afx/CDocument.h>
#include <afx/CFrameWnd.h>
#include <afx/CPaintDC.h>
#include <afx/CPrintDialog.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/afxres_ids.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
  ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CView::~CView() {
  // Without this the document would keep a pointer to a destroyed view.
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    GetDefaultClassName();
    cs.lpszClass = "AfxFrameOrView";
  }
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The cast is unchecked: creation parameters given to a view must be null or a CCreateContext.
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (context != nullptr && context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(this);
  return 0;
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The view gets the first chance at a command; the document sees only what it leaves unhandled.
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* sender, LPARAM, CObject*) {
  // A view that names itself as the sender is not redrawn; a null sender redraws every view that
  // gets the call.
  if (sender != this) Invalidate(TRUE);
}

void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  // With a maximum page of 0xFFFF only page 1 is allowed, and OnFilePrint stops at page 2. A view
  // that finds its end while printing must override this and set the flag itself.
  if (info != nullptr) info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
  (void)dc;
}

void CView::OnActivateView(BOOL activate, CView* activated, CView*) {
  if (activate && activated == this && m_hWnd != nullptr) {
    CFrameWnd* frame = GetParentFrame();
    // Focus is taken only when the frame is visible, this is still its active view and the focus
    // is elsewhere.
    if (frame != nullptr && frame->IsWindowVisible() && ::GetFocus() != m_hWnd && frame->GetActiveView() == this)
      SetFocus();
  }
}

// Refuses, so nothing prints until a derived view overrides this, usually by calling
// DoPreparePrinting.
BOOL CView::OnPreparePrinting(CPrintInfo*) { return FALSE; }

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
  CPrintDialog* dialog = info->m_pPD;
  dialog->m_pd.nMinPage = static_cast<WORD>(info->GetMinPage());
  dialog->m_pd.nMaxPage = static_cast<WORD>(info->GetMaxPage());
  if (info->m_bPreview || info->m_bDirect) {
    // Without asking: the printer settings of the session.
    CWinApp* app = AfxGetApp();
    // With an application object both its printer defaults and a device context made from them are
    // needed; without one the dialog's own defaults serve.
    if (app != nullptr ? !app->GetPrinterDeviceDefaults(&dialog->m_pd) || dialog->CreatePrinterDC() == nullptr
                       : !dialog->GetDefaults())
      return FALSE;
  } else if (dialog->DoModal() != IDOK) {
    return FALSE;
  }
  return dialog->m_pd.hDC != nullptr;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

void CView::OnFilePrint() {
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return;
  HDC printer = info.m_pPD->m_pd.hDC;
  if (printer == nullptr) return;
  CDC dc;
  dc.Attach(printer);
  dc.m_bPrinting = TRUE;
  if (!info.m_strOutput.IsEmpty()) W32SetPrinterOutput(printer, info.m_strOutput);
  CString title = m_pDocument ? m_pDocument->GetTitle() : CString("Document");
  // Runs before the page range is read below, so an override can still set the page limits from
  // the printer's metrics.
  OnBeginPrinting(&dc, &info);
  bool failed = dc.StartDoc(title) <= 0;
  // All pages, or the range chosen in the dialog within them.
  UINT first = info.GetMinPage(), last = info.GetMaxPage();
  // Narrows the range to the user's choice: pages 8 to 20 of a document with 1 to 10 print as 8 to
  // 10.
  if (info.m_pPD->PrintRange()) {
    first = std::max(first, info.GetFromPage());
    last = std::min(last, info.GetToPage());
  }
  for (info.m_nCurPage = first; !failed && info.m_nCurPage <= last; ++info.m_nCurPage) {
    OnPrepareDC(&dc, &info);
    // Stopping here is a normal end, so the job is completed and not aborted.
    if (!info.m_bContinuePrinting) break;
    // Set anew for every page, after OnPrepareDC, so changes OnPrint made to it don't carry over.
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    if (dc.StartPage() <= 0) {
      failed = true;
      break;
    }
    OnPrint(&dc, &info);
    if (dc.EndPage() <= 0) failed = true;
  }
  if (failed) dc.AbortDoc();
  else dc.EndDoc();
  OnEndPrinting(&dc, &info);
  // Lets go of the handle, which CDC's destructor would otherwise delete although dc only borrowed
  // it from the dialog.
  dc.Detach();
}
