// The device object of the two-channel graphic equalizer: the unit's
// 102-byte settings image with its snapshot, one channel shown at a time
// (the other linked to it or not), the conversation through the host's MIDI
// ports (select and full dump, polling and loss, parameter writes, memories)
// and EQ program files.
#pragma once

#include <device_link.h>
#include <midi_block.h>
#include <unit_eq_device.h>
#include <panel_slot.h>

#include <string>
#include <vector>

#include "dialog_templates.h"
#include "kt_image.h"
#include "kt_panel.h"

class CMyeq : public uniteq::UnitEqDevice {
public:
  static constexpr int kSendBuffers = 10;
  static const plugin::DeviceIdentity kIdentity;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice.
  STDMETHOD(RequestId)() override;
  PLUGIN_FIXED_WIDTH_FILTER_SLOTS;
  STDMETHOD(GetLinkedFilters)(EqFilterHandle** handles, DWORD* count) override;
  PLUGIN_EDGE_SLOTS;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  STDMETHOD(SetMinorDevice)(BYTE id) override;

  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD* type, LONG handle) override;

  // The model.
  const kt::Image& Image() const { return m_image; }
  int Current() const { return m_minorDevice; }
  int Address() const { return m_address; }
  bool Linked() const { return kt::Linked(m_image); }
  // Bits of the status byte of the current channel (the other's follow while linked) and the link.
  void SetQ360(bool on);
  void ToggleMoreEq();
  void ToggleLink();
  void ToggleBypass();
  void SetOutputGain(float db);
  void StepOutputGain(bool up);

  // The conversation: 1 sent, 0 refused or not possible.
  void SendIdRequest() override;
  int SendFaders(bool both);
  int SendHipass(bool both);
  int SendLopass(bool both);
  int SendNotch(int which, bool both);
  int SendGain(bool both);
  int SendStatus(bool both);
  int SendAll();
  int SendBypass();
  int RecallUnitMemory(int memory);
  int StoreUnitMemory(int memory);
  // A recall or store the unit cannot take (it is not detected) is refused aloud.
  int RecallOnUnit(int memory) override;
  int StoreOnUnit(int memory) override;

  // The open dialog previews a file with its kind (one channel or both).
  UNIT_EQ_PROGRAM_SLOTS;
  kt::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }

  const char* LogoName() const override { return "KTLOGO"; }
  const plugin::ConfigForm& ConfigurationForm() const override;
  const char* DefaultChannelName(int channel) const override;
  std::string DeviceNamePrefix() const override { return "kt"; }
  bool PassesTakenNamesQuietly() const override { return true; }
  bool HardwareDetected() const override { return m_detected; }
  int HardwareVersion() const override { return 0; }

protected:
  void ReopenLink(const char* config) override;
  void ResetModel() override { MarkProgramPending(); }
  void StopRequests() override;
  void ReadUnitProgram() override { SendIdRequest(); }
  void CloseLink() override;
  void CopySnapshot() override;
  bool DiffersFromSnapshot() const override;
  DWORD ModeState() const override { return m_programPending ? 0 : 4; }
  void ModeChanged() override;
  std::string PortDescription() const override { return "Addr " + std::to_string(m_address); }
  std::string DefaultPortDescription() const override { return "Addr 1"; }
  BYTE LastMinorDevice() const override { return 1; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

private:
  bool ParsePort(const char* config);
  bool Writable() const { return m_detected && !m_local; }
  bool Send(const std::vector<uint8_t>& message);
  int SendParameter(int parameter, int value);
  int SendCopyInhibit();
  int Renumber();
  int SelectSlave();
  // Sends the handle's filter (the other channel's too while linked); -1 when nothing could go.
  HRESULT SendHandle(int handle);
  void MarkProgramPending();
  void TakeMessage(const uint8_t* message, size_t size) override;
  // Lost: what was sent since its last dump goes, the image is that dump again and the windows show it.
  void UnitLost() override;
  // The dialogs' recall or store of memory through send, refused aloud (action: "recalled", "stored")
  // when the unit cannot take it; 1 sent.
  int OnUnit(int memory, const char* action, int (CMyeq::*send)(int));
  void TakeDump(const uint8_t* message, size_t size);
  // While linked, the other channel's byte moves by the same number of dB (value of index), re-indexed.
  void FollowGain(int byte, int oldIndex, float (*valueOf)(int), int (*toIndex)(float));

  kt::Image m_image;
  kt::Image m_unitImage;  // as the unit's last dump left it
  uint8_t m_snapshot[kt::kSettingsSize] = {};
  bool m_snapshotNeeded = true;
  plugin::DeviceLink m_link;
  plugin::MidiBlock m_blocks[kSendBuffers];
  int m_nextBlock = 0;
  uint8_t m_address = 1;

  std::vector<EqFilterHandle> m_filterList, m_linkedList, m_edgeList, m_oneEdge;
  plugin::PanelSlot<kt::CEqPanelDlg, kt::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_KT_PANEL, .window = IDD_KT_WINDOW, .deviceList = IDC_KT_DEVICE, .activeOnly = false}};
};
