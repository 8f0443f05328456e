// CPreviewView: the print preview. It takes the place of the view being
// printed inside its frame (the frame's other bars and its menu are put away,
// the preview toolbar takes the top edge) and shows one or two pages drawn by
// the printed view's own print calls, scaled from the printer's page to the
// screen. The printed view sees the job as a print job with
// CPrintInfo::m_bPreview set, on a DC whose output (m_hDC, a page-sized
// bitmap) differs from its attribute DC (m_hAttribDC, the printer).
//
// Toolbar commands: Print (closes the preview and sends ID_FILE_PRINT to the
// frame), Next Page, Prev Page, One/Two Page, Zoom In, Zoom Out (three
// states: whole pages, half way, actual size or half as large again as the
// whole page, whichever is larger), Close (CView::OnEndPrintPreview
// ends the job and gives the frame its view back). A click on a page zooms
// in, and from the largest zoom back out. The message line shows
// "Page n" / "Pages n-m". The preview has the keyboard while it shows: Escape
// closes it, Alt with a button's marked letter presses the button.
#pragma once

#include <afx/CDC.h>
#include <afx/CView.h>

#include <vector>

class CDialogBar;
struct W32Surface;

class W32_API CPreviewView : public CView {
  DECLARE_DYNCREATE(CPreviewView)
public:
  enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

  CPreviewView();
  ~CPreviewView() override;

  // Starts previewing printView inside its frame. FALSE, with the frame as it
  // was, when the view's OnPreparePrinting refused or no printer DC came.
  BOOL StartPreview(CView* printView);
  // Ends the preview through the printed view's OnEndPrintPreview.
  void ClosePreview();
  // Called by CView::OnEndPrintPreview: the frame gets its view, bars and
  // menu back and this window is destroyed (and deleted).
  void RestoreFrame();
  // The preview's keys, wherever the focus is in its frame: Escape closes,
  // Alt and a letter presses the toolbar button the letter marks. TRUE when
  // the key was taken (after Escape or Close this object is gone).
  BOOL TakePreviewKey(const MSG* msg);

  void OnDraw(CDC* dc) override;
  void PostNcDestroy() override {
    if (m_bCreated) delete this;
  }
  void OnPrepareDC(CDC*, CPrintInfo* = nullptr) override {}

  CView* GetPrintView() const { return m_pPrintView; }
  CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo; }
  CDC* GetPreviewDC() { return &m_dcPreview; }
  CDialogBar* GetToolBar() const { return m_pToolBar; }
  UINT GetCurrentPage() const { return m_nCurrentPage; }
  UINT GetPageCount() const { return m_nPages; }  // pages shown at once (1 or 2)
  int GetZoomState() const { return m_nZoomState; }
  // Where page `index` (0 or 1) of those shown lies in the client area; empty
  // when it is not shown.
  CRect GetPageRect(int index) const;

protected:
  void OnPreviewClose();
  void OnPreviewPrint();
  void OnNextPage();
  void OnPrevPage();
  void OnNumPageChange();
  void OnZoomIn();
  void OnZoomOut();
  void OnUpdateNextPage(CCmdUI* item);
  void OnUpdatePrevPage(CCmdUI* item);
  void OnUpdateNumPageChange(CCmdUI* item);
  void OnUpdateZoomIn(CCmdUI* item);
  void OnUpdateZoomOut(CCmdUI* item);
  void OnAlreadyPreviewing() {}
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  struct ShownPage {
    UINT page = 0;
    CSize size;                    // the scaled image's size
    W32Surface* image = nullptr;   // the page scaled to size
  };
  bool MakePreviewDC();
  bool RenderPage(UINT page, CSize size, W32Surface** image);
  void DropImages();
  void SetCurrentPage(UINT page);
  void SetZoom(int state);
  double ScaleFor(int state) const;  // screen pixels per printer inch
  void Layout();
  void ShowPageDescription();
  UINT LastPage() const;

  CView* m_pPrintView = nullptr;
  HWND m_hWndPrintView = nullptr;
  CPrintInfo* m_pPreviewInfo = nullptr;
  CDC m_dcPreview;
  W32Surface* m_pPageSurface = nullptr;  // the sheet at printer resolution
  CSize m_sizePrinterPage;               // the sheet, printer device units
  CRect m_rectPrintable;                 // where the printer prints on the sheet
  CSize m_sizePrinterDpi;
  BOOL m_bPrinting = FALSE;              // OnBeginPrinting ran, OnEndPrinting not yet

  CDialogBar* m_pToolBar = nullptr;
  HWND m_hWndToolBar = nullptr;
  HWND m_hWndFrame = nullptr;
  HMENU m_hMenuSaved = nullptr;
  HACCEL m_hAccelSaved = nullptr;
  int m_nPrintViewId = 0;
  std::vector<HWND> m_hiddenBars;
  BOOL m_bFrameTaken = FALSE;
  BOOL m_bCreated = FALSE;  // the window exists: it deletes the object

  UINT m_nCurrentPage = 1;
  UINT m_nPages = 1;
  int m_nZoomState = ZOOM_OUT;
  CPoint m_scroll;                       // scroll position when zoomed
  CSize m_sizeExtent;                    // the pages' area in client pixels
  std::vector<ShownPage> m_shown;
};
