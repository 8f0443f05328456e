#include "device_object.h"

#include <afx/ModuleState.h>
#include <CConfig.h>
#include <tqlog.h>

#include <algorithm>
#include <cstring>

#include "com_server.h"
#include "eqp_file_io.h"

namespace plugin {

DeviceObject::DeviceObject(const DeviceIdentity& identity) : m_identity(identity) {}

DeviceObject::~DeviceObject() = default;

HRESULT DeviceObject::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  void* face = nullptr;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEqDevice)) {
    face = static_cast<IEqDevice*>(this);
  } else if (IsEqualIID(iid, IID_IEqPanel)) {
    face = static_cast<IEqPanel*>(this);
  } else if (IsEqualIID(iid, IID_IEqCrossover)) {
    face = static_cast<IEqCrossover*>(this);
  } else if (IsEqualIID(iid, IID_IEqDevice2) && OffersDevice2()) {
    face = static_cast<IEqDevice2*>(this);
  }
  *out = face;  // cleared when the interface is not offered
  if (!face) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG DeviceObject::AddRef() {
  LockModule(m_moduleState);
  return ++m_references;
}

ULONG DeviceObject::Release() {
  UnlockModule(m_moduleState);
  const ULONG left = --m_references;
  if (left == 0) {
    AFX_MANAGE_STATE(m_moduleState);
    delete this;
  }
  return left;
}

HRESULT DeviceObject::Init(IEqHost* host, EqHostCookie cookie) {
  m_host = host;
  m_cookie = cookie;
  return S_OK;
}

HRESULT DeviceObject::GetMaxMessageSize(DWORD* size) {
  if (!size) return -1;
  *size = MaxMessageSize();
  return S_OK;
}

HRESULT DeviceObject::Open(const char* config, DWORD minorId, HWND mainWindow) {
  return Open(config, minorId, mainWindow, kEqModeOnline);
}

HRESULT DeviceObject::Open(const char* config, DWORD minorId, HWND mainWindow, DWORD mode) {
  AFX_MANAGE_STATE(m_moduleState);
  m_mode = mode & 0x3;
  m_mainWindow = mainWindow;
  return OpenDevice(config, minorId);
}

HRESULT DeviceObject::GetMode(DWORD* mode) {
  if (!mode) return -1;
  *mode = m_mode | ModeState();
  return S_OK;
}

HRESULT DeviceObject::SetMode(DWORD mode) {
  m_mode = mode & 0x3;
  ModeChanged();
  return S_OK;
}

HRESULT DeviceObject::About() {
  AFX_MANAGE_STATE(m_moduleState);
  ShowMessage(std::string(m_identity.longName) + "\nDLL Version " + m_identity.version, 0);
  return S_OK;
}

HRESULT DeviceObject::SetLocal(LONG flag) {
  m_local = flag;
  return S_OK;
}

void DeviceObject::CopyName(const std::string& text, char* buffer, WORD length) {
  if (!buffer || length == 0) return;
  const size_t n = std::min<size_t>(text.size(), length - 1u);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  buffer[length - 1] = '\0';
}

HRESULT DeviceObject::CopyWhole(const std::string& text, char* buffer, WORD length) {
  if (!buffer || length < text.size() + 1) return -1;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return S_OK;
}

HRESULT DeviceObject::CopyFitting(const std::string& text, char* buffer, WORD length) {
  if (!buffer || length < text.size()) return -1;
  std::memcpy(buffer, text.c_str(), std::min<size_t>(text.size() + 1, length));
  return S_OK;
}

HRESULT DeviceObject::NoHandles(EqFilterHandle** handles, DWORD* count) {
  if (handles) *handles = nullptr;
  if (count) *count = 0;
  return S_OK;
}

HRESULT DeviceObject::GetShortName(char* buffer, WORD length) {
  CopyName(m_identity.shortName, buffer, length);
  return S_OK;
}

HRESULT DeviceObject::GetLongName(char* buffer, WORD length) {
  CopyName(m_identity.longName, buffer, length);
  return S_OK;
}

std::string DeviceObject::ProgramName(bool* changed) const {
  *changed = false;
  return {};
}

HRESULT DeviceObject::GetProgramName(char* buffer, WORD length, WORD* changed) {
  bool modified = false;
  CopyName(ProgramName(&modified), buffer, length);
  if (changed) *changed = modified ? 1 : 0;
  return S_OK;
}

HRESULT DeviceObject::LoadSettings(const char* productKey, const char* section, LONG presetCount) {
  AFX_MANAGE_STATE(m_moduleState);
  m_presetCount = presetCount;
  CConfig config;
  config.Init(section, productKey);
  LoadValues(config, m_identity.shortName);
  return S_OK;
}

HRESULT DeviceObject::SaveSettings(const char* productKey, const char* section) {
  AFX_MANAGE_STATE(m_moduleState);
  CConfig config;
  config.Init(section, productKey);
  SaveValues(config, m_identity.shortName);
  return S_OK;
}

std::vector<EqFilterHandle> DeviceObject::PanelOrder() {
  std::vector<EqFilterHandle> order;
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  if (GetFilters(&handles, &count) == S_OK && handles) order.assign(handles, handles + count);
  handles = nullptr;
  count = 0;
  if (GetEdges(&handles, &count) == S_OK && handles) order.insert(order.end(), handles, handles + count);
  return order;
}

HRESULT DeviceObject::StepInPanelOrder(LONG handle, EqFilterHandle* result, bool forward) {
  if (!result) return -1;
  const std::vector<EqFilterHandle> order = PanelOrder();
  const EqFilterHandle h = HandleOf(handle);
  *result = -1;
  if (order.empty()) return S_OK;
  if (h == -1) {
    *result = forward ? order.front() : order.back();
    return S_OK;
  }
  auto at = std::find(order.begin(), order.end(), h);
  if (at == order.end()) return S_OK;
  if (forward) {
    *result = (at + 1 == order.end()) ? order.front() : *(at + 1);
  } else {
    *result = (at == order.begin()) ? order.back() : *(at - 1);
  }
  return S_OK;
}

HRESULT DeviceObject::GetNextFilter(LONG handle, EqFilterHandle* next) { return StepInPanelOrder(handle, next, true); }

HRESULT DeviceObject::GetPrevFilter(LONG handle, EqFilterHandle* previous) {
  return StepInPanelOrder(handle, previous, false);
}

HRESULT DeviceObject::GetPanelTemplate(DWORD* templateId, HMODULE* module) {
  if (m_attachedPanels) return m_attachedPanels->GetPanelTemplate(templateId, module);
  AFX_MANAGE_STATE(m_moduleState);
  if (templateId) *templateId = 0;
  if (module) *module = AfxGetResourceHandle();
  return S_OK;
}

HRESULT DeviceObject::SetDialogBar(HWND bar) {
  if (m_attachedPanels) return m_attachedPanels->SetDialogBar(bar);
  return bar ? S_OK : -1;
}

HRESULT DeviceObject::OnCmdMsg(HWND bar, UINT id, int code, void* extra, void* handlerInfo, DWORD* handled) {
  if (m_attachedPanels) return m_attachedPanels->OnCmdMsg(bar, id, code, extra, handlerInfo, handled);
  m_hostBar = bar;
  if (handled) *handled = 0;
  return S_OK;
}

HRESULT DeviceObject::PreTranslateMessage(MSG* message) {
  if (m_attachedPanels && m_attachedPanels->TakeDialogKey(message)) return S_OK;
  return m_attachedControl && m_attachedControl->TakeDialogKey(message) ? S_OK : -1;
}

HRESULT DeviceObject::SelectFilter(LONG handle) {
  m_selected = HandleOf(handle);
  PanelChanged();
  return S_OK;
}

HRESULT DeviceObject::GetPortDescription(char* buffer, WORD length) {
  const std::string text = PortDescription();
  return PortTextNeedsTerminator() ? CopyWhole(text, buffer, length) : CopyFitting(text, buffer, length);
}

HRESULT DeviceObject::GetDefaultPortDescription(char* buffer, WORD length) {
  return CopyWhole(DefaultPortDescription(), buffer, length);
}

HRESULT DeviceObject::Configure(char*, WORD, WORD*, MinorDevice**, LONG, EqDeviceHandle, HWND) {
  // Without a configuration dialog the configuration stays as it is.
  _log(128, "%s: Configure answered as cancelled\n", m_identity.shortName);
  return -1;
}

HRESULT DeviceObject::SetChannelList(WORD count, const ChannelListName* names, const char* current) {
  m_channelList.clear();
  for (WORD i = 0; names && i < count; ++i)
    m_channelList.emplace_back(names[i], strnlen(names[i], kMinorDeviceNameSize));
  m_currentChannel = current ? current : "";
  m_refillChannels = true;
  // The host hands the list over whenever names change: the open channel's among them.
  RetitlePanels();
  PanelChanged();
  return S_OK;
}

bool DeviceObject::TakeChannelListChanged() {
  const bool changed = m_refillChannels;
  m_refillChannels = false;
  return changed;
}

HRESULT DeviceObject::GetMinorDevice(BYTE* id) {
  if (!id) return -1;
  *id = m_minorDevice;
  return S_OK;
}

HRESULT DeviceObject::SetMinorDevice(BYTE id) {
  if (id == kMinorDeviceWhole) return S_OK;
  if (id < FirstMinorDevice() || id > LastMinorDevice()) return -1;
  m_minorDevice = id;
  MinorDeviceChanged();
  return S_OK;
}

HRESULT DeviceObject::SetHost2(IEqHost2* host) {
  m_host2 = host;
  return S_OK;
}

DeviceObject::BusyScope::BusyScope(IEqHost* host, LONG value) : m_host(host) {
  if (m_host) m_host->SetBusy(value, &m_previous);
}

DeviceObject::BusyScope::~BusyScope() {
  short ignored = 0;
  if (m_host) m_host->SetBusy(m_previous, &ignored);
}

HRESULT DeviceObject::HandOverConfiguration(char* config, WORD length, WORD* count, MinorDevice** entries,
                                            std::vector<MinorDevice> records) {
  if (!config || GetPortDescription(config, length) != S_OK) {
    _log(1, "CMyeq::Configure: configuration text does not fit (%u bytes)\n", static_cast<unsigned>(length));
    ShowMessage("The configuration could not be passed to the program.", 48);
    return -1;
  }
  if (!count || !entries) return -1;
  m_configuredChannels = std::move(records);
  *count = static_cast<WORD>(m_configuredChannels.size());
  *entries = m_configuredChannels.data();
  return S_OK;
}

std::string DeviceObject::HostMinorDeviceName(int id) const {
  WORD count = 0;
  MinorDevice* records = nullptr;
  if (!m_host || m_host->GetMinorDevices(m_cookie, &count, &records) != S_OK || !records) return {};
  for (WORD i = 0; i < count; ++i)
    if (records[i].id == id) return std::string(records[i].name, strnlen(records[i].name, sizeof records[i].name));
  return {};
}

std::string DeviceObject::PanelTitleFor(int id) const {
  const std::string name = HostMinorDeviceName(id);
  return name.empty() ? m_identity.shortName : name;
}

int DeviceObject::ShowMessage(const std::string& text, UINT flags) {
  int result = 0;
  if (m_host) m_host->ShowMessage(text.c_str(), flags, &result);
  return result;
}

bool DeviceObject::StoreProgramFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (WriteEqpFile(path, bytes)) return true;
  _log(1, "CMyeq::StoreToDisk: cannot write %s\n", path.c_str());
  ShowMessage("\"" + path + "\" could not be written.", 48);
  return false;
}

void DeviceObject::SetModifiedState(bool modified, bool forced) {
  const bool changed = modified != m_modified;
  m_modified = modified;
  if (changed || forced) NotifyHostIfEnabled(1);
}

void DeviceObject::NotifyHost(DWORD setTitle) {
  if (m_host) m_host->UpdateEqStatus(m_cookie, setTitle);
}

}  // namespace plugin
