// The device object of the four-channel equalizer: the current EQ channel's
// record with its reference copy, the conversation with the unit through the
// host's MIDI ports or the plug-in's own serial port (dump requests that
// learn the unit's model, writes, controller messages, program changes,
// polling and loss), program files, and the shelves' own response curves.
#pragma once

#include <device_object.h>
#include <midi_block.h>
#include <midi_comm.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "ashly_wire.h"
#include "channel_record.h"

namespace ashly {
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
}  // namespace ashly

class CMyeq : public plugin::DeviceObject {
public:
  static constexpr int kChannels = 4;
  static constexpr int kResponseMs = 1000;
  static constexpr int kPollMs = 3000;
  static constexpr int kLostPolls = 3;
  static constexpr int kSendGapMs = 50;
  static constexpr int kSerialReplyMs = 1000;
  static constexpr int kMessageMs = 250;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice.
  STDMETHOD(RequestId)() override;
  STDMETHOD(CancelRequests)() override;
  STDMETHOD(Close)() override;
  STDMETHOD(IsActive)() override { return Active() ? S_OK : -1; }
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetEdges)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(FlattenFilter)(LONG handle) override;
  STDMETHOD(FlattenAll)() override;
  STDMETHOD(SendFilter)(LONG handle) override;
  STDMETHOD(GetFreq)(float* frequency, LONG handle) override;
  STDMETHOD(GetGain)(float* gain, LONG handle) override;
  STDMETHOD(GetBandwidth)(float* bandwidth, LONG handle) override;
  STDMETHOD(SetFreq)(LONG handle, float frequency) override;
  STDMETHOD(SetGain)(LONG handle, float gain) override;
  STDMETHOD(SetBandwidth)(LONG handle, float bandwidth) override;
  STDMETHOD(StepFreq)(LONG handle, LONG up) override;
  STDMETHOD(StepGain)(LONG handle, LONG up) override;
  STDMETHOD(StepBandwidth)(LONG handle, LONG up) override;
  STDMETHOD(IsProgramPending)() override;
  STDMETHOD(IsDetected)() override { return m_detected ? S_OK : -1; }
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  STDMETHOD(RequestProgram)() override;
  STDMETHOD(Connect)(const char* config) override;

  // IEqCrossover.
  STDMETHOD(GetUpperEdge)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetLowerEdge)(EqFilterHandle** handles, DWORD* count) override;

  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD* type, LONG handle) override;
  STDMETHOD(ComputeResponse)(double f0, double gain, double bandwidth, DWORD type, LONG count, const double* hz,
                             double** result) override;

  // The model of the current EQ channel.
  const ashly::Channel& Channel() const { return m_channel; }
  ashly::Channel& EditChannel() { return m_channel; }
  int Model() const { return m_channel.model; }
  uint8_t MidiChannel() const { return m_midi[m_minorDevice & 3]; }
  int StepFreqIndex(int handle, bool up, bool edgeOffAllowed);
  void UpdateModifiedFlag(bool force);
  void TakeReference();
  void ReportStatus(DWORD flag) { NotifyHost(flag); }

  // The conversation: 1 sent or queued (0 nothing sent).
  int SendCC(uint8_t controller, uint8_t value);
  int SendSetting(uint8_t ashly::Controllers::*controller, int recordOffset);
  int SendSwitch(uint8_t ashly::Controllers::*controller, uint8_t bit, bool inverted = false);
  int SendMute();
  int SendWholeEq();
  int SendStoreMessage(int program);
  int SendProgramChange(int program);
  int RecallProgram(int program);
  int StoreProgram(int program);
  int GetEqDump();
  int SendIdRequest();
  // Takes a system-exclusive message from the unit; true when it was the unit's.
  bool ProcessMessage(const uint8_t* bytes, size_t size);

  // EQ program files: 1 taken, 0 refused (a refusal of the other model's file is shown).
  int StoreToFile(const std::string& path, const std::string& comment);
  int RecallFromFile(const std::string& path);

  bool Serial() const { return m_serialMode; }
  int ComPort() const { return m_comPort; }
  bool ResponsePending() const { return m_responsePending; }
  const std::string& LastFolder() const { return m_lastFolder; }
  plugin::WindowPlace& MainPlace() { return m_mainPlace; }
  plugin::WindowPlace& ControlPlace() { return m_controlPlace; }
  bool NoDelayWarning() const { return m_noDelayWarning; }

protected:
  DWORD MaxMessageSize() const override { return 256; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "MIDI 1,2,3,4"; }
  std::string ProgramName(bool* changed) const override;
  BYTE LastMinorDevice() const override { return kChannels - 1; }
  void MinorDeviceChanged() override;
  DWORD ModeState() const override { return m_programPending ? 0 : 4; }
  void ModeChanged() override;
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  void LoadValues(CConfig& config, const char* key) override;
  void SaveValues(CConfig& config, const char* key) override;
  std::string PanelTitle() const override { return m_title; }

private:
  bool Active() const { return m_dumpBlock.IsAllocated(); }
  ashly::Element ElementOf(LONG handle) const { return ashly::ElementOf(m_channel.model, HandleOf(handle)); }
  bool ParsePort(const char* config);
  void OpenPort();
  void ResetModel();
  // Copies message into block and sends it: queued without reply and drained (serial), or to the host.
  bool SendLong(plugin::MidiBlock& block, const std::vector<uint8_t>& message);
  void StartRequest();
  void FinishRequest();
  void Timeout();
  void Poll();
  void PumpSerial();
  void sendQSync();
  int SetEdgeIndex(int handle, float hz);

  ashly::Channel m_channel;
  std::vector<uint8_t> m_reference;
  std::string m_programName = "<No Program>";
  std::string m_title = "eqlink27";
  uint8_t m_midi[kChannels] = {0, 1, 2, 3};
  bool m_serialMode = false;
  int m_comPort = 1;
  CMIDIComm m_port;
  BYTE m_readBuffer[CMIDIComm::kMaxMessage] = {};
  DWORD m_readLength = 0;
  DWORD m_readStart = 0;
  plugin::MidiBlock m_dumpBlock, m_graphicBlock, m_parametricBlock, m_storeBlock, m_filterBlock;

  int m_modelCount = 0;  // while the model is unknown: 3, 4, 5, ... alternate the model asked for
  bool m_takeReference = false;
  bool m_programPending = true;
  bool m_detected = false;
  bool m_responsePending = false;
  bool m_pollCounted = false;
  int m_responseTimer = 0;
  int m_pollTimer = 0;
  int m_lostPolls = 0;
  DWORD m_lastSend = 0;

  std::vector<EqFilterHandle> m_filterList, m_edgeList, m_oneEdge;
  std::string m_lastFolder;
  plugin::WindowPlace m_mainPlace, m_controlPlace;
  bool m_noDelayWarning = false;
};
