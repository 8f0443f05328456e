// The device object of the Sabine GRAPHI-Q: configuration string and serial
// port, the command queue of the serial protocol with its timers, discovery
// of the units on a line, identification and device loss, the two channel
// records with the host's filter operations, the unit's memories, EQ program
// files and the snapshot that tells whether the settings changed.
#pragma once

#include <line_device.h>
#include <system_control_slot.h>
#include <panel_slot.h>
#include <recall_read_back.h>
#include <serial_port.h>
#include <window_place.h>

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "sabine_channel.h"
#include "sabine_dialog_ids.h"
#include "sabine_panel.h"
#include "sabine_system_control.h"
#include "sabine_protocol.h"

namespace sabine {

extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;

constexpr int kPorts = 4;
constexpr size_t kMaxUnitsPerPort = 64;

struct DiscoveredUnit {
  int unitId = 0;
  int channels = 1;
};

}  // namespace sabine

class CMyeq : public plugin::LineDevice {
public:
  static constexpr const char* kLineSettings = "19200,n,8,1";
  static constexpr int kResponseMs = 1000, kIdleReadMs = 10000;
  static constexpr int kLoadResponseMs = 6000, kLoadReadMs = 7000, kReadAfterApplyMs = 250;
  static constexpr int kDiscoveryMs = 5000;
  static constexpr int kGiveUpAfter = 5;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(AddFilter)(float frequency, float gain, float bandwidth) override;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  STDMETHOD(SelectFilter)(LONG handle) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // IEqCrossover.

  // The configuration string "COM %d, CHANNELS %d, ID %d", read at fixed
  // positions; false (nothing changed) when it does not match.
  bool ParsePortDescription(const char* text) override;

  // The conversation. A change of a unit run as one channel is copied to the
  // other channel and queued for it first.
  void QueueMessage(int code, int channel, const std::string& text = {});
  void SendIdRequest() override;
  void RequestState();
  // One received frame: 1 accepted or ignored by rule, 0 malformed.
  int ProcessMessage(const uint8_t* frame, size_t size) override;
  // Searches port (1 to 4) for 5 seconds; dialog shows the progress when it
  // has the progress bar 1110 and the text 1111 (may be null).
  void Discover(int port, HWND dialog);
  const std::vector<sabine::DiscoveredUnit>& UnitsOn(int port) const { return m_units[port - 1]; }

  // Model operations of the panels: one step of a value of a channel, and
  // the command carrying it queued.
  int SendFilterOf(int channel, int mode, int handle);
  int StepFilterFreq(int channel, int handle, bool up, bool allowOff);
  enum class Setting {
    kOutputLevel, kDelay, kAttack, kKnee, kLimit, kRatio, kRelease, kThreshold, kProgramEqWidth, kMaxFbxDepth,
    kFbxPersistence, kFbxSensitivity, kFbxWidth
  };
  void StepSetting(int channel, Setting setting, bool up);
  void SetOutputLevel(int value);
  // The name of a handle of the current channel: "Low Cut", "High Cut", "EQ %d (%d free)".
  std::string FilterName(int handle) const;

  // The EQ panel: the bar's and the EQ window's controls from the model, and
  // what the panel's controls do.
  void FillPanel(HWND panel) override;
  // The EQ window's title: the host's name of the current channel, else "Sabine".
  std::string PanelTitle() const override;
  // The selected handle of the EQ mode; -1 for none.
  EqFilterHandle SelectedFilter() const;
  int CurrentChannel() const { return m_minorDevice; }
  // The filter type (FBX filter), slope (edge) or slider range (graphic EQ) chosen in list 4412.
  void PanelTypeChosen(int index);
  void SetBypass(uint8_t bit, bool bypassed);
  // A typed frequency (0: off or not in use) of an edge or FBX filter, sent.
  void SetPanelFrequency(int handle, int hz);
  sabine::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  int TypeListKind() const { return m_typeListKind; }

  // Memories on the unit (0 to 66; recall not 1, store 2 to 66) and EQ program files.
  void RequestMemoryNames() override;
  int RecallMemory(int number);
  int StoreMemory(int number, const std::string& name);
  // EQ program files: true when written or recalled.
  PLUGIN_PROGRAM_FILE_SLOTS;
  // The Recall Memory and Store Memory dialogs over the owner window, with the host busy.
  PLUGIN_MEMORY_DIALOG_SLOTS;
  const char* MemoryName(int number) const { return m_memoryNames[number]; }

  // Set by the panels' "Config" buttons: the configuration dialog then offers "System Control...".
  // The panels' and System Control's "Config" buttons: the host runs the configuration.
  void RequestConfiguration();

  // What the System Control window asks of the device object.
  sabine::CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }
  void SystemControlClosed() { m_systemControl.Forget(); }
  // The pages show what replies changed (unless values are being typed).
  void RefreshSystemControl();
  // The unit's state is read back a quarter second after an apply.
  void ReadBackSoon() { m_idTimer = kReadAfterApplyMs; }
  HWND OwnerWindow() const { return m_mainWindow; }

  const sabine::SabineImage& Image() const { return m_image; }
  sabine::SabineImage& EditImage() { return m_image; }
  sabine::SabineChannel& Current() { return m_image.channel[m_minorDevice]; }
  const sabine::SabineChannel& Current() const { return m_image.channel[m_minorDevice]; }
  int EqMode() const { return m_eqMode; }
  void SetEqMode(int mode) { m_eqMode = mode; }
  int SliderRange() const { return m_sliderRange; }
  void SetSliderRange(int range) { m_sliderRange = range ? 1 : 0; }
  int ChannelCount() const { return m_channelCount; }
  int UnitId() const { return m_unitId; }
  int PortNumber() const { return m_portNumber; }
  const std::list<sabine::SabineCommand>& Queue() const { return m_queue; }
  int ResponseTimer() const { return m_responseTimer; }
  int IdTimer() const { return m_idTimer; }
  bool NoLoadTime() const { return m_noLoadTime; }
  void SetNoLoadTime(bool value) { m_noLoadTime = value; }

protected:
  PLUGIN_REQUEST_HOOKS;
  bool OffersDevice2() const override { return false; }
  DWORD MaxMessageSize() const override { return 512; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, CHANNELS 1, ID 0"; }
  BYTE LastMinorDevice() const override { return sabine::kChannels - 1; }
  void SendWaiting() override {
    if (m_responseTimer <= 0) SendNextMessage();
  }

private:
  void ResetModel() override;
  void CloseLink() override { m_port.Close(); }
  void CopySnapshot() override;
  bool DiffersFromSnapshot() const override;
  // A recalled memory counts as stored once its settings have been read back.
  plugin::RecallReadBack m_recallRead;
  bool OpenLine() override;
  void SendNextMessage();
  void WriteFrame(const std::vector<uint8_t>& frame);
  void LogFrame(const std::vector<uint8_t>& frame) const;
  void ReadSerial();
  void Timeout();
  void Complete(std::list<sabine::SabineCommand>::iterator answered);
  // The filter count of the EQ mode (31 bands or 12 FBX filters; -1 in another mode).
  int FilterCount() const;
  int ZeroFilterGain(int handle, bool send);
  void SpreadFbxFilters();
  // The recall note, unless the user asked not to see it again.
  void ShowLoadTimeNote();
  void QueueWholeState();
  // A change for the unit while it is not found (and the host is not dragging) is not sent; the model
  // keeps it, as the user's own until the unit is read again. True when not sent.
  bool RefuseChange(int code);
  // What an edit of a filter answers: -1 when it was not sent, the unit not found (the host not dragging).
  HRESULT Taken() const { return m_detected || m_local ? S_OK : -1; }
  // The unit is found lost: the changes still waiting for it go, the model is what it holds again and a
  // store it never acknowledged is refused aloud.
  void DropChanges();
  // The model is what the unit holds again (the selections kept); the windows show it at the next tick.
  void BackToUnitImage();
  // A store the unit did not take: the user is told, the memory's name taken back.
  void StoreNotTaken(int number);

  sabine::SabineImage m_image;
  // What the unit holds: the model when no change waits in the queue.
  sabine::SabineImage m_unitImage;
  bool m_showUnitImage = false;
  // A program recalled from a file goes out whether or not the unit is found.
  bool m_sendingProgram = false;
  // The program's name before a store that the unit has not acknowledged yet.
  std::optional<std::string> m_nameBeforeStore;
  int m_sliderRange = 0;
  int m_channelCount = 1;
  int m_eqMode = 0;
  int m_unitId = 0;
  int m_portNumber = 1;
  int m_responseTimer = 0;
  int m_idTimer = 0;
  std::list<sabine::SabineCommand> m_queue;
  sabine::SabineReceiver m_receiver;
  CSerialPort m_port;
  std::vector<sabine::DiscoveredUnit> m_units[sabine::kPorts];
  EqFilterHandle m_filterHandles[sabine::kBands] = {};
  EqFilterHandle m_edgeHandles[2] = {sabine::kLowCut, sabine::kHighCut};

  // Memories and files.
  char m_memoryNames[sabine::kMemories][sabine::kMemoryNameMax + 1] = {};
  sabine::SabineImage m_snapshot;
  int m_snapshotSliderRange = 0;

  // Settings.
  bool m_noLoadTime = false;
  plugin::SystemControlSlot<sabine::CSystemControlDlg> m_systemControl{*this};
  int m_typeListKind = 3;  // 0 FBX types, 1 slopes, 2 slider ranges, 3 empty
  plugin::PanelSlot<sabine::CEqPanelDlg, sabine::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_SABINE_BAR, .window = IDD_SABINE_EQ_WINDOW, .deviceList = IDC_SABINE_DEVICE_LIST,
              .deviceListRequired = true}};
};
