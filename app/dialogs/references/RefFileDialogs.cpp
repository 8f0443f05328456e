/*
 * Extends the explorer file dialog with controls from a template. The save dialogs fill their
 * controls at the start and keep m_comment and m_traces current from notifications, while the load
 * dialogs refresh a preview when the file name changes. UseRefDialogTemplate must run before
 * DoModal, which reads m_ofn.
 */
#include "RefFileDialogs.h"

#include "ref_previews.h"

#include <afx/ModuleState.h>

#include <string>

void UseRefDialogTemplate(CFileDialog& dialog, const char* templateName, const char* folder) {
  dialog.m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE;
  dialog.m_ofn.hInstance = AfxGetResourceHandle();
  // Only the pointers are stored, so templateName and folder must stay valid until the dialog has
  // closed.
  dialog.m_ofn.lpTemplateName = templateName;
  if (folder && *folder) dialog.m_ofn.lpstrInitialDir = folder;
}

BOOL CFileDlgCom::OnInitDialog() {
  CFileDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, kCommentId, m_comment);
  return TRUE;
}

BOOL CFileDlgCom::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCommentId && HIWORD(wParam) == EN_CHANGE) {
    // Every change is kept: the dialog is gone when the caller reads it.
    char text[256] = "";
    ::GetDlgItemTextA(m_hWnd, kCommentId, text, sizeof text);
    // Text beyond 255 characters is cut by the buffer.
    m_comment = text;
    return TRUE;
  }
  return CFileDialog::OnCommand(wParam, lParam);
}

void CSaveASCIIDlg::Defaults(const AsciiTraceOffer& offer, bool enabled[8], int chosen[8]) {
  for (int i = 0; i < 8; ++i) {
    enabled[i] = false;
    chosen[i] = 0;
  }
  bool chosenOne = false;
  // While the analyzer runs, a live trace is ticked and the references are merely enabled.
  if (offer.running) {
    enabled[0] = enabled[1] = true;
    if (offer.transfer) {
      chosen[1] = 1;  // the smoothed transfer function
      enabled[7] = offer.timeWindowing;
    } else {
      chosen[0] = 1;  // channel 0
    }
    chosenOne = true;
  }
  for (int g = 0; g < 5; ++g) {
    enabled[2 + g] = offer.refUsable[g];
    // Only the first usable reference is ticked: stopped, with references 1 and 3 usable, boxes 3
    // and 5 are enabled and just box 3 is ticked.
    if (offer.refUsable[g] && !chosenOne) {
      chosen[2 + g] = 1;
      chosenOne = true;
    }
  }
}

BOOL CSaveASCIIDlg::OnInitDialog() {
  CFileDlgCom::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, kTraceBoxes[0], m_offer.transfer ? "Unsmoothed" : "Analog 0");
  ::SetDlgItemTextA(m_hWnd, kTraceBoxes[1], m_offer.transfer ? "Smoothed" : "Analog 1");
  ::ShowWindow(::GetDlgItem(m_hWnd, kTraceBoxes[7]), SW_SHOW);
  bool enabled[8];
  Defaults(m_offer, enabled, m_traces);
  for (int i = 0; i < 8; ++i) {
    HWND box = ::GetDlgItem(m_hWnd, kTraceBoxes[i]);
    ::EnableWindow(box, enabled[i]);
    ::SendMessageA(box, BM_SETCHECK, m_traces[i] ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

BOOL CSaveASCIIDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED)
    for (int i = 0; i < 8; ++i)
      if (LOWORD(wParam) == kTraceBoxes[i]) {
        // Flipped rather than read from the box, so both must start equal, as OnInitDialog
        // ensures.
        m_traces[i] = !m_traces[i];
        return TRUE;
      }
  // Other ids go on to the base class, which handles the comment edit.
  return CFileDlgCom::OnCommand(wParam, lParam);
}

void CRefLoadDlg::OnFileNameChange() {
  RefFilePreview preview;
  // The path is that of the file now selected, as the dialog is still open.
  PreviewRefFile(GetPathName(), &preview);
  ::SetDlgItemTextA(m_hWnd, kCommentId, preview.comment.c_str());
  ::SetDlgItemTextA(m_hWnd, kRateId, preview.rate.c_str());
  ::SetDlgItemTextA(m_hWnd, kFftId, preview.fft.c_str());
  ::SetDlgItemTextA(m_hWnd, kVersionId, preview.version.c_str());
}

void CRefGroupLoadDlg::OnFileNameChange() {
  std::string description;
  PreviewGroupFile(GetPathName(), &description);
  ::SetDlgItemTextA(m_hWnd, kDescriptionId, description.c_str());
}
