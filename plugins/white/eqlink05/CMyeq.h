// The device object of the White equalizer: configuration string and port,
// the single-message queue of the binary protocol with its response and
// identify timers and device loss, unit discovery, the model of channels,
// outputs and DSP objects with the host's filter slots, the unit's memories
// and EQ program files.
#pragma once

#include <connected_device.h>
#include <modeless_window.h>
#include <panel_slot.h>
#include <recall_read_back.h>
#include <serial_port.h>
#include <system_control_slot.h>
#include <unanswered_store.h>
#include <unit_copy.h>
#include <window_place.h>

#include <array>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "white_dialog_ids.h"
#include "white_model.h"
#include "white_panel.h"
#include "white_protocol.h"
#include "white_system_control.h"

namespace white {
class CSystemControlDlg;
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
constexpr int kPorts = 4;
constexpr int kMaxUnitsPerPort = 250;
}  // namespace white

class CMyeq : public plugin::ConnectedDevice {
public:
  static constexpr int kResponseMs = 1000, kIdentifyMs = 10000, kDiscoveryMs = 5000;
  static constexpr int kGiveUpAfter = 4;  // retries; the fifth time-out drops the message
  // The program name while no memory or file is named.
  static constexpr const char* kNoMemory = "<No Memory>";

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  STDMETHOD(RequestId)() override;
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(AddFilter)(float frequency, float gain, float bandwidth) override;
  STDMETHOD(IsProgramPending)() override { return m_programPending ? S_OK : -1; }
  PLUGIN_LINK_SLOTS;
  STDMETHOD(SelectFilter)(LONG handle) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  STDMETHOD(GetMinorDevice)(BYTE* id) override;
  STDMETHOD(SetMinorDevice)(BYTE id) override;


  // IEqCrossover.

  // The conversation.
  void QueueMessage(uint16_t command, uint16_t access, int index = 0, int subIndex = 0, const std::string& text = {});
  void SendNextMessage();
  void ReadSerial();
  int ProcessMessage(const uint8_t* frame, size_t length) override;
  void Timeout();
  void SendIdRequest() override;
  void RequestAllParameters();
  void RequestMemoryNames() override;
  // Whether a full read is still queued.
  bool FullReadWaiting() const;
  void ReopenPort();
  void ResetDevice();
  bool ParsePortDescription(const char* text);
  // Listens for units on port for five seconds; progress shown in dialog (1094, 1095) when given.
  void Discover(int port, HWND dialog);
  const std::vector<white::DiscoveredUnit>& UnitsOn(int port) const;

  // The model.
  int GetDspUsage(double extra) const { return white::DspUsage(m_model, extra); }
  // The usage with extra, saying "Insufficient DSP Capacity." when above 100; whether it fits.
  bool CapacityAllows(double extra);
  int SendObject(int channel, int handle, bool recreate);
  int ZeroFilterGain(int handle, bool send);
  int StepFilterFreq(int channel, int handle, bool up);
  int StepFilterGain(int channel, int handle, bool up);
  int StepFilterBandwidth(int channel, int handle, bool up);
  void SetChannelGain(double db);
  void StepChannelGain(int channel, bool up);
  void StepChannelDelay(int channel, bool up);
  void StepLimiterThreshold(int channel, bool up);
  // Graphic bands on the current channel on the ISO centres of spacing from low to high Hz; how many were added.
  int AddGraphicEqs(int lowHz, int highHz, int spacing, double widthOct);
  std::string GetFilterName(int handle) const;

  // Memories 1..15 and EQ program files.
  int RecallMemory(int number);
  int StoreMemory(int number, const std::string& name);
  // EQ program files: 1 when written (a failed write is removed and shown); 1 when taken and sent
  // to the unit (another device's or a damaged file is refused with a message); through the save
  // and open dialogs 0 when cancelled.
  PLUGIN_PROGRAM_FILE_SLOTS;
  // The Recall Memory and Store Memory dialogs over the host's window, with the host busy.
  void ShowRecallMemoryDlg();
  void ShowStoreMemoryDlg();

  const white::WhiteModel& Model() const { return m_model; }
  white::WhiteModel& EditModel() { return m_model; }
  const std::list<white::WhiteMessage>& Queue() const { return m_queue; }
  int ResponseTimer() const { return m_responseTimer; }
  int IdentifyTimer() const { return m_identifyTimer; }
  void SetIdentifyTimer(int ms) { m_identifyTimer = ms; }
  int UnitId() const { return m_unitId; }
  int PortNumber() const { return m_portNumber; }
  int ChannelCount() const { return m_model.channelCount; }
  int CurrentChannel() const { return m_currentChannel; }
  bool RereadPending() const { return m_rereadPending; }
  void SetNoLoadTimeNote(bool declined) { m_noLoadTimeNote = declined; }
  void NotifyHostChanged() { NotifyHostIfEnabled(0); }

  // The EQ panel: the host's bar and the EQ window filled from the model, and the panel's actions.
  void FillPanel(HWND panel) override;
  std::string PanelTitle() const override;
  int SelectedHandle() const;
  void SetMasterGain(double db);
  // A type (list filters) or shape (edges) chosen in the panel's type list.
  void PanelTypeChosen(int index);
  void ToggleSelectedOut();
  void DeleteSelected();
  // "New Graphic EQ's": the dialog, then the bands on the current channel.
  void NewGraphicEqs();
  void ToggleShowInverted(bool fromBar);
  void ToggleOutputMute(int output);
  void ToggleMasterMute();
  // "Config": the host runs the configuration dialog, then the unit is read again.
  void RequestConfiguration();
  white::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }

  // The System Control window and what its pages ask of the device.
  white::CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }
  void SystemControlClosed() { m_systemControl.Forget(); }
  // The pages show what the model holds now (unless values are being typed).
  void RefreshSystemControl();
  EqHostCookie HostCookie() const { return m_cookie; }
  // The host's name of a channel; empty when it has none.
  std::string ChannelName(int channel) const { return HostMinorDeviceName(channel); }
  // New delays in ms of the eight channels: those that shrink are sent first, and growth beyond
  // the unit's budget is taken off each growing delay.
  void ApplyDelays(const double* delayMs);
  // One crossover edge of output as the Crossover page shows it: shape index 0 none, 1..13 a shape.
  // frequency: nothing leaves an edge's frequency as it is.
  void ApplyCrossoverEdge(int output, bool high, int shape, std::optional<int> frequency);

protected:
  PLUGIN_REQUEST_HOOKS;
  DWORD MaxMessageSize() const override { return 512; }
  bool OffersDevice2() const override { return false; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, CHANNELS 6, ID 0"; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

private:
  void Transmit(const std::vector<uint8_t>& frame);
  void CompleteInFlight();
  // The unit stopped answering: the writes waiting for it go, and so does any edit it never answered;
  // a store it did not answer is refused aloud.
  void DropUnansweredWrites();
  // Memory number could not be stored or recalled (what): the user is told.
  void TellMemoryRefused(const char* what, int number);
  // A unit read whole after it did not answer: a program name none of its memories holds is let go.
  void NameOnlyWhatTheUnitHolds();
  // The object of a handle on channel, or nullptr.
  white::DspObject* ObjectOf(int channel, int handle);
  int KindOf(int channel, int handle) const;
  void QueueObjectWrite(int object, int param);
  void QueueNewObject(int object, const int* paramOrder);
  // Sets an order (Low/High Pass) and re-creates the object when the capacity allows; restores otherwise.
  int ChangeOrder(int channel, int handle, uint32_t order);
  void ShowLoadTimeNote();
  void CloseLink() override { m_port.Close(); }
  void CopySnapshot() override { m_snapshot = m_model.image; }
  bool DiffersFromSnapshot() const override { return !m_model.image.SameSettings(m_snapshot); }

  white::WhiteModel m_model;
  white::WhiteImage m_snapshot;
  int m_currentChannel = 0;
  int m_portNumber = 0;
  int m_unitId = 0;
  CSerialPort m_port;
  std::list<white::WhiteMessage> m_queue;
  white::ReplyFramer m_framer;
  white::DiscoveryFramer m_discoveryFramer;
  std::array<std::vector<white::DiscoveredUnit>, white::kPorts> m_discoveredUnits;
  bool m_discovering = false;
  bool m_inTick = false;
  int m_responseTimer = 0;
  int m_identifyTimer = 0;
  bool m_rereadPending = false;
  // A message went unanswered: the unit's next answer starts a whole read (it may have been started
  // afresh). Until the settings are in the program counts as pending; once the names are in, the
  // program named is kept only when it is one of the unit's memories.
  bool m_readOnAnswer = false;
  bool m_readingAfterLoss = false;
  bool m_namesAfterLoss = false;
  // The unit's settings as far as known: the last whole read and the writes it answered since.
  plugin::UnitCopy<white::WhiteImage> m_unitImage;
  plugin::PendingStore m_pendingStore;
  // A recalled memory counts as stored once the unit's settings read after the recall's answer have
  // come back: the channels are weighed against the memory's, not against those before the recall.
  plugin::RecallReadBack m_recallRead;
  bool m_tooManyFiltersWarned = false;
  bool m_noLoadTimeNote = false;
  std::vector<EqFilterHandle> m_sortedHandles;
  std::vector<EqFilterHandle> m_edgeHandles;
  int m_loadedTypeList = 0;
  plugin::SystemControlSlot<white::CSystemControlDlg> m_systemControl{*this};
  plugin::PanelSlot<white::CEqPanelDlg, white::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_WHITE_BAR, .window = IDD_WHITE_EQ_WINDOW, .deviceList = IDC_WHITE_DEVICE_LIST,
              .deviceListRequired = true}};
};
