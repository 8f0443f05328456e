// The device object of the RPE 228: one channel's 34-byte working program
// at a time (the two channels are minor devices), its bands and cuts as the
// host's filters and edges, the levels, mute and bypass of the panel, the
// synchronous exchanges over the plug-in's own serial port (wake-up, query,
// read, write, memories, polling), and EQ program files.
#pragma once

#include <panel_slot.h>
#include <unit_eq_device.h>

#include <string>
#include <vector>

#include "dialog_templates.h"
#include "rpe_comm.h"
#include "rpe_image.h"
#include "rpe_panel.h"

class CMyeq : public uniteq::UnitEqDevice, private RpeCommDevice {
public:
  static const plugin::DeviceIdentity kIdentity;
  enum Level { kInput = rpe::kInputLevel, kOutput = rpe::kOutputLevel };

  CMyeq();
  ~CMyeq() override;

  // IEqDevice.
  STDMETHOD(RequestId)() override;
  PLUGIN_FIXED_WIDTH_FILTER_SLOTS;
  PLUGIN_EDGE_SLOTS;
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  STDMETHOD(GetNextFilter)(LONG handle, EqFilterHandle* next) override;
  STDMETHOD(GetPrevFilter)(LONG handle, EqFilterHandle* previous) override;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  STDMETHOD(SetMinorDevice)(BYTE id) override;
  // IEqCrossover: the cuts that are on.

  // The model.
  const rpe::Image& Image() const { return m_image; }
  int Channel() const { return m_minorDevice; }
  uint8_t Address() const override { return m_address; }
  int Port() const { return m_port; }
  int HardwareRevision() const { return m_hardware; }
  int FirmwareRevision() const { return m_firmware; }
  // The panel's In and Out levels: read, set to the nearest dB or stepped, and written.
  int GetLevel(Level level) const { return rpe::SignedAt(m_image, level); }
  int SetLevel(Level level, float db);
  int StepLevel(Level level, bool up);
  // The panel's switches, each written to the unit at once.
  int ToggleBypass();
  int ToggleMute();
  // A cut on (the low cut at 20 Hz, the high cut at 20 kHz) or off.
  int SwitchCut(int handle, bool on);

  // The exchanges: 1 done, 0 failed or refused.
  void SendIdRequest() override;
  int ReadProgram();
  int WriteProgram();
  int SendMute();
  int RecallProgram(int program);
  int StoreProgram(int program);
  // A recall or store while the unit is not detected, or one it does not answer, is refused aloud.
  int RecallOnUnit(int program) override;
  int StoreOnUnit(int program) override;

  // Files carry no channel.
  UNIT_EQ_PROGRAM_SLOTS;
  rpe::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  const char* LogoName() const override { return "RANELOGO"; }
  bool HardwareDetected() const override { return m_detected; }
  int HardwareVersion() const override { return m_hardware; }

protected:
  void ReopenLink(const char* config) override;
  void ResetModel() override { MarkProgramPending(); }
  bool OffersDevice2() const override { return false; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, Addr 1"; }
  BYTE LastMinorDevice() const override { return 1; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  void StopRequests() override { m_pollTimer = 0; }
  void ReadUnitProgram() override { ReadProgram(); }
  void CloseLink() override { m_comm.ClosePort(); }
  // A program taken as stored (read, or a file) is what a later read is weighed against.
  void CopySnapshot() override {
    m_snapshot = m_image;
    m_snapshotNeeded = false;
  }
  bool DiffersFromSnapshot() const override { return m_image != m_snapshot; }

private:
  // What the serial exchange asks of the device.
  uint8_t ChannelNumber() const override { return static_cast<uint8_t>(m_minorDevice + 1); }
  bool LocalOnly() const override { return m_local != 0; }
  const rpe::Image& ImageToWrite() const override { return m_image; }
  void SetPollTimer(int ms) override { m_pollTimer = ms; }
  void ExchangeFailed() override;
  void ExchangeDone(uint8_t type, const rpe::Image* image, int hardware, int firmware) override;

  // "COM p, Addr a": p 1..9, a 1..250; any other text keeps both.
  bool ParsePort(const char* config);
  void OpenPort();
  // The default image until the unit is read again.
  void MarkProgramPending();
  void SetDetected(bool detected);

  rpe::Image m_image = rpe::DefaultImage();
  rpe::Image m_unitImage = rpe::DefaultImage();  // the channel's program as last read from the unit
  // What was sent to a unit found and did not reach it (it stopped answering, or refused it) goes: the
  // program is the unit's again and the windows show it; 0. While the unit is not detected an edit
  // stays in the program and nothing goes back.
  int Refused();
  // The dialogs' recall or store of program by exchange, refused aloud (action: "recalled", "stored")
  // when the unit is not detected or does not answer; 1 done.
  int OnUnit(int program, const char* action, int (CMyeq::*exchange)(int));
  rpe::Image m_snapshot = rpe::DefaultImage();
  bool m_snapshotNeeded = true;
  CRpeComm m_comm{this};
  int m_port = 1;
  uint8_t m_address = 1;
  int m_pollTimer = 0;
  int m_hardware = 0, m_firmware = 0;

  std::vector<EqFilterHandle> m_filterList, m_edgeList, m_oneEdge;
  plugin::PanelSlot<rpe::CEqPanelDlg, rpe::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_RPE_PANEL, .window = IDD_RPE_WINDOW, .deviceList = IDC_RPE_DEVICE, .activeOnly = false}};
};
