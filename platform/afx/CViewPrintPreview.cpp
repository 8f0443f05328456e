// The view's side of print preview: starting it from the Print Preview
// command and ending it from the preview's Close.
#include <afx/CFrameWnd.h>
#include <afx/CPreviewView.h>
#include <afx/CView.h>

void CView::OnFilePrintPreview() {
  CFrameWnd* frame = GetParentFrame();
  if (frame == nullptr) return;
  // One preview at a time in a frame.
  if (CView* active = frame->GetActiveView(); active != nullptr && active->IsKindOf(RUNTIME_CLASS(CPreviewView))) return;
  auto* preview = new CPreviewView;
  if (!preview->StartPreview(this)) {
    // Without its window the object is still ours; with it, the window goes
    // and takes the object along.
    if (preview->m_hWnd != nullptr) preview->RestoreFrame();
    else delete preview;
  }
}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView* preview) {
  OnEndPrinting(dc, info);
  preview->RestoreFrame();
}
