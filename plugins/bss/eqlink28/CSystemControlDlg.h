// The System Control window: everything of one side of the processor that
// the EQ panel does not show (main delay, and per output delay, phase,
// crossover edges and slopes, polarity, limiter, gain, mute), with Mono Lo
// and the stereo link. Modeless, scrolling when smaller than its contents;
// it deletes itself when its window is gone.
#pragma once

#include <CScrollingDlg.h>
#include <shown_fields.h>
#include <afx/CString.h>

#include "system_controls.h"

class CMyeq;

namespace jbl {

class CSystemControlDlg : public CScrollingDlg {
public:
  explicit CSystemControlDlg(CMyeq& device);
  BOOL OnInitDialog() override;
  // Takes the model's values of the side shown; Apply is disabled when they differ from the fields.
  void RefreshFromModel();
  int Side() const { return m_side; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void PlaceFirstTime() override { CenterWindow(); }

private:
  void Fill();
  void ShowValues(const jbl::SideControls& values);
  jbl::SideControls Values() const;
  void OnApply();
  void OnSide(int side);
  void OnLink();
  void OnConfig();
  void OnEdgeSpin(int id, int delta);
  void EnableLockedControls();
  void EnableApply(bool enable);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  int m_side = 0;
  // The fields, bound by data exchange.
  int m_link = 0, m_monoLo = 0;
  double m_mainDelay = 0;
  double m_delay[4] = {};
  int m_phase[3] = {};
  CString m_lo[4], m_hi[4];
  int m_loSlope[4] = {}, m_hiSlope[4] = {}, m_polarity[4] = {};
  double m_limit[4] = {}, m_gain[4] = {};
  int m_mute[4] = {};
  plugin::ShownFields m_shown;  // the fields as last written from the model (or applied)
  static bool s_exchanging;  // one data exchange at a time, in every instance
};

}  // namespace jbl
