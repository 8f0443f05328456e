// The FDS-366's System Control window: the device-wide settings (the
// configuration and its pairs, stereo link, input sum type) above a tab
// control with the Inputs, Outputs, Limiter and XOver pages. An apply takes
// the fields of every page (nothing is sent when one is refused) and writes
// the pages in that order, then the link and the sum type; the host hears of
// it once. The tab shown is kept with the device's settings.
#pragma once

#include <CTabbedControlDlg.h>
#include <afx/CString.h>

#include "fds366_pages.h"

namespace fds366 {

class CSystemControlDlg : public CTabbedControlDlg {
public:
  static constexpr UINT kTemplate = IDD_FDS366_SYSTEM_CONTROL;
  static constexpr int kConfiguration = 1086, kPairs = 1087, kLink = 1421, kSumType = 1397, kTabs = 1110,
                       kConfig = 1092;
  enum { kInputsPage, kOutputsPage, kLimiterPage, kXoverPage };

  explicit CSystemControlDlg(CMyeq& device);

  BOOL OnInitDialog() override;
  void RefreshFromModel() override;
  CFdsPage* FdsPage(int index) const { return static_cast<CFdsPage*>(Page(index)); }

  struct Values {
    CString caption, configuration, pairs;
    int link = 0, sumType = 0;
    bool operator==(const Values&) const = default;
  };

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyPages() override;
  void ShowModel() override;
  void BeginWrites() override;
  void EndWrites() override;
  int FirstPage() const override;
  void UpdatePageEnables() override;
  void PlaceFirstTime() override { CenterWindow(); }
  IEqHost2* PopupHost() const override;
  void Closed() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  IEqHost* ActivationHost() const override;

private:
  Values FromModel() const;
  void OnStereoLink();

  CMyeq& m_device;
  Values m_values;
  CFdsInputsPage m_inputs;
  CFdsOutputsPage m_outputs;
  CFdsLimiterPage m_limiter;
  CFdsXoverPage m_xover;
};

}  // namespace fds366
