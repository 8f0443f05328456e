// The configuration of a device: how it is reached (MIDI or a serial port),
// its MIDI channel, its channel layout, the name the host lists it by, and
// the channel names with the flags that put them in the host's
// drop-down list. The caller fills the members and reads them after OK. The
// device names the template and its controls (a template without layout or
// port controls leaves those alone).
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <afx/SettledChoices.h>

#include "dialog_device.h"

#include <functional>
#include <string>
#include <vector>

class CConfigDlg : public CDialog {
public:
  CConfigDlg(plugin::DialogDevice& device, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The names of each layout in channel order (Input A, Input B, Output 1 to 6) and which are shown.
  static const char* DefaultName(int configuration, int channel);
  static bool DefaultShown(int configuration, int channel);
  // The layouts of the framework's processor: "Mono", "2 Channel 3 Way", "3 Channel 2 Way".
  static std::vector<const char*> StandardChoices();

  int m_sameTypeCount = 0;
  EqDeviceHandle m_deviceHandle = 0;
  int m_comPort = 1;       // 1 to 4
  int m_serial = 0;        // 0 MIDI, 1 serial
  int m_midiChannel = 1;   // 1 to 16
  int m_channelMidi[plugin::DialogDevice::kChannels] = {};  // 1 to 16, where the form has an edit for the channel
  CString m_deviceName;
  CString m_names[plugin::DialogDevice::kChannels];
  int m_show[plugin::DialogDevice::kChannels] = {};

  // The dialog's channel (0 to 7) of a minor-device id, -1 for an id the dialog has no row for;
  // ids 0 to 7 are the channels in order by default.
  using ChannelOfId = std::function<int(int id)>;
  // Takes the device name (id 255) and each channel's name and show flag from the host's records of
  // the device's ids firstId to lastId; the records of ids without a row are kept as they are.
  void TakeRecords(const MinorDevice* entries, WORD count, const ChannelOfId& channelOf, int firstId = 0,
                   int lastId = plugin::DialogDevice::kChannels - 1);
  // The records after OK: the device first, then each named channel (or kept record) in the order of
  // the ids taken.
  std::vector<MinorDevice> Records(const ChannelOfId& channelOf) const;
  // After OK: the new port text into the host's buffer and the records into kept, which the host
  // reads until the next configuration; S_OK, or -1 after saying so when the text does not fit.
  HRESULT HandOver(const std::string& portText, char* config, WORD length, WORD* count, MinorDevice** entries,
                   const ChannelOfId& channelOf, std::vector<MinorDevice>* kept);

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  int m_firstId = 0;
  int m_lastId = plugin::DialogDevice::kChannels - 1;
  std::vector<MinorDevice> m_unrowed;  // records of ids without a row, handed back unchanged
  // Channel names and show flags of the device's layout; a new device name when it has none of its own.
  void ApplyDefaults();
  // False, after saying why when say is set, when the device name is taken or two channel names are equal.
  bool CheckNames(bool say);
  void SyncPortControls();
  bool AcceptOk();
  void OnConfigurationChange();
  void OnNameFocusLost();
  void OnSystemControl();
  DECLARE_MESSAGE_MAP()

  plugin::DialogDevice& m_device;
  const plugin::ConfigForm& m_form;
  SettledChoices m_choices;  // the layout list asks once, for the item it settled on
};
