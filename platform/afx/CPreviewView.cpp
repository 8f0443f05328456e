/*
 * Shows the pages of a printed view inside that view's own frame. StartPreview prepares the print
 * job, builds a sheet-sized page surface and takes the frame over. OnDraw has the printed view
 * draw each visible page on that surface at printer resolution and keeps a scaled copy in m_shown
 * until the page, zoom or window size changes. Page and zoom commands meet in SetCurrentPage,
 * which drops the copies and lays out again. ClosePreview hands over to the printed view's
 * OnEndPrintPreview; RestoreFrame gives the frame back and destroys the window, and the object
 * with it.
 */
#include <afx/CControlBar.h>
#include <afx/CDialogBar.h>
#include <afx/CFrameWnd.h>
#include <afx/CPreviewView.h>
#include <afx/CPrintDialog.h>
#include <afx/afxres_ids.h>
#include <tqlog.h>
#include <win32/surface.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "PreviewScaling.h"
#include "PreviewToolBar.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
  ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
  ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
  ON_COMMAND(ID_FILE_PRINT, OnPreviewPrint)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnAlreadyPreviewing)
  ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
  ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
  ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
  ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
  ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {
const int kMargin = 8;   // around and between pages, client pixels
const int kShadow = 3;   // the pages' drop shadow
const double kLeastLargestZoom = 1.5;  // the largest zoom, at least, times the whole-sheet scale
}  // namespace

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() {
  // The preview was never added to the document's views, so the base class destructor must not
  // find a document to leave.
  m_pDocument = nullptr;
  // A preview that was not closed (its frame went away): the job still ends.
  if (m_bPrinting && m_hWndPrintView != nullptr && CWnd::FromHandlePermanent(m_hWndPrintView) == m_pPrintView) {
    m_bPrinting = FALSE;
    m_pPrintView->OnEndPrinting(&m_dcPreview, m_pPreviewInfo);
  }
  if (m_bFrameTaken) {
    // The frame is going away with the preview open: it gets its
    // accelerators back to destroy them (its menu it destroys itself).
    auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hWndFrame));
    if (frame != nullptr && frame->m_hAccelTable == nullptr) frame->m_hAccelTable = m_hAccelSaved;
  }
  DropImages();
  // The order matters: the DC goes before the surface it draws on, and the print info goes last
  // because its printer DC still serves m_dcPreview as attribute DC until the detach.
  HDC pageDC = m_dcPreview.m_hDC;
  if (pageDC != nullptr) {
    m_dcPreview.Detach();
    W32DeleteSurfaceDC(pageDC);
  }
  if (m_pPageSurface != nullptr) W32DestroySurface(m_pPageSurface);
  delete m_pPreviewInfo;  // deletes the printer DC with its dialog
}

// On failure, whatever was already stored in members is left for the destructor to free.
bool CPreviewView::MakePreviewDC() {
  HDC printer = m_pPreviewInfo->m_pPD->m_pd.hDC;
  if (printer == nullptr) return false;
  // The page shows the whole sheet; the printer draws only on its printable
  // area, which lies where the printer says on it.
  const int printableW = ::GetDeviceCaps(printer, HORZRES), printableH = ::GetDeviceCaps(printer, VERTRES);
  const int offsetX = std::max(0, ::GetDeviceCaps(printer, PHYSICALOFFSETX));
  const int offsetY = std::max(0, ::GetDeviceCaps(printer, PHYSICALOFFSETY));
  // For a 600 dpi printer with a 5100 x 6600 sheet and 4800 x 6400 printable pixels at offset
  // (150, 100), the width is max(5100, 4950) = 5100 and the printable rectangle (150, 100, 4950,
  // 6500). Taking the maximum keeps the sheet large enough for the printable area even if the
  // driver reports a smaller physical size or none.
  m_sizePrinterPage = CSize(std::max(::GetDeviceCaps(printer, PHYSICALWIDTH), offsetX + printableW),
                            std::max(::GetDeviceCaps(printer, PHYSICALHEIGHT), offsetY + printableH));
  m_rectPrintable = CRect(offsetX, offsetY, offsetX + printableW, offsetY + printableH);
  m_sizePrinterDpi = CSize(::GetDeviceCaps(printer, LOGPIXELSX), ::GetDeviceCaps(printer, LOGPIXELSY));
  if (printableW <= 0 || printableH <= 0 || m_sizePrinterDpi.cx <= 0 || m_sizePrinterDpi.cy <= 0) return false;
  m_pPageSurface = W32CreateSurface(m_sizePrinterPage.cx, m_sizePrinterPage.cy);
  if (m_pPageSurface == nullptr) return false;
  HRGN printable = ::CreateRectRgn(m_rectPrintable.left, m_rectPrintable.top, m_rectPrintable.right,
                                   m_rectPrintable.bottom);
  // The origin is moved to the printable corner and the output clipped to the printable area, so
  // the view's device point (0, 0) lands where the printer would put it.
  HDC pageDC = W32CreateSurfaceDC(m_pPageSurface, POINT{offsetX, offsetY}, printable);
  if (printable != nullptr) ::DeleteObject(printable);
  if (pageDC == nullptr || !m_dcPreview.Attach(pageDC)) {
    // The destructor finds the DC only through m_dcPreview, so one that could not be attached is
    // deleted here.
    if (pageDC != nullptr) W32DeleteSurfaceDC(pageDC);
    return false;
  }
  // Output to the page bitmap, questions (device caps, fonts' metrics by the
  // printer's resolution) to the printer: the printed view can tell a
  // preview by the two handles differing.
  m_dcPreview.m_hAttribDC = printer;
  m_dcPreview.m_bPrinting = TRUE;
  return true;
}

BOOL CPreviewView::StartPreview(CView* printView) {
  CFrameWnd* frame = printView ? printView->GetParentFrame() : nullptr;
  if (frame == nullptr) return FALSE;
  m_pPrintView = printView;
  m_hWndPrintView = printView->m_hWnd;
  m_hWndFrame = frame->m_hWnd;
  // The frame's title and the document's commands still follow the document
  // (the preview is not one of the document's views).
  m_pDocument = printView->GetDocument();
  m_pPreviewInfo = new CPrintInfo;
  m_pPreviewInfo->m_bPreview = TRUE;
  // OnPreparePrinting has to come first: it provides the printer DC that MakePreviewDC measures.
  if (!printView->OnPreparePrinting(m_pPreviewInfo) || !MakePreviewDC()) return FALSE;
  // A request for 0 pages becomes 1 and one for 5 becomes 2. A document with a single page is
  // shown one up in either case.
  m_nPages = std::clamp(m_pPreviewInfo->m_nNumPreviewPages, 1u, 2u);
  if (m_pPreviewInfo->GetMaxPage() <= m_pPreviewInfo->GetMinPage()) m_nPages = 1;
  m_nCurrentPage = m_pPreviewInfo->GetMinPage();

  // The window exists before the frame is touched, so a failure leaves the
  // frame as it was (and the object to the caller).
  if (!Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_SAVE + 1, nullptr)) return FALSE;
  m_bCreated = TRUE;

  // The frame: the printed view and the bars make room for the preview.
  m_hMenuSaved = ::GetMenu(frame->m_hWnd);
  if (m_hMenuSaved != nullptr) ::SetMenu(frame->m_hWnd, nullptr);
  m_hAccelSaved = frame->m_hAccelTable;
  frame->m_hAccelTable = nullptr;
  // Only bars visible now are noted, so that RestoreFrame does not bring up bars the user had
  // hidden.
  for (CControlBar* bar : frame->GetControlBars()) {
    if (bar->m_hWnd != nullptr && bar->IsWindowVisible()) {
      m_hiddenBars.push_back(bar->m_hWnd);
      bar->ShowWindow(SW_HIDE);
    }
  }
  m_nPrintViewId = printView->GetDlgCtrlID();
  // The frame gives its client area to the child with AFX_IDW_PANE_FIRST. The printed view leaves
  // that ID before the preview takes it, so two children never share it.
  printView->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
  printView->ShowWindow(SW_HIDE);
  SetDlgCtrlID(AFX_IDW_PANE_FIRST);
  ShowWindow(SW_SHOW);
  // From here on the destructor and RestoreFrame know that there is something in the frame to give
  // back.
  m_bFrameTaken = TRUE;
  m_pToolBar = new CDialogBar;
  // With auto-delete on, destroying the window also deletes the bar object. That is why only a bar
  // that never got a window is deleted by hand, and why the later cleanup goes through
  // m_hWndToolBar. Without a toolbar the preview still runs.
  m_pToolBar->m_bAutoDelete = TRUE;
  if (!afx_internal::CreatePreviewToolBar(m_pToolBar, frame)) {
    if (m_pToolBar->m_hWnd == nullptr) delete m_pToolBar;
    else m_hWndToolBar = m_pToolBar->m_hWnd;  // its window deletes it
    m_pToolBar = nullptr;
    _log(1, "CPreviewView: the preview toolbar cannot be made\n");
  } else {
    m_hWndToolBar = m_pToolBar->m_hWnd;
  }
  frame->SetActiveView(this);
  frame->RecalcLayout();

  // The printed view may create its fonts and other job resources here, so this comes before the
  // first page is rendered.
  printView->OnBeginPrinting(&m_dcPreview, m_pPreviewInfo);
  m_bPrinting = TRUE;
  SetFocus();  // keys go to what the user sees, not to the view put away
  SetCurrentPage(m_nCurrentPage);
  // Updates the buttons now instead of at the next idle time.
  if (m_pToolBar != nullptr) m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  return TRUE;
}

void CPreviewView::ClosePreview() {
  CPoint point;
  ::GetCursorPos(&point);
  m_pPrintView->OnEndPrintPreview(&m_dcPreview, m_pPreviewInfo, point, this);
}

// Undoes StartPreview's changes to the frame, tolerating a frame, printed view or bar that has
// been destroyed meanwhile. Nothing may use the object after the call, since the last step deletes
// it.
void CPreviewView::RestoreFrame() {
  m_bPrinting = FALSE;  // the printed view's OnEndPrintPreview ended the job
  auto* frame = static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hWndFrame));
  if (m_hWndToolBar != nullptr && ::IsWindow(m_hWndToolBar)) ::DestroyWindow(m_hWndToolBar);
  m_pToolBar = nullptr;
  m_hWndToolBar = nullptr;
  SetDlgCtrlID(AFX_IDW_PANE_SAVE + 1);  // no longer the frame's pane
  ShowWindow(SW_HIDE);
  CView* printView = nullptr;
  // Looks the window up by handle and compares pointers, which tells whether the view still exists
  // without dereferencing a pointer that may dangle.
  if (m_hWndPrintView != nullptr && CWnd::FromHandlePermanent(m_hWndPrintView) == m_pPrintView)
    printView = m_pPrintView;
  if (m_bFrameTaken) {
    m_bFrameTaken = FALSE;
    if (frame != nullptr) {
      if (m_hMenuSaved != nullptr) ::SetMenu(frame->m_hWnd, m_hMenuSaved);
      // A table installed while the preview was open is kept; the saved one returns only to an
      // empty slot.
      if (frame->m_hAccelTable == nullptr) frame->m_hAccelTable = m_hAccelSaved;
    }
    m_hMenuSaved = nullptr;
    m_hAccelSaved = nullptr;
    for (HWND bar : m_hiddenBars)
      if (::IsWindow(bar)) ::ShowWindow(bar, SW_SHOWNOACTIVATE);
    if (printView != nullptr) {
      printView->SetDlgCtrlID(m_nPrintViewId);
      printView->ShowWindow(SW_SHOW);
    }
  }
  if (frame != nullptr) {
    // The frame must stop pointing to the preview before the window is destroyed. A printed view
    // that is gone leaves it with no active view.
    if (frame->GetActiveView() == this) frame->SetActiveView(printView);
    frame->RecalcLayout();
    frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  }
  if (printView != nullptr) printView->Invalidate(TRUE);
  DestroyWindow();  // deletes this object
}

// Handles the keys the preview takes for itself: Escape closes it, and Alt with a letter or digit
// presses the toolbar button with that mnemonic. TRUE means the key is used up, and after Escape
// the object may already be deleted.
BOOL CPreviewView::TakePreviewKey(const MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    ClosePreview();
    return TRUE;
  }
  const bool letter = (msg->wParam >= 'A' && msg->wParam <= 'Z') || (msg->wParam >= '0' && msg->wParam <= '9');
  // Bit 29 of lParam is set while Alt is held down. WM_SYSKEYDOWN also arrives without Alt when no
  // window has the focus, and such keys are left alone.
  if (msg->message != WM_SYSKEYDOWN || !letter || !(msg->lParam & (1L << 29))) return FALSE;
  HWND button = afx_internal::PreviewButtonByMnemonic(m_hWndToolBar, static_cast<UINT>(msg->wParam));
  if (button == nullptr) return FALSE;
  // The button's command reaches the frame as a click would send it.
  ::SendMessageA(m_hWndFrame, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return TRUE;
}

// Pages ------------------------------------------------------------------

UINT CPreviewView::LastPage() const { return m_pPreviewInfo ? m_pPreviewInfo->GetMaxPage() : 1; }

void CPreviewView::DropImages() {
  for (ShownPage& shown : m_shown)
    if (shown.image != nullptr) W32DestroySurface(shown.image);
  m_shown.clear();
}

// Draws one page at full printer size and returns a copy scaled to size, which the caller owns.
// False with a null image means that the document ends before this page or that the copy could not
// be created.
bool CPreviewView::RenderPage(UINT page, CSize size, W32Surface** image) {
  *image = nullptr;
  CPrintInfo* info = m_pPreviewInfo;
  uint32_t* pixels = W32SurfacePixels(m_pPageSurface);
  int stride = W32SurfaceStride(m_pPageSurface);
  for (int y = 0; y < m_sizePrinterPage.cy; ++y)
    std::fill_n(pixels + static_cast<long long>(y) * stride, m_sizePrinterPage.cx, 0xFFFFFFu);
  // Whatever mapping mode, origin or objects the view selects for this page are undone by
  // RestoreDC, so the next page starts from the same state.
  int saved = m_dcPreview.SaveDC();
  info->m_nCurPage = page;
  // Set before each page, because OnPrepareDC reports the end of the document by clearing it.
  info->m_bContinuePrinting = TRUE;
  m_pPrintView->OnPrepareDC(&m_dcPreview, info);
  bool exists = info->m_bContinuePrinting != FALSE;
  if (exists) {
    // Starts at (0, 0) because the DC's origin already lies at the printable corner.
    info->m_rectDraw.SetRect(0, 0, m_rectPrintable.Width(), m_rectPrintable.Height());
    m_pPrintView->OnPrint(&m_dcPreview, info);
  }
  m_dcPreview.RestoreDC(saved);
  if (!exists) return false;
  W32Surface* scaled = W32CreateSurface(std::max(1, static_cast<int>(size.cx)), std::max(1, static_cast<int>(size.cy)));
  if (scaled == nullptr) return false;
  afx_internal::ScalePixels(pixels, m_sizePrinterPage.cx, m_sizePrinterPage.cy, stride, W32SurfacePixels(scaled),
                            W32SurfaceWidth(scaled), W32SurfaceHeight(scaled), W32SurfaceStride(scaled));
  *image = scaled;
  return true;
}

void CPreviewView::SetCurrentPage(UINT page) {
  UINT last = LastPage();
  UINT first = m_pPreviewInfo->GetMinPage();
  // With pages 1 to 5, a request for 9 gives 5 and one for 0 gives 1. The first page wins should
  // the last ever be smaller.
  page = std::max(first, std::min(page, last));
  m_nCurrentPage = page;
  DropImages();
  Layout();
  Invalidate(TRUE);
  ShowPageDescription();
}

void CPreviewView::ShowPageDescription() {
  char text[64];
  // Two pages appear side by side only at whole-sheet zoom. With two shown from page 3 the text is
  // "Pages 3-4", or "Page 3" if 3 is the last.
  UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
  UINT last = std::min(m_nCurrentPage + shown - 1, LastPage());
  if (last > m_nCurrentPage) std::snprintf(text, sizeof text, "Pages %u-%u", m_nCurrentPage, last);
  else std::snprintf(text, sizeof text, "Page %u", m_nCurrentPage);
  m_pPreviewInfo->m_strPageDesc = text;
  if (CWnd* frame = CWnd::FromHandlePermanent(m_hWndFrame))
    frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Geometry ---------------------------------------------------------------

double CPreviewView::ScaleFor(int state) const {
  // The result is in screen pixels per inch of paper. Take a letter sheet (8.5 x 11 inches), one
  // page and a 1000 x 800 client area: the width allows 981 / 8.5 = 115.4 and the height 781 / 11
  // = 71, so fit is 71. On a 96 dpi screen the largest scale is max(96, 106.5) = 106.5 and the
  // middle one 88.75.
  CRect client;
  GetClientRect(&client);
  double pageW = static_cast<double>(m_sizePrinterPage.cx) / m_sizePrinterDpi.cx;  // inches
  double pageH = static_cast<double>(m_sizePrinterPage.cy) / m_sizePrinterDpi.cy;
  int across = static_cast<int>(m_nPages);
  double fitW = (client.Width() - (across + 1) * kMargin - across * kShadow) / (across * pageW);
  double fitH = (client.Height() - 2 * kMargin - kShadow) / pageH;
  // The floor keeps the scale positive when the window is smaller than the margins.
  double fit = std::max(0.05, std::min(fitW, fitH));
  HDC screen = ::GetDC(nullptr);
  double actual = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  // Each step shows the sheet larger: the largest is the actual size, or half
  // as large again as the whole sheet where the window holds nearly as much
  // or more (a landscape sheet on a wide screen).
  const double largest = std::max(actual, kLeastLargestZoom * fit);
  if (state == ZOOM_IN) return largest;
  if (state == ZOOM_MIDDLE) return (fit + largest) / 2;
  return fit;
}

// Gives a shown page's place in client coordinates, scrolling included. An index that is not shown
// or lies past the last page gives an empty rectangle, which OnDraw skips and no click can hit.
CRect CPreviewView::GetPageRect(int index) const {
  UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
  if (index < 0 || static_cast<UINT>(index) >= shown || m_nCurrentPage + static_cast<UINT>(index) > LastPage())
    return CRect();
  double scale = ScaleFor(m_nZoomState);
  int w = std::max(1, static_cast<int>(std::lround(scale * m_sizePrinterPage.cx / m_sizePrinterDpi.cx)));
  int h = std::max(1, static_cast<int>(std::lround(scale * m_sizePrinterPage.cy / m_sizePrinterDpi.cy)));
  CRect client;
  GetClientRect(&client);
  // In the letter example at scale 71 a page is 604 x 781 pixels and allW is 607. That gives left
  // (1000 - 607) / 2 = 196 and top 8, so the page is centred until it outgrows the window, where
  // the margin takes over.
  int allW = static_cast<int>(shown) * (w + kShadow) + (static_cast<int>(shown) - 1) * kMargin;
  int left = std::max(kMargin, (client.Width() - allW) / 2) - m_scroll.x;
  int top = std::max(kMargin, (client.Height() - h - kShadow) / 2) - m_scroll.y;
  left += index * (w + kShadow + kMargin);
  return CRect(left, top, left + w, top + h);
}

void CPreviewView::Layout() {
  if (m_hWnd == nullptr || m_pPreviewInfo == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CRect page = GetPageRect(0);
  UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
  // Uses the same margins and shadow as GetPageRect; the two must change together or scrolling
  // stops short of the edge. For the letter example the height is 781 + 3 + 16 = 800, just the
  // client height, so no vertical bar appears.
  m_sizeExtent = CSize(static_cast<int>(shown) * (page.Width() + kShadow + kMargin) + kMargin,
                       page.Height() + kShadow + 2 * kMargin);
  int rangeX = std::max(0, static_cast<int>(m_sizeExtent.cx) - client.Width());
  int rangeY = std::max(0, static_cast<int>(m_sizeExtent.cy) - client.Height());
  // A larger window or smaller page shrinks the range, so an old position may now lie beyond its
  // end.
  m_scroll.x = std::min(static_cast<int>(m_scroll.x), rangeX);
  m_scroll.y = std::min(static_cast<int>(m_scroll.y), rangeY);
  ShowScrollBar(SB_HORZ, rangeX > 0);
  ShowScrollBar(SB_VERT, rangeY > 0);
  if (rangeX > 0) {
    SetScrollRange(SB_HORZ, 0, rangeX, FALSE);
    SetScrollPos(SB_HORZ, m_scroll.x);
  }
  if (rangeY > 0) {
    SetScrollRange(SB_VERT, 0, rangeY, FALSE);
    SetScrollPos(SB_VERT, m_scroll.y);
  }
}

// Painting ---------------------------------------------------------------

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw covers everything

void CPreviewView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));
  if (m_pPreviewInfo == nullptr || m_pPageSurface == nullptr) return;
  UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
  // The number of entries follows the pages shown, so m_shown[i] below is always in range.
  if (m_shown.size() != shown) {
    DropImages();
    m_shown.resize(shown);
  }
  for (UINT i = 0; i < shown; ++i) {
    CRect page = GetPageRect(static_cast<int>(i));
    if (page.IsRectEmpty()) continue;
    ShownPage& entry = m_shown[i];
    UINT number = m_nCurrentPage + i;
    // A kept image is reused only for the same page at the same size. Scrolling changes neither,
    // so it repaints without running the view's printing code again.
    if (entry.image == nullptr || entry.page != number || entry.size.cx != page.Width() ||
        entry.size.cy != page.Height()) {
      if (entry.image != nullptr) W32DestroySurface(entry.image);
      entry.image = nullptr;
      entry.page = number;
      entry.size = page.Size();
      if (!RenderPage(number, page.Size(), &entry.image)) {
        // The view's OnPrepareDC said the document ends before this page:
        // from now on the last page is the one before.
        if (number > m_pPreviewInfo->GetMinPage() && m_pPreviewInfo->GetMaxPage() >= number) {
          m_pPreviewInfo->SetMaxPage(number - 1);
          // With pages 3 and 4 shown, a refusal of 4 makes 3 the last page and keeps it current. A
          // refusal of 3 moves back to page 2, and the loop's next index then gets an empty
          // rectangle.
          if (m_nCurrentPage > number - 1) m_nCurrentPage = number - 1;
          PostMessage(WM_SIZE, SIZE_RESTORED, 0);  // lays the pages out again
          ShowPageDescription();
        }
        continue;
      }
    }
    // The shadow is filled first and the page copied over it, leaving only the offset edge black.
    CRect shadow = page;
    shadow.OffsetRect(kShadow, kShadow);
    dc->FillSolidRect(&shadow, RGB(0, 0, 0));
    HDC imageDC = W32CreateSurfaceDC(entry.image, POINT{0, 0}, nullptr);
    if (imageDC != nullptr) {
      ::BitBlt(dc->m_hDC, page.left, page.top, page.Width(), page.Height(), imageDC, 0, 0, SRCCOPY);
      W32DeleteSurfaceDC(imageDC);
    }
  }
}

// The page scale depends on the client size, so the kept images no longer fit.
void CPreviewView::OnSize(UINT, int, int) {
  DropImages();
  Layout();
  Invalidate(TRUE);
}

// Commands ---------------------------------------------------------------

void CPreviewView::OnPreviewClose() { ClosePreview(); }

void CPreviewView::OnPreviewPrint() {
  // The handle is copied out while the object still exists. Once the preview is closed, the print
  // command reaches the frame with the printed view back in place instead of this view's own
  // handler.
  HWND frame = m_hWndFrame;
  ClosePreview();  // this object is gone from here on
  if (::IsWindow(frame)) ::SendMessageA(frame, WM_COMMAND, ID_FILE_PRINT, 0);
}

// Moves by one page even with two shown: pages 1-2 become 2-3.
void CPreviewView::OnNextPage() {
  if (m_nCurrentPage < LastPage()) SetCurrentPage(m_nCurrentPage + 1);
}

void CPreviewView::OnPrevPage() {
  if (m_nCurrentPage > m_pPreviewInfo->GetMinPage()) SetCurrentPage(m_nCurrentPage - 1);
}

void CPreviewView::OnNumPageChange() {
  m_nPages = m_nPages == 1 ? 2 : 1;
  // The print info is kept in step, so the printed view sees the current choice.
  m_pPreviewInfo->m_nNumPreviewPages = m_nPages;
  SetCurrentPage(m_nCurrentPage);
  if (m_pToolBar != nullptr) m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
}

void CPreviewView::SetZoom(int state) {
  // OnZoomIn and OnZoomOut pass the neighbouring state unchecked; at either end the clamp gives
  // the present state and nothing is redrawn.
  state = std::clamp(state, static_cast<int>(ZOOM_OUT), static_cast<int>(ZOOM_IN));
  if (state == m_nZoomState) return;
  m_nZoomState = state;
  m_scroll = CPoint(0, 0);
  SetCurrentPage(m_nCurrentPage);
  if (m_pToolBar != nullptr) m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);  // the zoom buttons at once
}

void CPreviewView::OnZoomIn() { SetZoom(m_nZoomState + 1); }
void CPreviewView::OnZoomOut() { SetZoom(m_nZoomState - 1); }

// A click on a page zooms in one step, and at the largest step returns to whole sheets. Clicks
// beside the pages do nothing.
void CPreviewView::OnLButtonDown(UINT, CPoint point) {
  UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
  for (UINT i = 0; i < shown; ++i) {
    if (!GetPageRect(static_cast<int>(i)).PtInRect(point)) continue;
    if (m_nZoomState == ZOOM_IN) {
      SetZoom(ZOOM_OUT);
    } else {
      // Zooming shows the clicked page alone.
      if (i > 0) m_nCurrentPage += i;
      SetZoom(m_nZoomState + 1);
    }
    return;
  }
}

void CPreviewView::OnUpdateNextPage(CCmdUI* item) {
  UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
  // Compares the last page shown: pages 1-2 of 2 give 1 + 2 - 1 = 2, which is not below 2, so the
  // button is off.
  item->Enable(m_nCurrentPage + shown - 1 < LastPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* item) { item->Enable(m_nCurrentPage > m_pPreviewInfo->GetMinPage()); }

void CPreviewView::OnUpdateNumPageChange(CCmdUI* item) {
  item->SetText(afx_internal::PreviewNumPageText(m_nPages));
  // A zoomed preview shows one page whatever m_nPages says, so the choice is offered only at
  // whole-sheet zoom and with more than one page.
  item->Enable(m_nZoomState == ZOOM_OUT && LastPage() > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* item) { item->Enable(m_nZoomState < ZOOM_IN); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* item) { item->Enable(m_nZoomState > ZOOM_OUT); }

// Scrolling a zoomed page --------------------------------------------------

namespace {
// Returns the new position for a scroll bar code, kept between 0 and range: a line up from 10
// gives -6 and so 0. A negative range, where the page is smaller than the window, counts as 0, and
// codes not listed leave the position alone.
int Scrolled(UINT code, UINT thumb, int pos, int page, int range) {
  switch (code) {
    case SB_LINEUP: pos -= 16; break;
    case SB_LINEDOWN: pos += 16; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = range; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(thumb); break;
    default: break;
  }
  return std::clamp(pos, 0, std::max(0, range));
}
}  // namespace

void CPreviewView::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  CRect client;
  GetClientRect(&client);
  // Relies on the extent from the last Layout, which runs on each change of size, zoom or page.
  int range = static_cast<int>(m_sizeExtent.cx) - client.Width();
  m_scroll.x = Scrolled(code, pos, m_scroll.x, client.Width(), range);
  SetScrollPos(SB_HORZ, m_scroll.x);
  Invalidate(FALSE);
}

void CPreviewView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  CRect client;
  GetClientRect(&client);
  int range = static_cast<int>(m_sizeExtent.cy) - client.Height();
  m_scroll.y = Scrolled(code, pos, m_scroll.y, client.Height(), range);
  SetScrollPos(SB_VERT, m_scroll.y);
  Invalidate(FALSE);
}

// The wheel scrolls a zoomed page up and down, three lines a notch.
LRESULT CPreviewView::OnMouseWheel(WPARAM wParam, LPARAM) {
  const int lines = 3 * static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
  // A notch away from the user (120) gives 3 line-ups, 48 pixels. OnVScroll does the limiting, so
  // turning further at either end is harmless.
  for (int i = 0; i < std::abs(lines); ++i) OnVScroll(lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
  return 0;
}
