#include "RefCommentDlg.h"

#include <KaApp.h>
#include <MainFrame.h>
#include <MainFrameBarIds.h>
#include <CBarButton.h>
#include <afx/CComboBox.h>
#include <ka_trace.h>
#include <ref_input.h>
#include <window_placement.h>

#include <cstring>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
constexpr int kComments = 100;
}  // namespace

BOOL CRefCommentDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CKaApp* app = App();
  if (app->m_pMainFrame)
    if (CBarButton* label = app->m_pMainFrame->Control(kBottomBar, bar_id::kRefComment))
      AlignWindowToControl(m_hWnd, kPlaceLeftBottom, label->GetSafeHwnd(), kPlaceLeftTop);
  CComboBox combo;
  if (!combo.Attach(::GetDlgItem(m_hWnd, kComboId))) return TRUE;
  const CString* comments = app->CurrentRefComments();
  int added = 0;
  for (int i = 0; i < kComments; ++i)
    if (!comments[i].IsEmpty()) {
      combo.AddString(comments[i]);
      ++added;
    }
  if (!added) combo.InsertString(-1, "<No Comment>");
  combo.SetWindowText(m_comment);
  combo.SetEditSel(0, -1);
  combo.SetFocus();
  combo.Detach();
  return FALSE;  // the focus is set
}

void CRefCommentDlg::OnOK() {
  GetDlgItemText(kComboId, m_comment);
  CKaApp* app = App();
  const int n = app->GetActiveRef() - 2;
  if (n >= 0 && n <= 4) {
    // The active reference's label and its shown register take the comment.
    if (CRefInput* input = app->RefInput(n)) input->SetComment(m_comment);
    const int bank = app->IsTransferMode() ? 1 : 0;
    CRefRegister& reg = app->m_refRegisters[bank][n * CRefRegister::kSlotsPerGroup + (app->m_refSlots[bank][n] & 3)];
    std::snprintf(reg.trace.comment, sizeof reg.trace.comment, "%.79s", static_cast<const char*>(m_comment));
  }
  if (app->m_pMainFrame) {
    app->m_pMainFrame->AddRefComment(m_comment);
    app->m_pMainFrame->SetRefLabel(m_comment);
  } else {
    AddCommentToList(app->CurrentRefComments(), kComments, m_comment);
  }
  EndDialog(IDOK);
}
