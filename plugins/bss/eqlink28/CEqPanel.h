// The EQ panel of the 280 processor: the selected filter or crossover edge
// of the current output (frequency, bandwidth, gain, type, slope), the
// output's mutes, the stereo link and the buttons to the memories, the
// configuration and System Control. One handler object serves a window that
// holds the panel's controls: the host's dialog bar (commands routed
// through IEqDevice::OnCmdMsg) or the free-floating EQ window.
#pragma once

#include <CScrollingDlg.h>
#include <panel_commands.h>

#include <string>

class CMyeq;

namespace jbl {

// What the edit fields read: numbers rounded to three decimals (an empty
// text is 0); the gain keeps current for an empty or unknown text and gives
// the lowest gain for a text beginning with n.
float ReadPanelNumber(const char* text);
float ReadPanelGain(const char* text, float current);

class CEqPanelDlg : public plugin::PanelCommands {
public:
  // The bar's and the EQ window's handlers behave alike.
  CEqPanelDlg(CMyeq& device, bool bar);

private:
  void OnSpin(NMHDR* header, LRESULT* result);
  void Changed();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

// The EQ panel in a window of its own, shown while the device is current in
// the host's external-device mode; it scrolls when smaller than its
// contents. Escape and the close box leave the mode.
class CEqWindowDlg : public CScrollingDlg {
public:
  static constexpr UINT kExternalDeviceModeCommand = 32906;
  explicit CEqWindowDlg(CMyeq& device);

  CEqPanelDlg& Commands() { return m_commands; }
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
  void OnOK() override;
  void OnCancel() override;
  void PlaceFirstTime() override;
  IEqHost2* PopupHost() const override;

private:
  CMyeq& m_device;
  CEqPanelDlg m_commands;
};

}  // namespace jbl
