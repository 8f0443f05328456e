// CView: a window showing a document inside a frame. The frame makes it from
// the creation context; commands the view does not take go on to its
// document. The print pipeline: DoPreparePrinting shows the print dialog and
// makes the printer DC, then OnBeginPrinting, OnPrepareDC and OnPrint for each
// page, OnEndPrinting (the standard Print command runs it).
#pragma once

#include <afx/CPrintInfo.h>
#include <afx/CWnd.h>

class CDocument;
class CFrameWnd;

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class W32_API CView : public CWnd {
  DECLARE_DYNAMIC(CView)
public:
  CView() = default;
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  void PostNcDestroy() override { delete this; }

  virtual void OnInitialUpdate();  // OnUpdate(nullptr, 0, nullptr)
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);  // invalidates the view
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
  virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);

  // Printing.
  virtual BOOL OnPreparePrinting(CPrintInfo* info);  // default FALSE: the view calls DoPreparePrinting
  BOOL DoPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);  // OnDraw
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  void OnFilePrint();  // the standard Print command
  // The standard Print Preview command: the pages in a CPreviewView inside
  // the view's frame, through the same print calls with m_bPreview set
  // (DoPreparePrinting then takes the program's printer without a dialog).
  void OnFilePrintPreview();
  // The preview's Close: OnEndPrinting, then the frame gets this view back.
  virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, class CPreviewView* preview);

  CDocument* m_pDocument = nullptr;

protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnPaint();
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
  friend class CDocument;
  DECLARE_MESSAGE_MAP()
};
