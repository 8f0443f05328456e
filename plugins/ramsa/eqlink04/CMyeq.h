// The device object of the RAMSA WZ-DM35: configuration string and port, the
// command queue of the block protocol with its timers and device loss, the
// program image with its reference copy, the six channels the host sees
// (inputs A and B, outputs 1 to 4), the unit's memories and EQ program files.
#pragma once

#include <line_device.h>
#include <modeless_window.h>
#include <panel_slot.h>
#include <recall_read_back.h>
#include <serial_port.h>
#include <system_control_slot.h>
#include <unanswered_store.h>
#include <unit_copy.h>
#include <window_place.h>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ramsa_channel.h"
#include "ramsa_dialog_ids.h"
#include "ramsa_image.h"
#include "ramsa_panel.h"
#include "ramsa_protocol.h"
#include "ramsa_system_control.h"

namespace ramsa {
class CSystemControlDlg;
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
}  // namespace ramsa

class CMyeq : public plugin::LineDevice, private ramsa::ImageEditor {
public:
  // The program name while no memory or file is named.
  static constexpr const char* kNoMemory = "<No Memory>";
  static constexpr int kResponseMs = 1000, kIdentifyMs = 5000, kSystemWriteGapMs = 1000, kReadBackMs = 250;
  static constexpr int kGiveUpAfter = 4;  // retries; the fifth time-out drops the command
  // Sender states of an exchange.
  enum Sender { kIdle = 0, kWaitAck = 1, kSendBlock = 2, kWaitLastAck = 3, kFinish = 4, kSendPoll = 5, kReceive = 6 };

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(IsDetected)() override { return m_online ? S_OK : -1; }
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;

  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // IEqCrossover.
  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD* type, LONG handle) override;

  // The conversation.
  void QueueCommand(char command, int index = 0, int value = 0);
  void SendNext(bool idleOnly);
  void PumpReceive();
  void Timeout();
  void SendIdRequest() override;
  int RequestImage();
  bool ParsePortDescription(const char* text) override;

  // Program state and the host.
  void ResetModel() override;
  std::string FilterName(int handle) const;
  // Resends a filter of channel; -1 when the device is not there, the host
  // drags, or the handle is not a filter of the channel.
  int SendFilterParams(int channel, int handle);
  // Sets a band's gain to 0 dB; 1 when done (and sent when asked).
  int ZeroFilterGain(int handle, bool send);
  ramsa::CRamsaChannel& Channel(int channel) { return *m_channels[channel]; }
  const ramsa::CRamsaChannel& ChannelAt(int channel) const { return *m_channels[channel]; }

  // Memories 1..16 and EQ program files.
  int RecallMemory(int number);
  int StoreMemory(int number);
  // EQ program files: 1 when written (the partial file removed and shown when not); 1 when taken
  // and written to the unit (another device's file is refused with a message); through the save and
  // open dialogs 0 when cancelled.
  PLUGIN_PROGRAM_FILE_SLOTS;
  // The Recall Memory and Store Memory dialogs over the host's window, with the host busy.
  PLUGIN_MEMORY_DIALOG_SLOTS;

  // A header byte (configuration, routing) changed at once and written to the unit.
  void SetHeaderByte(size_t offset, int value);
  // The inputs' equalizer mode (1 parametric, 0 graphic), written at once; the host's selection goes.
  void SetInputMode(int mode);
  // The host's names of a channel, run together; empty when it has none.
  std::string ChannelName(int channel) const;
  // "Config" of the panel and System Control: the host runs the configuration dialog.
  void RequestConfiguration();
  // The program is read back soon after the writes of an apply.
  void ReadBackSoon() { m_idTimer = kReadBackMs; }
  ramsa::CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }
  void SystemControlClosed() { m_systemControl.Forget(); }
  // The pages show what the model holds now (unless values are being typed).
  void RefreshSystemControl();

  // The EQ panel: the bar's and the EQ window's controls from the model, and
  // what the panel's controls do.
  void FillPanel(HWND panel) override;
  // The EQ window's title: the host's name of the current channel, else "RAMSA".
  std::string PanelTitle() const override;
  EqFilterHandle SelectedFilter() const { return m_selected; }
  // The type list's entry index chosen for the selected filter.
  void PanelTypeChosen(int index);
  void ToggleEqOn();
  void ToggleMute(int output);
  void ToggleShowInverted(bool fromBar) { m_panels.ToggleInverted(fromBar); }
  ramsa::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  // What the type list holds: nothing, edge shapes, or band types (with the crossover types of an end band).
  enum TypeListKind {
    kTypeListEmpty = 0, kTypeListHighPass = 1, kTypeListLowPass = 2, kTypeListBands = 4,
    kTypeListBandsLowPass = 8, kTypeListBandsHighPass = 16
  };
  int TypeListKind() const;

  const ramsa::RamsaImage& Image() const { return m_image; }
  ramsa::RamsaImage& EditImage() override { return m_image; }
  const std::list<ramsa::RamsaCommand>& Queue() const { return m_queue; }
  int SenderState() const { return m_sender; }
  int ResponseTimer() const { return m_responseTimer; }
  int UnitId() const { return m_unitId; }
  int PortNumber() const { return m_portNumber; }
  int Speed() const { return m_speed; }
  int CurrentChannel() const { return m_minorDevice; }

protected:
  PLUGIN_REQUEST_HOOKS;
  DWORD MaxMessageSize() const override { return 512; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, SPEED 38400, ID 1"; }
  BYTE LastMinorDevice() const override { return ramsa::kChannels - 1; }
  DWORD ModeState() const override { return m_programPending ? 0 : 4; }
  void ModeChanged() override;
  void SendWaiting() override {
    if (m_responseTimer <= 0) SendNext(true);
  }

private:
  void QueueWrite(size_t offset, int length) override { QueueCommand(ramsa::kWriteBytes, int(offset), length); }
  bool OpenLine() override;
  void CloseLink() override { m_port.Close(); }
  void CopySnapshot() override { m_reference = m_image; }
  bool DiffersFromSnapshot() const override { return !(m_image == m_reference); }
  // A recalled memory counts as stored once its settings have been read back.
  plugin::RecallReadBack m_recallRead;
  void Transmit(const std::vector<uint8_t>& bytes);
  void ArmTimers();
  void TakeByte(uint8_t byte);
  void TakeImage();
  // No write waits for the unit: the image is what it holds.
  void NoteUnitImage();
  // The unit stopped answering: the writes waiting for it go, and so does any edit it never took;
  // a store it did not take is refused aloud.
  void DropUnansweredWrites();
  // Memory number could not be stored or recalled (what): the user is told.
  void TellMemoryRefused(const char* what, int number);
  bool IsOutput() const { return m_minorDevice >= ramsa::kInputs && m_minorDevice < ramsa::kChannels; }
  // The handles from first for count, by ascending frequency (equal ones keep their order).
  void SortedByFrequency(std::vector<EqFilterHandle>* handles);
  ramsa::CRamsaChannel* Current();
  // Refills the type list when its kind changed.
  void FillTypeList(HWND type, int kind);

  ramsa::RamsaImage m_image;
  ramsa::RamsaImage m_reference;
  std::unique_ptr<ramsa::CRamsaChannel> m_channels[ramsa::kChannels];
  int m_unitId = 1;
  int m_portNumber = 0;
  int m_speed = 38400;
  CSerialPort m_port;
  std::list<ramsa::RamsaCommand> m_queue;
  int m_sender = kIdle;
  int m_nibble = 0;
  ramsa::ImageReceiver m_receiver;
  std::optional<DWORD> m_lastSystemSelection;
  bool m_online = false;
  // The unit's settings as far as known: the last whole read and the writes it answered since.
  plugin::UnitCopy<ramsa::RamsaImage> m_unitImage;
  plugin::PendingStore m_pendingStore;
  int m_responseTimer = 0;
  int m_idTimer = 0;
  std::vector<EqFilterHandle> m_filterList, m_edgeList;
  EqFilterHandle m_oneEdge = -1;
  plugin::SystemControlSlot<ramsa::CSystemControlDlg> m_systemControl{*this};
  int m_typeListKind = -1;  // none filled since the model was reset
  plugin::PanelSlot<ramsa::CEqPanelDlg, ramsa::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_RAMSA_BAR, .window = IDD_RAMSA_EQ_WINDOW, .deviceList = IDC_RAMSA_DEVICE_LIST}};
};
