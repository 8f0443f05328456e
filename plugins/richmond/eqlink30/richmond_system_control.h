// The matrix's System Control window: level, mute, solo, delay and delay
// enable of all 32 channels on four tabs of eight. A level follows its
// trackbar at once, a click takes effect at once, a typed delay waits for
// Apply; an apply writes what differs from the model, outputs first.
#pragma once

#include <CTabbedControlDlg.h>
#include <device_control_dlg.h>
#include <afx/CString.h>

#include "richmond_model.h"

class CMyeq;

namespace richmond {

// What the window shows of one channel.
struct ChannelControls {
  int mute = 0;
  int level = 0;
  int delayMs = 0;
  int solo = 0;
  int delayEnabled = 0;
  bool operator==(const ChannelControls&) const = default;
};

class CRichmondChannelPage : public CControlPage {
public:
  static constexpr UINT kTemplate = 363;
  static constexpr int kRows = 8;

  CRichmondChannelPage(CMyeq& device, int first);
  BOOL OnInitDialog() override;
  void LoadFromModel() override;
  void RefreshFromModel() override;
  // Every channel of the page that differs from the model: written and sent.
  void ApplyToModel() override;
  bool Step(int, bool) override { return false; }
  int First() const { return m_first; }

  ChannelControls m_rows[kRows];
  CString m_labels[kRows];

protected:
  void DoDataExchange(CDataExchange* dx) override;
  // A trackbar moved: that channel's level at once.
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

private:
  ChannelControls Shown(int row) const;
  CString Label(int row) const;

  CMyeq& m_device;
  int m_first;  // channel (minor device) of the first row
};

class CSystemControlDlg : public plugin::CDeviceControlDlg<CMyeq> {
public:
  static constexpr UINT kTemplate = 129;

  explicit CSystemControlDlg(CMyeq& device);

protected:
  // An apply writes every page, outputs before inputs, and reads the unit again soon.
  void ApplyPages() override;

private:
  CRichmondChannelPage m_pages[4];
};

}  // namespace richmond
