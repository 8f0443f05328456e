/*
 * Edits the device probing settings as groups of check boxes and one free rate. OnInitDialog
 * spreads the bit masks over the boxes; OnOK gathers them again, refuses an empty group and only
 * then writes to the host's settings, so a refused or cancelled dialog leaves them alone.
 */
#include "AdvancedDeviceDlg.h"

#include <win32/controls.h>
#include <win32/user.h>

#include <cstdlib>

namespace {
// Bit i of the result stands for control first + i, so a group's ids must be consecutive. Boxes 0
// and 2 checked give 1 | 4 = 5.
int ReadMask(HWND dialog, int first, int count) {
  int mask = 0;
  for (int i = 0; i < count; ++i)
    if (::IsDlgButtonChecked(dialog, first + i) == BST_CHECKED) mask |= 1 << i;
  return mask;
}
}  // namespace

BEGIN_MESSAGE_MAP(CAdvancedDeviceDlg, CDialog)
  ON_BN_CLICKED(kOther, OnOther)
END_MESSAGE_MAP()

BOOL CAdvancedDeviceDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  const KaSettings& s = m_host.Settings();
  for (int i = 0; i < kSizes; ++i) {
    CheckDlgButton(kFirstInSize + i, (s.m_inputBitSize >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kFirstOutSize + i, (s.m_outputBitSize >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  for (int i = 0; i < kRates; ++i)
    CheckDlgButton(kFirstRate + i, (s.m_sampleRatesToTest >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
  if (s.m_otherSampleRate) ::SetDlgItemInt(m_hWnd, kOtherRate, static_cast<UINT>(s.m_otherSampleRate), FALSE);
  // kOther is the last rate box (1778 + 10), so the loop above has already set it, and OnOther can
  // derive the field's read-only state from it.
  OnOther();
  return result;
}

void CAdvancedDeviceDlg::OnOther() {
  ::SendDlgItemMessageA(m_hWnd, kOtherRate, EM_SETREADONLY, IsDlgButtonChecked(kOther) != BST_CHECKED, 0);
}

void CAdvancedDeviceDlg::OnOK() {
  const int inSizes = ReadMask(m_hWnd, kFirstInSize, kSizes);
  const int outSizes = ReadMask(m_hWnd, kFirstOutSize, kSizes);
  const int rates = ReadMask(m_hWnd, kFirstRate, kRates);
  const char* refusal = !inSizes    ? "You must check at least one input sample size."
                        : !outSizes ? "You must check at least one output sample size."
                        : !rates    ? "You must check at least one sample rate."
                                    : nullptr;
  if (refusal) {
    m_host.Message(refusal, MB_OK);
    return;
  }
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, kOtherRate, text, sizeof text);
  long other = std::atol(text);
  // Zero is kept and the rest is clamped: -3 becomes 0, 5 becomes 10, 200000 becomes 192000.
  if (other < 0) other = 0;
  if (other != 0 && other < kLowestOther) other = kLowestOther;
  if (other > kHighestOther) other = kHighestOther;
  KaSettings& s = m_host.Settings();
  s.m_inputBitSize = inSizes;
  s.m_outputBitSize = outSizes;
  s.m_sampleRatesToTest = rates;
  s.m_otherSampleRate = static_cast<int>(other);
  CDialog::OnOK();
}
