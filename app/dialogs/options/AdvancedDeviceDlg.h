// "Advanced Device Properties" (473): which sample rates and sample sizes are
// probed on the installed devices, and the other rate.
#pragma once

#include "OptionsHost.h"

#include <afx/CDialog.h>
#include <afx/CString.h>

class CAdvancedDeviceDlg : public CDialog {
public:
  enum { IDD = 473, kFirstInSize = 1789, kFirstOutSize = 1794, kFirstRate = 1778, kOther = 1788, kOtherRate = 1799 };
  static constexpr int kSizes = 5, kRates = 11, kLowestOther = 10, kHighestOther = 192000;
  CAdvancedDeviceDlg(COptionsHost& host, CWnd* parent) : CDialog(IDD, parent), m_host(host) {}

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnOther();
  DECLARE_MESSAGE_MAP()

private:
  COptionsHost& m_host;
};
