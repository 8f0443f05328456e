/*
 * Paints the view and takes part in the framework's printing sequence, with the command and
 * printing handlers adding entries to SampleLog that show which of them ran and in what order. The
 * public members steer a job from outside and must be set before printing starts, since
 * OnPreparePrinting reads them once and its result decides whether the begin, page and end steps
 * follow.
 */
#include "SampleView.h"

#include "SampleLog.h"
#include "sample_ids.h"

IMPLEMENT_DYNCREATE(CSampleView, CView)

BEGIN_MESSAGE_MAP(CSampleView, CView)
  ON_COMMAND(ID_SAMPLE_VIEWCMD, OnViewCommand)
  ON_COMMAND_RANGE(ID_SAMPLE_RANGE_FIRST, ID_SAMPLE_RANGE_LAST, OnRange)
  ON_UPDATE_COMMAND_UI(ID_SAMPLE_RADIO, OnUpdateRadio)
END_MESSAGE_MAP()

void CSampleView::OnDraw(CDC* dc) {
  CRect area;
  GetClientRect(&area);
  dc->FillSolidRect(&area, kColour);
}

void CSampleView::OnInitialUpdate() {
  ++m_initialUpdates;
  CView::OnInitialUpdate();
}

void CSampleView::OnViewCommand() { SampleLog().push_back("view"); }

void CSampleView::OnRange(UINT id) { SampleLog().push_back("range " + std::to_string(id)); }

void CSampleView::OnUpdateRadio(CCmdUI* item) { item->SetRadio(TRUE); }

BOOL CSampleView::OnPreparePrinting(CPrintInfo* info) {
  SampleLog().push_back("prepare preview " + std::to_string(info->m_bPreview));
  // Logged before this test, so a refused job still leaves its "prepare" entry, but no "begin" or
  // "page".
  if (m_refuse) return FALSE;
  if (!m_unknownLength) info->SetMaxPage(3);
  info->m_strOutput = m_pdf;
  // Must be set before DoPreparePrinting, which then skips the print dialog.
  if (!info->m_bPreview) info->m_bDirect = TRUE;
  return DoPreparePrinting(info);
}

void CSampleView::OnBeginPrinting(CDC*, CPrintInfo*) { SampleLog().push_back("begin"); }

void CSampleView::OnPrint(CDC* dc, CPrintInfo* info) {
  // A preview draws on its own bitmap while asking the printer.
  bool preview = dc->m_hDC != dc->m_hAttribDC;
  SampleLog().push_back("page " + std::to_string(info->m_nCurPage) + " preview dc " + std::to_string(preview));
  CRect half = info->m_rectDraw;
  half.right = half.left + half.Width() / 2;
  // Pages count from 1: page 1 takes colour 0, page 3 colour 2, and a page 4 would wrap to colour
  // 0.
  dc->FillSolidRect(&half, kPageColours[(info->m_nCurPage - 1) % 3]);
}

void CSampleView::OnEndPrinting(CDC*, CPrintInfo*) { SampleLog().push_back("end"); }
