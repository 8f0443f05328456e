// The device host: discovery of the device plug-ins, the end of the host and
// the callback interface IEqHost / IEqHost2 the plug-ins call.
#include "CTqeqHost.h"

#include "host_callbacks.h"
#include "plugin_discovery.h"

#include <afx/ModuleState.h>
#include <tqlog.h>

#include <CConfig.h>

#include <cstdio>
#include <cstring>

namespace {
constexpr char kNotCompatible[] = "The external device file \"%s\" is not compatible with this version of VEL Quentro";
constexpr char kNoDeviceDlls[] = "No valid external device DLLs were found.";
constexpr char kDontChange[] = "<Don't Change>";
}  // namespace

CTqeqHost::CTqeqHost(CHostServices& services) : m_services(services) {}

CTqeqHost::~CTqeqHost() {
  // The plug-ins were released at Term: the records go without calling them
  // (a plug-in's library may be gone by now).
  m_pCurrentType = nullptr;
  m_pCurrentDevice = nullptr;
  // detach gives up each pointer without a Release. Otherwise clearing the list would make the
  // smart pointers call into the plug-ins.
  for (DeviceType& type : m_types) {
    type.panel.detach();
    type.crossover.detach();
    type.device2.detach();
    type.device.detach();
  }
  m_types.clear();
  m_devices.clear();
  CloseMidi();
}

int CTqeqHost::Init() {
  std::string folder = m_services.ProgramFolder();
  folder += "Devices\\";
  DiscoverPlugins(m_services, folder, DescriptionFiles(folder, "*.tdv"), "CTqeqHost::Init", IID_IEqDevice,
                  [this](DiscoveredPlugin& plugin) { AddType(plugin); });
  return 1;
}

// Turns a discovered plug-in into a type record, or reports it as not compatible. The device must
// accept Init and offer both the panel and the crossover interface; IEqDevice2 is optional. The
// record has to exist before Init because its address is passed along as the cookie.
void CTqeqHost::AddType(DiscoveredPlugin& plugin) {
  ComPtr<IEqDevice> created = plugin.Take<IEqDevice>();
  // A plain copy of the pointer, since created is empty once it has been moved into the record.
  IEqDevice* device = created.get();  // held by its record from here on
  DeviceType* type = nullptr;
  if (device) {
    // Made in place: its address is the cookie the plug-in keeps.
    type = &m_types.emplace_front();
    type->device = std::move(created);
    if (device->Init(HostFace(), reinterpret_cast<EqHostCookie>(type)) < 0 ||
        FAILED(device->QueryInterface(IID_IEqPanel, type->panel.put_void())) ||
        FAILED(device->QueryInterface(IID_IEqCrossover, type->crossover.put_void()))) {
      // The new record was put at the front, so this removes exactly that one.
      m_types.pop_front();  // releases what it holds
      type = nullptr;
    }
  }
  if (!type) {
    char text[1024];
    std::snprintf(text, sizeof text, kNotCompatible, plugin.library.c_str());
    ReportPluginNotLoaded(m_services, "CTqeqHost::Init", text);
    return;
  }
  // Without this interface the plug-in is still kept, with device2 empty.
  if (FAILED(device->QueryInterface(IID_IEqDevice2, type->device2.put_void()))) type->device2.reset();
  type->panel->SetHost2(Host2Face());
  DWORD size = 0;
  // The buffer size only grows, to the largest message of the loaded plug-ins: sizes of 256, 1024
  // and 512 end at 1024.
  if (SUCCEEDED(device->GetMaxMessageSize(&size)) && size > m_midiBufferSize) m_midiBufferSize = size;
}

void CTqeqHost::Term() {
  Close();
  // Saved while the plug-ins are still held, and only if a configuration had been loaded.
  if (m_bConfigLoaded) SaveCfg();
  for (DeviceType& record : m_types) {
    record.panel.reset();
    record.crossover.reset();
    record.device2.reset();
    record.device.reset();
  }
  // No plug-in is called after this: the current selection is forgotten with them.
  m_pCurrentType = nullptr;
  // The device records outlive the plug-ins here, so their type pointers are cleared.
  for (ExternalDevice& device : m_devices) device.type = nullptr;
}

int CTqeqHost::TickDevice(WORD elapsedMs) {
  // A pending switch is carried out first, so the timer call below goes to the device selected
  // after it.
  ApplyPendingSwitch();
  if (!m_pCurrentType || !m_pCurrentType->device) return -1;
  return m_pCurrentType->device->OnTimer(elapsedMs);
}

int CTqeqHost::PreTranslateDevice(MSG* message) {
  if (!m_pCurrentType || !m_pCurrentType->device) return -1;
  return m_pCurrentType->device->PreTranslateMessage(message);
}

// The cookie is the address of the type record handed out in AddType. A plug-in whose type is not
// the current one therefore fails this test, and so does every cookie while nothing is selected.
bool CTqeqHost::IsCurrentCookie(EqHostCookie cookie) const {
  return m_pCurrentType && cookie == reinterpret_cast<EqHostCookie>(m_pCurrentType);
}

int CTqeqHost::CountOfType(const char* typeName) const {
  int count = 0;
  for (const ExternalDevice& device : m_devices)
    if (device.typeName == typeName) ++count;
  return count;
}

// ---------------------------------------------------------------------------
// IEqHost and IEqHost2
// ---------------------------------------------------------------------------
STDMETHODIMP CTqeqHost::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // IEqHost2 is not given out here; the panels receive it through SetHost2 in AddType.
  if (riid == IID_IUnknown || riid == IID_IEqHost) {
    *ppv = HostFace();
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CTqeqHost::AddRef() { return ++m_refCount; }

// Only counts: the host lives as long as the application.
STDMETHODIMP_(ULONG) CTqeqHost::Release() { return --m_refCount; }

// Zero means yes: both a current device and its type are needed.
STDMETHODIMP CTqeqHost::IsDeviceSelected() { return m_pCurrentDevice && m_pCurrentType ? 0 : 1; }

STDMETHODIMP CTqeqHost::UpdateEqStatus(EqHostCookie cookie, DWORD setTitle) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (IsDeviceSelected() != 0 || !IsCurrentCookie(cookie)) return 1;
  // Only the low 16 bits count, so 0x10000 is taken as false.
  m_services.UpdateEqStatus(LOWORD(setTitle) != 0);
  return 0;
}

STDMETHODIMP CTqeqHost::ShowMessage(const char* text, UINT flags, int* result) {
  return HostShowMessage(m_services, text, flags, result);
}

STDMETHODIMP CTqeqHost::UseAccelTable(DWORD flag) { return HostUseAccelTable(m_services, flag); }

STDMETHODIMP CTqeqHost::RestoreAccelTable() { return HostRestoreAccelTable(m_services); }

STDMETHODIMP CTqeqHost::SetBusy(LONG value, short* previous) { return HostSetBusy(m_services, value, previous); }

// Returns 0 in both cases; without any loaded plug-in the user gets a message instead of the list.
STDMETHODIMP CTqeqHost::ShowDeviceList() {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (m_types.empty())
    m_services.HostMessageBox(kNoDeviceDlls, MB_OK);
  else
    m_services.ShowDeviceList();
  return 0;
}

STDMETHODIMP CTqeqHost::SelectDevice(const char* displayName) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  // A null name is passed on as an empty one.
  SetDevice(displayName ? displayName : "", "");
  return 0;
}

STDMETHODIMP CTqeqHost::GetEqCurveMode(short* mode) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (mode) *mode = static_cast<short>(m_services.GetEqCurveMode());
  return 0;
}

STDMETHODIMP CTqeqHost::SetEqCurveMode(LONG mode) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  m_services.SetEqCurveMode(static_cast<short>(mode));
  return 0;
}

STDMETHODIMP CTqeqHost::SetSelectedFilter(DWORD index) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  // The index is cut to 16 bits, and the host stores the same value it passes on.
  m_selectedFilter = LOWORD(index);
  m_services.SetSelectedFilter(m_selectedFilter);
  return 0;
}

STDMETHODIMP CTqeqHost::SetDeviceConfig(const char* config) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  // Without a current device or without a text the call changes nothing, yet still returns 0.
  if (m_pCurrentDevice && config) m_pCurrentDevice->config = config;
  return 0;
}

STDMETHODIMP CTqeqHost::ConfigureDevice(EqHostCookie cookie) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  // A cookie of another type, no current device and a failed configuration all give -1. The menu
  // is rebuilt only after success.
  if (!IsCurrentCookie(cookie) || !m_pCurrentDevice || !m_pCurrentDevice->Configure(*this)) return -1;
  RebuildDeviceMenu();
  return 0;
}

// Looks through the entries of every device except the asking one, so a clash within that device's
// own entries is not reported. A null handle excludes no device.
STDMETHODIMP CTqeqHost::IsMinorNameInUse(const char* name, EqDeviceHandle device) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (!name) return -1;
  if (std::strcmp(name, kDontChange) == 0) return -1;
  auto* self = reinterpret_cast<ExternalDevice*>(device);
  for (const ExternalDevice& other : m_devices) {
    if (&other == self) continue;
    for (int i = 0; i < other.count; ++i)
      if (std::strcmp(other.entries[i].name, name) == 0) return -1;
  }
  return 0;
}

STDMETHODIMP CTqeqHost::GetMinorDevices(EqHostCookie cookie, WORD* count, MinorDevice** entries) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (!IsCurrentCookie(cookie) || !m_pCurrentDevice) return -1;
  if (count) *count = static_cast<WORD>(m_pCurrentDevice->count);
  // The caller gets the record's own entries, not a copy, so the pointer is good only as long as
  // the record and its entries exist. Either out parameter may be null.
  if (entries) *entries = m_pCurrentDevice->entries;
  return 0;
}

STDMETHODIMP CTqeqHost::UpdateChannels() {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  PushChannelList();
  return 0;
}

STDMETHODIMP CTqeqHost::PumpMessages(UINT first, UINT last) { return HostPumpMessages(m_services, first, last); }

STDMETHODIMP CTqeqHost::ShowDevicePopup(LONG screenX, LONG screenY) {
  m_services.ShowDevicePopup(screenX, screenY);
  return 0;
}

// Compares whole device names, where IsMinorNameInUse compares their entries. Returns 0 when the
// name is free and -1 when it is null, reserved or held by another device; a device may keep its
// own name.
STDMETHODIMP CTqeqHost::IsDeviceNameInUse(const char* name, EqDeviceHandle device) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (!name) return -1;
  if (std::strcmp(name, kDontChange) == 0) return -1;
  auto* self = reinterpret_cast<ExternalDevice*>(device);
  for (const ExternalDevice& other : m_devices)
    if (&other != self && std::strcmp(other.GetName(), name) == 0) return -1;
  return 0;
}
