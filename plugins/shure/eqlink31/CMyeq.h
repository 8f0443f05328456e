// The device object of the DFR11EQ: configuration string and serial port,
// the request cycle (one request on the wire at a time, its reply awaited,
// the unit polled by its identity and reported lost after three silent
// polls), the model with its stored copy, the filter handles the host draws
// and edits, EQ program files, and the EQ panel's actions.
#pragma once

#include <connected_device.h>
#include <midi_comm.h>
#include <panel_slot.h>
#include <request_cycle.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "dfr_dialog_ids.h"
#include "dfr_model.h"
#include "dfr_panel.h"
#include "dfr_wire.h"

namespace dfr {
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
}  // namespace dfr

class CMyeq : public plugin::ConnectedDevice {
public:
  static constexpr int kResponseMs = plugin::RequestCycle::kResponseMs, kPollMs = plugin::RequestCycle::kPollMs,
                       kGapMs = 50;
  // A request the unit keeps refusing (a reply of code 0) goes out this often at most.
  static constexpr int kMaxRefusals = 3;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(GetNextFilter)(LONG handle, EqFilterHandle* next) override;
  STDMETHOD(GetPrevFilter)(LONG handle, EqFilterHandle* previous) override;
  PLUGIN_LINK_SLOTS;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  STDMETHOD(SetMinorDevice)(BYTE id) override { return id == kMinorDeviceWhole ? S_OK : -1; }
  STDMETHOD(OpenSystemControl)() override { return -1; }
  STDMETHOD(CloseSystemControl)() override { return -1; }
  STDMETHOD(Reserved57)() override { return -1; }

  // The configuration string "COM p, ID u": false (nothing changed) when it does not parse.
  bool ParsePort(const char* text);
  int PortNumber() const { return m_portNumber; }
  int UnitId() const { return m_unitId; }

  // The request cycle.
  void SendIdRequest() override;
  bool SendVersionRequest();
  void RequestProgramRead();
  void RequestFilters();
  void RequestOutput();
  void RequestThreshold();
  void RequestTimes();
  void RequestMode();
  void RequestScene();
  void RequestAllParameters();
  bool SendNextRequest();
  void FinishRequest();
  void PollDevice();
  void Timeout();
  // Sends what is queued, waiting for each reply, before returning (at most 1000 ms per reply).
  void sendQSync();
  void ReadSerial();
  void ProcessSerial(const uint8_t* message, size_t length);

  // Writes (-1 when refused).
  int SendGraphicFilter(int handle);
  int SendParametricFilter(int handle);
  int SendOutput();
  int SendThreshold();
  int SendTimes();
  int SendMode();
  int SendScene();
  bool SendAllFilters();

  // The model's operations with their sending.
  void ResetModel() override;
  void ResetFilters() { m_model.ResetFilters(); }
  // 0 dB (a parametric roll-off becomes a shelf); sent when send: SendFilter's result, else 1.
  int ZeroFilterGain(int handle, bool send);
  void SetOutputGain(double db);
  void StepOutputGain(bool up);
  std::string GetFilterLabel(int handle) const;

  // EQ program files: through the dialogs 1 after the save dialog, whether stored or cancelled, and
  // true when a file was taken; by path the title is the file's name without folder and extension.
  PLUGIN_PROGRAM_FILE_SLOTS;

  // What the EQ panel's controls do.
  void FillPanel(HWND panel) override;
  std::string PanelTitle() const override { return m_title; }
  void ToggleEqBypass();
  void ToggleEdge(int handle);
  void ToggleConnection();
  // The type list's text: "Graphic" or another (parametric); model-7 units only.
  void ChangeMode(const std::string& text);
  void StepScene(bool up);
  void TypeScene(const char* text);
  void RunOptionsDialog();
  void ConfigureFromPanel();

  // What the panel, the dialogs and tests read.
  const dfr::Model& Model() const { return m_model; }
  dfr::Model& EditModel() { return m_model; }
  bool Model7() const { return m_model7; }
  bool PortOpen() const { return m_port.IsOpen() != FALSE; }
  bool Awaiting() const { return m_cycle.Pending(); }
  int ResponseTimer() const { return m_cycle.ResponseTimer(); }
  int PollTimer() const { return m_cycle.PollTimer(); }
  int Scene() const { return m_scene; }
  const std::string& Version(int index) const { return m_versions[index]; }
  const dfr::RequestLine& Line() const { return m_line; }
  EqFilterHandle SelectedFilter() const { return m_selected; }
  void Select(EqFilterHandle handle) { m_selected = handle; }
  EqHostCookie Cookie() const { return m_cookie; }
  dfr::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  void Notify(DWORD setTitle) { NotifyHost(setTitle); }

  STDMETHOD(RequestId)() override;
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;

protected:
  PLUGIN_REQUEST_HOOKS;
  // Open while the host is there.
  bool Active() const override { return m_host != nullptr; }
  // The program's name is the comment of the settings last stored or recalled.
  std::string ProgramName(bool* changed) const override;
  void CloseLink() override;
  void CopySnapshot() override { m_stored = m_model; }
  bool DiffersFromSnapshot() const override { return m_model.Encode() != m_stored.Encode(); }
  bool OffersDevice2() const override { return false; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, ID 1"; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

  // Closes the port and resets the model, then opens the port and starts a full read.
  void OpenPort();

private:
  bool QueueMessage(const dfr::RequestEntry& entry);
  // Queues every entry, then sends what is next: 0, or -1 when one was refused (not detected, ring full).
  int QueueWrites(const std::vector<dfr::RequestEntry>& entries);
  void ReplyHandled();
  // The unit found lost: what it did not answer since goes, the model is the one of its last answer
  // again and the windows show it. Edits made while it is not detected stay until it is read again.
  void BackToUnitModel();
  void ProcessData(const dfr::Reply& reply);
  bool ReadGraphicFilter(uint8_t code, const std::array<uint8_t, 7>& data);
  bool ReadParametricFilter(uint8_t code, const std::array<uint8_t, 7>& data);
  bool ReadOutput(const std::array<uint8_t, 7>& data);
  bool ReadThreshold(const std::array<uint8_t, 7>& data);
  bool ReadTimes(const std::array<uint8_t, 7>& data);
  bool ReadMode(const std::array<uint8_t, 7>& data);
  HRESULT Edge(bool shown, int handle, EqFilterHandle** handles, DWORD* count);

  dfr::Model m_model{};
  dfr::Model m_stored{};
  dfr::Model m_unitModel{};  // the model at the unit's last answer
  std::vector<EqFilterHandle> m_edgeList;
  EqFilterHandle m_lowerEdge = dfr::kLowEdge, m_upperEdge = dfr::kHighEdge;
  int m_portNumber = 1;
  int m_unitId = 1;
  std::string m_title = dfr::kDeviceTag;
  CMIDIComm m_port;
  dfr::RequestLine m_line;
  uint8_t m_receive[dfr::kMaxReply] = {};
  DWORD m_received = 0;

  bool m_model7 = false;
  plugin::RequestCycle m_cycle;  // polled between requests; lost after three unanswered polls
  bool m_readAfterId = false;
  int m_refusals = 0;
  DWORD m_lastTransmission = 0;
  int m_draining = 0;
  int m_scene = 0;
  std::string m_versions[3] = {"?", "?", "?"};

  plugin::PanelSlot<dfr::CEqPanelDlg, dfr::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_DFR_BAR, .window = IDD_DFR_EQ_WINDOW, .deviceList = IDC_DFR_DEVICE_LIST,
              .deviceListRequired = false, .activeOnly = true}};
};
