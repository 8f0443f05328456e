// The device object of the MediaMatrix plug-in: the configuration string with
// its list of blocks (each a channel of the one configured device), the block
// types of the type file, the serial port and the command object, the model
// of the current block with its stored copy, the read cycle (every 10 s, and
// 250 ms after a write), the filters the host draws and edits, EQ program
// files, the EQ panel's actions and discovery for the configuration dialog.
#pragma once

#include <connected_device.h>
#include <panel_slot.h>
#include <serial_port.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "mm_comm.h"
#include "mm_dialog_ids.h"
#include "mm_file.h"
#include "mm_panel.h"

namespace mm {
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;

// A block of the device list: its name (at most 19 characters, no comma), type and unit ID characters.
struct DeviceEntry {
  std::string name;
  char type = '?';
  char unit = '0';
};
constexpr size_t kMaxEntryName = 19;
// Minor-device ids are bytes and 255 names the device as a whole.
constexpr size_t kMaxDevices = 254;
constexpr int kPollMs = 10000, kAfterWriteMs = 250, kDiscoveryTimeoutMs = 150;
}  // namespace mm

class CMyeq : public plugin::ConnectedDevice {
public:
  CMyeq();
  ~CMyeq() override;

  PLUGIN_FILTER_SLOTS;
  PLUGIN_LINK_SLOTS;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  STDMETHOD(SetMinorDevice)(BYTE id) override;
  STDMETHOD(OpenSystemControl)() override { return -1; }
  STDMETHOD(CloseSystemControl)() override { return -1; }
  STDMETHOD(Reserved57)() override { return -1; }

  // The configuration string "COM p,BAUD b,n" and n times ",name,type,id": true when
  // all of it was read (the type file is read first while no block type is known).
  bool ParsePort(const char* text);
  int PortNumber() const { return m_portNumber; }
  long BaudRate() const { return m_baud; }
  const std::vector<mm::DeviceEntry>& Devices() const { return m_devices; }
  std::vector<mm::DeviceEntry>& EditDevices() { return m_devices; }

  // Block types: from the type file beside the plug-in, or from path when one is given.
  void LoadBlockTypes();
  void UseTypeFile(const std::string& path) { m_typeFile = path; }
  const std::vector<mm::BlockType>& BlockTypes() const { return m_types; }
  const mm::BlockType& CurrentType() const { return m_type; }
  const mm::BlockType* FindBlockType(char typeChar) const { return mm::FindBlockType(m_types, typeChar); }
  // The type becomes current (and the model is reset) when it is known; nothing changes otherwise.
  void SelectBlockType(char typeChar);

  // The read cycle and the writes.
  bool ReadAllControls();
  bool WriteAllControls();
  void SendIdRequest() override;
  void PollDevice() { SendIdRequest(); }
  bool SendGain() { return SendOutput(mm::GainControl(m_type)); }
  bool SendDelay() { return SendOutput(mm::DelayControl(m_type)); }
  bool SendMute() { return SendOutput(mm::MuteControl(m_type)); }
  bool SendInvert() { return SendOutput(mm::InvertControl(m_type)); }
  bool SendSymmetric() { return SendOutput(mm::SymmetricControl(m_type)); }
  bool SendEqBypass() { return SendOutput(mm::EqBypassControl(m_type)); }
  bool SendDelayBypass() { return SendOutput(mm::DelayBypassControl(m_type)); }

  // The model's operations.
  void InvalidateModel();
  void ResetModel() {
    mm::ResetModel(m_model, m_type);
    m_unitModel = m_model;
  }
  int ZeroFilterLevel(int handle, bool send);
  double GetOutputGain() const { return mm::CodeToGain(m_model.gain, m_type); }
  void SetOutputGain(double db);
  void StepOutputGain(bool up);
  void SetDelayMs(double ms);
  // A switch's code toggles (0 and full scale) and goes out.
  void ToggleSwitch(uint16_t mm::ModelImage::*code);
  void ToggleFilterBypass(int handle);
  std::string GetFilterLabel(int handle) const;
  bool ValidHandle(int handle) const { return handle >= 0 && handle < m_type.filterCount; }

  // EQ program files: through the dialogs, and the same without them.
  PLUGIN_PROGRAM_FILE_SLOTS;

  // Discovery: the port taken over for the dialog with short time-outs, each
  // block asked for its control "1", then everything as it was.
  void BeginDiscovery(int port, long baud);
  bool ProbeBlock(const mm::BlockType& type, char unit);
  void EndDiscovery();

  // The EQ panel.
  void FillPanel(HWND panel) override;
  std::string PanelTitle() const override { return m_title; }
  void ToggleShowInverted(bool fromBar) { m_panels.ToggleInverted(fromBar); }
  void ConfigureFromPanel();

  const mm::ModelImage& Model() const { return m_model; }
  mm::ModelImage& EditModel() { return m_model; }
  bool PortOpen() const { return m_port.IsOpen() != FALSE; }
  int PollTimer() const { return m_pollTimer; }
  EqFilterHandle SelectedFilter() const { return m_selected; }
  EqHostCookie Cookie() const { return m_cookie; }
  mm::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  // Shows a message through the host (flags 48: exclamation and OK).
  int Say(const std::string& text, UINT flags = 48) { return ShowMessage(text, flags); }

  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;

protected:
  PLUGIN_REQUEST_HOOKS;
  // Open while the host is there.
  bool Active() const override { return m_host != nullptr; }
  void CloseLink() override;
  void CopySnapshot() override { m_stored = m_model; }
  bool DiffersFromSnapshot() const override { return m_model.Encode() != m_stored.Encode(); }
  bool OffersDevice2() const override { return false; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1,BAUD 38400,0"; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

private:
  void OpenPort();
  // The serial port on port at baud ("%d,n,8,1"); false (and logged) when it does not open.
  bool OpenSerial(int port, long baud);
  void SelectDevice(int number);
  // A control written to the block: false, and the control back to the block's value, when the block is
  // not found or does not take it.
  bool SendOutput(const mm::Control& control);
  HRESULT SetFilterCode(LONG handle, mm::FilterPart part, mm::FilterFlag flag, int code);

  std::vector<mm::BlockType> m_types{mm::NoDeviceType()};
  mm::BlockType m_type = mm::NoDeviceType();
  std::vector<mm::DeviceEntry> m_devices;
  int m_portNumber = 1;
  long m_baud = 38400;
  mm::ModelImage m_model{};
  mm::ModelImage m_stored{};
  // What the block holds: last read whole, and each control since as it took it. The windows show the
  // model again at the next tick once it went back to it, or kept an edit it did not send.
  mm::ModelImage m_unitModel{};
  bool m_showUnitModel = false;
  std::string m_title = "MediaMatrix";
  CSerialPort m_port;
  CMediaMatrixComm m_comm;
  std::vector<EqFilterHandle> m_handles;

  int m_pollTimer = 0;

  struct Saved {
    int port = 1;
    long baud = 38400;
    char unit = 0;
    bool wasOpen = false;
  } m_beforeDiscovery;

  std::string m_typeFile;
  plugin::PanelSlot<mm::CEqPanelDlg, mm::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_MM_BAR, .window = IDD_MM_EQ_WINDOW, .deviceList = IDC_MM_DEVICE_LIST,
              .deviceListRequired = false, .activeOnly = true}};
};
