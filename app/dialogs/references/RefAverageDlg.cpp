/*
 * Lets the user tick only references that agree in sample rate, FFT size and channel mode. A click
 * reads the boxes into m_check, BuildSelection packs the ticked inputs into m_selection, and
 * EnableChecks then measures the inputs against the first of them, so this order matters. The
 * caller's flags change only on OK.
 */
#include "RefAverageDlg.h"

#include <afx/AfxMessageBox.h>
#include <afx/DDX.h>
#include <ref_input.h>
#include <win32/resources.h>

#include <string>

BEGIN_MESSAGE_MAP(CRefAverageDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 321, 327, OnCheck)
END_MESSAGE_MAP()

namespace {
constexpr UINT kFppoText = 62135;  // "FPPO", in the program's string table
}  // namespace

CRefAverageDlg::CRefAverageDlg(CRefInput* const inputs[4], BOOL use[4], CWnd* parent)
    : CDialog(IDD, parent), m_use(use) {
  for (int i = 0; i < 4; ++i) m_inputs[i] = inputs[i];
}

CString CRefAverageDlg::DescribeRef(CRefInput* input) {
  if (!input || !input->IsValid()) return "<No Trace>";
  RefHeader h;
  input->GetHeader(&h);
  const char* type = h.channelMode == 1 ? "2-Channel" : h.channelMode == 3 ? "Smoothed" : "Transfer";
  CString fft;
  // 0xFFFF is no real size and is shown as the string resource; if that fails to load, the field
  // stays empty.
  if (h.fftSize == 0xFFFF) {
    std::string text;
    if (W32LoadStringText(GetModuleHandle(nullptr), kFppoText, text)) fft = text.c_str();
  } else {
    fft.Format("%ld", static_cast<long>(h.fftSize));
  }
  CString text;
  // Mode 1, rate 48000, size 4096 and no comment give "2-Channel, 48000, 4096, <No Comment>".
  text.Format("%s, %ld, %s, %s", type, static_cast<long>(h.sampleRate), static_cast<const char*>(fft),
              h.comment[0] ? h.comment : "<No Comment>");
  return text;
}

BOOL CRefAverageDlg::IsCompatible(CRefInput* input) const {
  if (!input || !input->IsValid()) return FALSE;
  // With nothing selected there is no reference to match, so a valid trace is enough.
  if (m_count == 0) return TRUE;
  RefHeader first, other;
  m_selection[0]->GetHeader(&first);
  input->GetHeader(&other);
  return first.sampleRate == other.sampleRate && first.fftSize == other.fftSize &&
         first.channelMode == other.channelMode;
}

void CRefAverageDlg::BuildSelection() {
  m_count = 0;
  // Packed without gaps: checks 1, 0, 1, 0 give A and C with m_count 2.
  for (int i = 0; i < 4; ++i)
    if (m_check[i]) m_selection[m_count++] = m_inputs[i];
}

void CRefAverageDlg::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 4; ++i) {
    // Box and text ids alternate: 321 and 322 for A, up to 327 and 328 for D.
    DDX_Check(dx, kFirstCheck + 2 * i, m_check[i]);
    DDX_Text(dx, kFirstCheck + 2 * i + 1, m_description[i]);
  }
}

void CRefAverageDlg::EnableChecks() {
  for (int i = 0; i < 4; ++i)
    if (CWnd* box = GetDlgItem(kFirstCheck + 2 * i)) box->EnableWindow(IsCompatible(m_inputs[i]));
}

BOOL CRefAverageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  for (int i = 0; i < 4; ++i) m_description[i] = DescribeRef(m_inputs[i]);
  for (int i = 0; i < 4; ++i) m_check[i] = m_use[i] ? 1 : 0;
  BuildSelection();
  bool usable = m_count >= 2;
  // The first selection is tested first, so a null or invalid one ends the loop before its header
  // serves as the measure for others.
  for (int i = 0; i < m_count && usable; ++i) usable = IsCompatible(m_selection[i]) != 0;
  if (!usable) {
    // The caller's flags are taken over whole or not at all: one mismatch clears all four.
    for (int& check : m_check) check = 0;
    m_count = 0;
  }
  EnableChecks();
  // The base call exchanged the members before they were filled, so they are sent again.
  UpdateData(FALSE);
  return TRUE;
}

void CRefAverageDlg::OnCheck(UINT) {
  UpdateData(TRUE);
  BuildSelection();
  EnableChecks();
}

void CRefAverageDlg::OnOK() {
  UpdateData(TRUE);
  BuildSelection();
  if (m_count < 2) {
    AfxMessageBox("You must select at least two reference traces for averaging.", MB_OK, 0);
    return;
  }
  for (int i = 0; i < 4; ++i) m_use[i] = m_check[i];
  EndDialog(IDOK);
}
