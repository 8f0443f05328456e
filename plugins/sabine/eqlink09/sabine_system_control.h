// The Sabine plug-in's System Control window: one tab per channel with what
// the EQ panel does not show (cut filters, FBX settings and resets, the
// graphic EQ's width, the delay, the compressor/limiter and the output
// level). An apply writes the page shown and, for a unit run as two
// channels, the other page too; for one channel the other page follows.
#pragma once

#include <CTabbedControlDlg.h>
#include <control_page_slots.h>
#include <device_control_dlg.h>
#include <afx/CString.h>

class CMyeq;

namespace sabine {

class CSabineChannelPage : public CControlPage {
public:
  CSabineChannelPage(CMyeq& device, int channel);

  PLUGIN_CONTROL_PAGE_SLOTS;

  // The page fields, as the controls show them.
  struct Fields {
    int turbo = 0, fixedLock = 0;
    CString highCut, lowCut;
    float fbxWidth = 0, maxDepth = 0, programEqWidth = 0, delay = 0;
    int persistence = 0, sensitivity = 0, attack = 0, release = 0, knee = 0;
    CString limit, ratio, threshold, gain;
    bool operator==(const Fields& other) const;
  };
  Fields m_fields;

protected:
  void OnClicked(int id) override;

private:
  Fields FromModel() const;
  // Frees the channel's FBX filters of the kind and asks the unit to do the same.
  void ResetFilters(bool dynamicOnly);

  CMyeq& m_device;
  int m_channel;
};

class CSystemControlDlg : public plugin::CDeviceControlDlg<CMyeq> {
public:
  explicit CSystemControlDlg(CMyeq& device);

protected:
  void AfterWrites() override;
  void ApplyPages() override;

private:
  CSabineChannelPage m_channelA, m_channelB;
};

}  // namespace sabine
