/*
 * Shows the host's current rate and FFT size in four list boxes and passes each new choice
 * straight back to the host. The three size lists are parallel: one row means the same size in
 * each, so they share ChooseSize. After a choice FillLists asks the host again and rebuilds
 * everything, because the time constants and resolutions depend on the rate and the host has the
 * final say on the values shown.
 */
#include "FftParamsDlg.h"

#include "analysis_sizes.h"

#include <afx/MessageMapEntries.h>
#include <tqlog.h>
#include <win32/controls.h>

namespace {
using namespace analysis_params;

// A selected value of -1 leaves the list without a selection. LB_SETCURSEL sends no LBN_SELCHANGE,
// so refilling from within a selection handler does not trigger the handlers again.
void Fill(HWND list, const std::vector<CString>& items, int selected) {
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const CString& item : items) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(item)));
  ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}
}  // namespace

BEGIN_MESSAGE_MAP(CFftParamsDlg, CDialog)
  ON_LBN_SELCHANGE(kRateList, OnRateChosen)
  ON_LBN_SELCHANGE(kFftList, OnFftChosen)
  ON_LBN_SELCHANGE(kTimeConstantList, OnTimeConstantChosen)
  ON_LBN_SELCHANGE(kResolutionList, OnResolutionChosen)
END_MESSAGE_MAP()

BOOL CFftParamsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillLists();
  return TRUE;
}

void CFftParamsDlg::FillLists() {
  IFftParamsHost::Choices choices = m_host.CurrentChoices();
  const LONG rate = choices.rate;
  const LONG current = choices.size;

  // Kept in list order, because OnRateChosen finds the rate by its row number.
  m_rates = std::move(choices.rates);
  std::vector<CString> items;
  int selected = -1;
  for (size_t i = 0; i < m_rates.size(); ++i) {
    CString text;
    text.Format("%lu", static_cast<unsigned long>(m_rates[i]));
    items.push_back(text);
    if (m_rates[i] == rate) selected = static_cast<int>(i);
  }
  Fill(::GetDlgItem(m_hWnd, kRateList), items, selected);

  m_fppoEntry = choices.fppoEntry;
  std::vector<CString> sizes, constants, resolutions;
  selected = -1;
  // The extra entry goes first in all three lists, which moves every ordinary size down by one
  // row; ChooseSize undoes that shift.
  if (m_fppoEntry) {
    sizes.emplace_back("FPPO");
    constants.emplace_back("24 PPO");
    resolutions.emplace_back("24 PPO");
    if (current == kFppo) selected = 0;
  }
  for (LONG size : FftSizes(false)) {
    // The length before the push is the row this size is about to get, with the extra first entry
    // counted in.
    if (size == current) selected = static_cast<int>(sizes.size());
    sizes.push_back(SizeKText(static_cast<unsigned long>(size)));
    constants.push_back(TimeConstantText(size, rate));
    resolutions.push_back(ResolutionText(size, rate));
  }
  Fill(::GetDlgItem(m_hWnd, kFftList), sizes, selected);
  Fill(::GetDlgItem(m_hWnd, kTimeConstantList), constants, selected);
  Fill(::GetDlgItem(m_hWnd, kResolutionList), resolutions, selected);
  ::EnableWindow(::GetDlgItem(m_hWnd, kFftList), !choices.sizeLocked);
}

void CFftParamsDlg::OnRateChosen() {
  const int n = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kRateList, LB_GETCURSEL, 0, 0));
  // LB_GETCURSEL returns LB_ERR, which is -1, when no row is selected.
  if (n < 0 || n >= static_cast<int>(m_rates.size())) return;
  _log(256, "CFftParamsDlg::OnRateChosen rate=%d\n", static_cast<int>(m_rates[static_cast<size_t>(n)]));
  m_host.ChooseRate(m_rates[static_cast<size_t>(n)]);
  FillLists();
}

void CFftParamsDlg::OnFftChosen() { ChooseSize(kFftList); }
void CFftParamsDlg::OnTimeConstantChosen() { ChooseSize(kTimeConstantList); }
void CFftParamsDlg::OnResolutionChosen() { ChooseSize(kResolutionList); }

void CFftParamsDlg::ChooseSize(int list) {
  int p = static_cast<int>(::SendDlgItemMessageA(m_hWnd, list, LB_GETCURSEL, 0, 0));
  if (p < 0) return;
  if (m_fppoEntry) --p;
  // Relies on the sizes halving from 32768 row by row, as FftSizes(false) lists them. With the
  // extra entry, row 0 becomes -1 and means kFppo, and row 3 becomes 2 and gives 8192; without it,
  // row 2 gives 8192.
  const LONG size = p < 0 ? kFppo : 32768L >> p;
  _log(256, "CFftParamsDlg::ChooseSize size=%d\n", static_cast<int>(size));
  m_host.ChooseSize(size);
  FillLists();
}
