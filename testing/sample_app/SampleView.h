// The sample's view: takes the "View command" and a range of commands, and
// paints its client area in one colour. It prints three pages (directly, to
// the PDF file m_pdf): the left half of each page in the page's colour.
#pragma once

#include <afx/afxwin.h>

class CSampleView : public CView {
  DECLARE_DYNCREATE(CSampleView)
public:
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  static constexpr COLORREF kColour = RGB(0x20, 0x60, 0xA0);
  int m_initialUpdates = 0;
  static constexpr COLORREF kPageColours[3] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)};
  CString m_pdf;
  BOOL m_refuse = FALSE;  // OnPreparePrinting refuses the job
  BOOL m_unknownLength = FALSE;  // the page count is left for printing to find out

  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

protected:
  void OnViewCommand();
  void OnRange(UINT id);
  void OnUpdateRadio(CCmdUI* item);
  DECLARE_MESSAGE_MAP()
};
