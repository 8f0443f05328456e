// The Symetrix plug-in's System Control window: the settings the EQ panel
// does not show, on two pages. General: input and output gains, output
// bypass, the equalizers' modes, the cut filters, the delays and the bypass
// and stereo-link ("Master") switches of each block. Compressor: the two
// two-band compressors. Typed values wait for Apply (or a tab change);
// clicks and spins apply at once; an apply writes both pages.
#pragma once

#include <CTabbedControlDlg.h>
#include <control_page_slots.h>
#include <paged_control_dlg.h>
#include <afx/CString.h>

class CMyeq;

namespace symetrix {

class CGeneralPage : public CControlPage {
public:
  static constexpr UINT kTemplate = 368;
  explicit CGeneralPage(CMyeq& device) : CControlPage(kTemplate), m_device(device) {}
  PLUGIN_CONTROL_PAGE_SLOTS;

protected:
  void OnClicked(int id) override;

private:
  CMyeq& m_device;
  float m_inputGain[2] = {}, m_outputGain[2] = {}, m_highPass[2] = {}, m_lowPass[2] = {}, m_delay[2] = {};
  int m_outputBypass[2] = {}, m_eqBypass[2] = {}, m_eqMaster[2] = {}, m_highPassMaster[2] = {},
      m_lowPassMaster[2] = {}, m_delayBypass[2] = {}, m_delayMaster[2] = {};
  CString m_highPassSlope[2], m_lowPassSlope[2];
};

class CCompressorPage : public CControlPage {
public:
  static constexpr UINT kTemplate = 366;
  explicit CCompressorPage(CMyeq& device) : CControlPage(kTemplate), m_device(device) {}
  PLUGIN_CONTROL_PAGE_SLOTS;
  // A full-range compressor has no band split and no low band.
  void UpdateEnables() override;

protected:
  void OnClicked(int id) override;

private:
  CMyeq& m_device;
  float m_split[2] = {};
  // Columns: A low band, A high band, B low band, B high band.
  float m_threshold[4] = {}, m_attack[4] = {}, m_release[4] = {}, m_gain[4] = {};
  CString m_ratio[4], m_knee[4];
  int m_bypass[2] = {}, m_master[2] = {};
};

class CSystemControlDlg : public plugin::CPagedControlDlg<CMyeq, CGeneralPage, CCompressorPage> {
public:
  static constexpr UINT kTemplate = 129;
  static constexpr int kTabs = 1048, kConfig = 1092;

  explicit CSystemControlDlg(CMyeq& device);

protected:
  void ApplyPages() override;
};

}  // namespace symetrix
