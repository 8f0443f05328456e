/*
 * Lets the user pick one trace from each of two rows of buttons, then lists the point-by-point
 * difference of the pair and writes it to a text file on request. A button's position in its row
 * is also the index into m_choices.traces, so both id arrays and that array must keep one order.
 * The first dialog runs the second modally on top of itself and closes once that returns. Both
 * work on the caller's DifferenceChoices by reference, which is how the save folder and the saved
 * file get back to the caller.
 */
#include "TraceDifferenceDlg.h"

#include "RefFileDialogs.h"
#include "ref_saving.h"

#include <win32/controls.h>
#include <win32/crt.h>

namespace {
// Gives the position of the first checked button in the row, or -1 when none is checked, which
// OnOK has to handle because the defaults do not fill both rows in every case.
int Checked(HWND dialog, const int (&ids)[7]) {
  for (int i = 0; i < 7; ++i)
    if (::SendDlgItemMessageA(dialog, ids[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return i;
  return -1;
}
void Check(HWND dialog, int id) { ::SendDlgItemMessageA(dialog, id, BM_SETCHECK, BST_CHECKED, 0); }
}  // namespace

BOOL CSpecifyDifferenceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  bool firstChosen = false, secondChosen = false;
  // With the analyzer running the default pair is channel 1 minus channel 0, and both flags are
  // set so that the loop below only disables references and checks none.
  if (m_choices.running) {
    Check(m_hWnd, kFirstRow[1]);
    Check(m_hWnd, kSecondRow[0]);
    firstChosen = secondChosen = true;
  } else {
    for (int i = 0; i < 2; ++i) {
      ::EnableWindow(::GetDlgItem(m_hWnd, kFirstRow[i]), FALSE);
      ::EnableWindow(::GetDlgItem(m_hWnd, kSecondRow[i]), FALSE);
    }
  }
  // The first usable reference goes to the first row and the next one to the second, so the
  // defaults never coincide: with only 3 and 5 usable, the rows get 3 and 5. A single usable
  // reference leaves the second row unchecked.
  for (int i = 2; i < 7; ++i) {
    if (!m_choices.usable[i]) {
      ::EnableWindow(::GetDlgItem(m_hWnd, kFirstRow[i]), FALSE);
      ::EnableWindow(::GetDlgItem(m_hWnd, kSecondRow[i]), FALSE);
    } else if (!firstChosen) {
      Check(m_hWnd, kFirstRow[i]);
      firstChosen = true;
    } else if (!secondChosen) {
      Check(m_hWnd, kSecondRow[i]);
      secondChosen = true;
    }
  }
  return TRUE;
}

void CSpecifyDifferenceDlg::OnOK() {
  const int first = Checked(m_hWnd, kFirstRow), second = Checked(m_hWnd, kSecondRow);
  if (first < 0 || second < 0) {
    m_messages.Message("You must select a trace from each row.", MB_OK);
    return;
  }
  CTraceDifferenceDlg table(m_choices, m_messages, first, second, this);
  table.DoModal();
  // The result of DoModal is not looked at: saved or merely closed, the table ends this dialog
  // with IDOK, and only m_choices.savedFile tells of a written file.
  EndDialog(IDOK);
}

BOOL CTraceDifferenceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const DifferenceTrace& a = m_choices.traces[m_first];
  const DifferenceTrace& b = m_choices.traces[m_second];
  m_result = ComputeTraceDifference(a, b, m_choices.thirdOctaveBands);
  if (!m_result.filled) return TRUE;
  DWORD tab = 42;
  ::SendDlgItemMessageA(m_hWnd, kTable, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
  ::SetDlgItemTextA(m_hWnd, kTable, m_result.table.c_str());
  ::SetDlgItemTextA(m_hWnd, kStc, m_result.stc.c_str());
  ::SetDlgItemTextA(m_hWnd, kTitle, (a.name + " - " + b.name).c_str());
  return TRUE;
}

BOOL CTraceDifferenceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kSave && HIWORD(wParam) == BN_CLICKED) {
    OnSave();
    return TRUE;
  }
  if (LOWORD(wParam) == kTable && HIWORD(wParam) == EN_SETFOCUS) {
    // The caret goes to the end without selecting anything.
    const LPARAM end = static_cast<LPARAM>(m_result.table.size());
    ::SendDlgItemMessageA(m_hWnd, kTable, EM_SETSEL, static_cast<WPARAM>(end), end);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTraceDifferenceDlg::OnSave() {
  CFileDlgCom dialog(FALSE, "txt", "*.txt", kRefFileDialogFlags, kTextFileFilter, this);
  UseRefDialogTemplate(dialog, "SAVEFILECOMMENT", m_choices.saveDir.c_str());
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  FILE* file = w32_fopen(path, "w");
  // The table stays open and the stored folder and file name keep their values, so the user can
  // try another path.
  if (!file) {
    m_messages.Message("Error opening file.", MB_OK);
    return;
  }
  m_choices.savedFile = static_cast<const char*>(path);
  // The rows are computed again from the traces, while the rating is the text already shown in the
  // dialog.
  WriteTraceDifference(file, m_choices.traces[m_first], m_choices.traces[m_second],
                       static_cast<const char*>(dialog.m_comment), m_result.stc, CTime::GetCurrentTime());
  std::fclose(file);
  m_choices.saveDir = SavedFolderOf(m_choices.savedFile);
  EndDialog(IDOK);
}
