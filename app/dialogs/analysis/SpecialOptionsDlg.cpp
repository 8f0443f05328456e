/*
 * Copies the buffer settings into members, lets the controls edit those copies, and writes them
 * back in OnOK once they all validate. The buffer size is held as m_sizeIndex, which is both the
 * row in the size list and the power of two applied to 1024.
 */
#include "SpecialOptionsDlg.h"

#include <afx/DDX.h>
#include <win32/controls.h>

namespace {
constexpr const char* kSizes[] = {"1K", "2K", "4K", "8K", "16K"};
constexpr int kSizeCount = 5;
}  // namespace

BEGIN_MESSAGE_MAP(CSpecialOptionsDlg, CDialog)
  ON_BN_CLICKED(kDefaultButton, OnDefault)
END_MESSAGE_MAP()

BOOL CSpecialOptionsDlg::OnInitDialog() {
  m_sizeIndex = 0;
  // Picks the first listed size that is not smaller than the setting: 4096 gives index 2, and so
  // does 3000. Anything above 16K stays at the last row.
  for (int samples = 1024; samples < m_settings.m_wiBufSamples && m_sizeIndex < kSizeCount - 1; samples *= 2) ++m_sizeIndex;
  m_buffers = m_settings.m_numWiBufs;
  m_perRta = m_settings.m_wiBufsRta;
  m_perTransfer = m_settings.m_wiBufsTransfer;
  HWND list = ::GetDlgItem(m_hWnd, kSizeList);
  // The rows must exist before the base OnInitDialog runs the data exchange, which selects one of
  // them.
  for (const char* size : kSizes) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
  return CDialog::OnInitDialog();  // shows the fields
}

void CSpecialOptionsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  if (dx->m_bSaveAndValidate) {
    const int selected = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kSizeList, LB_GETCURSEL, 0, 0));
    // Without a selection the previous index is kept.
    if (selected >= 0) m_sizeIndex = selected;
  } else {
    ::SendDlgItemMessageA(m_hWnd, kSizeList, LB_SETCURSEL, static_cast<WPARAM>(m_sizeIndex), 0);
  }
  DDX_Text(dx, kBuffersEdit, m_buffers);
  // Each range check directly follows its own field's transfer, so a failed check puts the focus
  // back on that field.
  DDV_MinMaxInt(dx, m_buffers, 1, 100);
  DDX_Text(dx, kRtaEdit, m_perRta);
  DDV_MinMaxInt(dx, m_perRta, 1, 100);
  DDX_Text(dx, kTransferEdit, m_perTransfer);
  DDV_MinMaxInt(dx, m_perTransfer, 1, 100);
}

void CSpecialOptionsDlg::OnDefault() {
  m_sizeIndex = 1;
  m_buffers = 35;
  m_perRta = 1;
  m_perTransfer = 4;
  UpdateData(FALSE);  // shown only: OK stores
}

void CSpecialOptionsDlg::OnOK() {
  // A value out of range ends here, with the dialog open and the settings untouched.
  if (!UpdateData(TRUE)) return;
  m_settings.m_numWiBufs = m_buffers;
  m_settings.m_wiBufsRta = m_perRta;
  m_settings.m_wiBufsTransfer = m_perTransfer;
  m_settings.m_wiBufSamples = 1024 << m_sizeIndex;
  EndDialog(IDOK);
}
