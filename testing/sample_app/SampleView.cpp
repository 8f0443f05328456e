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
