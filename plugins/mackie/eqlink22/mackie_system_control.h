// The DX8 plug-in's System Control window: what the EQ panel does not show,
// on two pages. Mixer: the faders of the eight inputs into Output A and
// Output B. Compressor: the two output compressors. Typed values wait for
// Apply (or a spin or a tab change); the Enable boxes apply at once.
#pragma once

#include <CTabbedControlDlg.h>
#include <control_page_slots.h>
#include <device_control_dlg.h>
#include <afx/CString.h>

#include "mackie_image.h"

class CMyeq;

namespace mackie {

class CMixerPage : public CControlPage {
public:
  explicit CMixerPage(CMyeq& device);
  PLUGIN_CONTROL_PAGE_SLOTS;

private:
  CMyeq& m_device;
  CString m_label[kInputs];
  CString m_level[kInputs][kOutputs];
};

class CCompressorPage : public CControlPage {
public:
  explicit CCompressorPage(CMyeq& device);
  PLUGIN_CONTROL_PAGE_SLOTS;

private:
  CMyeq& m_device;
  int m_enabled[kOutputs] = {};
  float m_threshold[kOutputs] = {}, m_attack[kOutputs] = {}, m_release[kOutputs] = {}, m_gain[kOutputs] = {};
  CString m_ratio[kOutputs];
};

class CSystemControlDlg : public plugin::CDeviceControlDlg<CMyeq> {
public:
  explicit CSystemControlDlg(CMyeq& device);

protected:
  void ApplyPages() override;

private:
  CMixerPage m_mixer;
  CCompressorPage m_compressor;
};

// The ratio as the Compressor page shows it ("%.1f:1").
std::string RatioText(int index);

}  // namespace mackie
