// The device object of the TC 1128: its 32-byte program image with the
// snapshot the modified flag compares against, the conversation through the
// host's MIDI ports (identification, program reads, whole-program writes,
// polling and loss), programs 1 to 99 on the unit, EQ program files and
// the EQ panel.
#pragma once

#include <connected_device.h>
#include <midi_block.h>
#include <panel_slot.h>
#include <request_cycle.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "tc_dialog_ids.h"
#include "tc_image.h"
#include "tc_panel.h"
#include "tc_wire.h"

namespace tc {
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
}  // namespace tc

class CMyeq : public plugin::ConnectedDevice {
public:
  static constexpr int kResponseMs = plugin::RequestCycle::kResponseMs, kPollMs = plugin::RequestCycle::kPollMs,
                       kAfterRecallMs = 250;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots of this device.
  STDMETHOD(RequestId)() override;
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(FlattenFilter)(LONG handle) override;
  STDMETHOD(FlattenAll)() override;
  STDMETHOD(SendFilter)(LONG handle) override;
  STDMETHOD(GetFreq)(float* frequency, LONG handle) override;
  STDMETHOD(GetGain)(float* gain, LONG handle) override;
  STDMETHOD(GetBandwidth)(float* bandwidth, LONG handle) override;
  STDMETHOD(SetGain)(LONG handle, float gain) override;
  STDMETHOD(StepGain)(LONG handle, LONG up) override;
  PLUGIN_LINK_SLOTS;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  STDMETHOD(GetMinorDevice)(BYTE* id) override;
  STDMETHOD(SetMinorDevice)(BYTE id) override { return id == kMinorDeviceWhole ? S_OK : -1; }
  STDMETHOD(Reserved57)() override { return -1; }
  STDMETHOD(OpenSystemControl)() override { return -1; }
  STDMETHOD(CloseSystemControl)() override { return -1; }

  // The conversation: 1 sent, 0 not.
  void SendIdRequest() override;
  int SendEqDump();
  int SendProgram();
  int SendRangeChange();
  int RecallProgram(int program);
  int StoreProgramOnDevice(int program);
  // "MIDI n" with n 1..99; false (nothing changed) otherwise.
  bool ParsePort(const char* text);

  // The model.
  void ResetModel() override;
  void CloseLink() override { FreeBlocks(); }
  // A program taken as stored (read, stored, or a file) is what a later read is weighed against.
  void CopySnapshot() override {
    m_snapshot = m_image;
    m_snapshotNeeded = false;
  }
  bool DiffersFromSnapshot() const override { return !(m_image == m_snapshot); }
  // A band to 0 dB; with send, written to the unit (0 when sent, else -1).
  int FlattenBand(int band, bool send);
  // The input gain (byte 30) set to the nearest step or stepped, and written to the unit.
  int SetOutputGain(float db);
  int StepOutputGain(bool up);
  float GetOutputGain() const { return tc::IndexToOutputGain(m_image[tc::kGain]); }
  // The output gain (byte 28) from the panel's text: a number, or "m..." for the lowest step;
  // anything else keeps it. The program is written in every case.
  void SetOutGainText(const std::string& text);
  void StepOutGain(bool up);
  void SetRange(int range);
  void ToggleEqIn();

  // EQ program files by path (1 done; failures are shown) and through the file dialogs (0 when cancelled).
  PLUGIN_PROGRAM_FILE_SLOTS;
  // The Recall and Store Program dialogs, modal over the host's window.
  PLUGIN_MEMORY_DIALOG_SLOTS;
  int LastProgram() const { return m_lastProgram; }
  void SetLastProgram(int program) { m_lastProgram = program; }

  // The EQ panel.
  void FillPanel(HWND panel) override;
  std::string PanelTitle() const override { return m_deviceName; }
  EqFilterHandle SelectedFilter() const { return m_selected; }
  std::string FilterLabel(int handle) const;
  void ToggleShowInverted(bool fromBar) { m_panels.ToggleInverted(fromBar); }
  void RequestConfiguration();
  tc::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  void Report(DWORD setTitle) { NotifyHost(setTitle); }

  const tc::Image& Image() const { return m_image; }
  tc::Image& EditImage() { return m_image; }
  int MidiDevice() const { return m_midiDevice; }
  bool RequestPending() const { return m_cycle.Pending(); }
  const uint8_t* Version() const { return m_version; }

protected:
  PLUGIN_REQUEST_HOOKS;
  bool OffersDevice2() const override { return false; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "MIDI 1"; }
  // "MIDI %d" copied into a buffer exactly as long as the text, without a terminator.
  bool PortTextNeedsTerminator() const override { return false; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

private:
  bool Active() const override { return m_programBlock.IsAllocated(); }
  bool AllocateBlocks();
  void FreeBlocks();
  bool Send(plugin::MidiBlock& block, const std::vector<uint8_t>& message);
  int SendRequest(uint8_t type, const char* pendingText);
  void MarkRequestSent();
  void FinishRequest();
  void PollDevice();
  void Timeout();
  void TakeProgram(const tc::Reply& reply);
  void TakeId(const tc::Reply& reply);
  static bool IsBand(LONG handle) { return handle >= 0 && handle < tc::kBands; }

  tc::Image m_image;
  tc::Image m_unitImage;  // the program as last read from the unit
  // The unit found lost: what it did not read back goes, the program is the unit's again and the
  // windows show it. Edits made while it is not detected stay until it is read again.
  void BackToUnitProgram();
  // A recall or store of program on a unit that is not detected: told (action "recalled" or
  // "stored"), and true.
  bool Unanswered(int program, const char* action);
  tc::Image m_snapshot;
  std::string m_deviceName = "TC1128";
  int m_midiDevice = 0;
  uint8_t m_version[2] = {0, 0};
  plugin::RequestCycle m_cycle;  // lost after three unanswered polls
  bool m_snapshotNeeded = true;
  int m_lastProgram = 1;
  std::vector<EqFilterHandle> m_filterList;
  plugin::MidiBlock m_requestBlock, m_commandBlock, m_programBlock, m_spareBlock;
  plugin::PanelSlot<tc::CEqPanelDlg, tc::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_TC_BAR, .window = IDD_TC_EQ_WINDOW, .deviceList = IDC_TC_DEVICE_LIST}};
};
