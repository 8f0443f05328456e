// The "Devices" option page (361): the sound-card and MIDI ports, the bits
// per sample of input and output, three compatibility switches and the MIDI
// channel on which program changes recall system presets.
#pragma once

#include "OptionsHost.h"

#include "PageFields.h"

#include <afx/CPropertyPage.h>
#include <afx/SettledChoices.h>

class CTabDevice : public WithSettledChoices<CPropertyPage> {
public:
  enum {
    IDD = 361, kWaveIn = 1229, kWaveOut = 1232, kMidiIn = 1230, kMidiOut = 1231, kInBits = 1381, kOutBits = 1382,
    kAdvanced = 1988, kSlow = 1630, kCloseWaveIn = 1628, kOldFormat = 1631, kReceivePc = 1629, kChannel = 1632
  };
  static constexpr char kNoDevices[] = "< No Devices Available >";
  explicit CTabDevice(COptionsHost& host) : WithSettledChoices(IDD), m_host(host) {}

  int m_changed = 0;  // the devices must be opened again

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnWaveInChanged();
  void OnWaveOutChanged();
  void OnInBitsChanged();
  void OnOutBitsChanged();
  void OnReceivePc();
  void OnOldWaveFormat();
  void OnAdvanced();
  DECLARE_MESSAGE_MAP()

private:
  PageFields m_fields;  // the fields as last taken: a refused slip shows its last good value
  KaSettings& S() { return m_host.Settings(); }
  void FillBitsLists();
  void UpdateControlStates();
  void DeviceChosen(int list, char* name, size_t size, int kind);

  COptionsHost& m_host;
  int m_closeWaveIn = 0, m_oldFormat = 0, m_receivePc = 0, m_slow = 0;
  BYTE m_channel = 1;
  int m_counts[4] = {};  // wave in, wave out, MIDI in, MIDI out
};
