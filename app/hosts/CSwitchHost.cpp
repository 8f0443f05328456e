// The switcher host: discovery of the switcher plug-ins, the configured
// switchers and their storage, and the callback interface ISwitcherHost.
#include "CSwitchHost.h"

#include "CSwitcherInfoDlg.h"
#include "DeviceBarButton.h"
#include "host_registry.h"
#include "plugin_discovery.h"

#include <afx/ModuleState.h>
#include <tqlog.h>

#include <CConfig.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr char kNotCompatible[] = "The switcher file \"%s\" is not compatible with this version of VEL Quentro";
constexpr char kDontChange[] = "<Don't Change>";
// The stored switchers' key names, "Switcher%d" below "Switchers".
constexpr char kSwitcherKey[] = "Switcher";
}  // namespace

CSwitchHost::CSwitchHost(CHostServices& services) : m_services(services) {}

CSwitchHost::~CSwitchHost() {
  FreeSwitchers();
  while (m_pTypes) {
    SwitcherType* next = m_pTypes->next;
    delete m_pTypes;
    m_pTypes = next;
  }
}

int CSwitchHost::Init() {
  std::string folder = m_services.ProgramFolder();
  folder += "Switchers\\";
  DiscoverPlugins(m_services, folder, DescriptionFiles(folder, "*.tsw"), "CSwitchHost::Init", IID_ISwitcher,
                  [this](DiscoveredPlugin& plugin) {
                    auto* switcher = static_cast<ISwitcher*>(plugin.object);
                    if (switcher && switcher->Init(this) >= 0) {
                      auto* type = new SwitcherType;
                      type->switcher = switcher;
                      type->next = m_pTypes;
                      m_pTypes = type;
                      return;
                    }
                    if (switcher) switcher->Release();
                    char text[512];
                    std::snprintf(text, sizeof text, kNotCompatible, plugin.description.file.c_str());
                    m_services.HostMessageBox(text, MB_OK);
                  });
  return 1;
}

void CSwitchHost::FreeSwitchers() {
  while (m_pSwitchers) {
    SwitcherDevice* next = m_pSwitchers->next;
    delete m_pSwitchers;
    m_pSwitchers = next;
  }
}

SwitcherDevice* CSwitchHost::AddSwitcher(SwitcherType* type) {
  if (!type || !type->switcher) return nullptr;
  auto* device = new SwitcherDevice;
  device->type = type;
  char typeName[kSwitcherTypeNameSize] = "";
  if (type->switcher->GetTypeName(typeName, sizeof typeName) < 0) typeName[0] = '\0';
  typeName[sizeof typeName - 1] = '\0';
  device->typeName = typeName;
  if (type->switcher->GetDefaultConfig(device->config, sizeof device->config) < 0) device->config[0] = '\0';
  device->config[sizeof device->config - 1] = '\0';
  device->next = m_pSwitchers;
  m_pSwitchers = device;
  if (!device->Configure(*this)) {
    RemoveSwitcher(device);
    return nullptr;
  }
  return device;
}

void CSwitchHost::RemoveSwitcher(SwitcherDevice* device) {
  SwitcherDevice** link = &m_pSwitchers;
  while (*link && *link != device) link = &(*link)->next;
  if (!*link) return;
  if (device->type && device->type->switcher) device->type->switcher->Remove(reinterpret_cast<SwitcherHandle>(device));
  DeviceBarButton* buttons = m_services.DeviceButtons();
  for (int i = 0; i < kDeviceBarButtons; ++i)
    if (!buttons[i].isExternalDevice && buttons[i].name == device->name) buttons[i].Clear();
  *link = device->next;
  delete device;
  m_services.ShowDeviceBar();
  m_services.ValidateDeviceButtons();
}

void CSwitchHost::RemoveAllSwitchers() {
  DeviceBarButton* buttons = m_services.DeviceButtons();
  for (int i = 0; i < kDeviceBarButtons; ++i)
    if (!buttons[i].isExternalDevice) buttons[i].Clear();
  FreeSwitchers();
  m_services.SetDeviceBarVisible(FALSE);
}

void CSwitchHost::LoadCfg() {
  FreeSwitchers();
  CConfig& config = m_services.Config();
  CString path = m_services.ConfigPath();
  for (SwitcherType* type = m_pTypes; type; type = type->next)
    if (type->switcher) type->switcher->LoadSettings(m_services.ProductKey(), path);
  for (const std::string& key : StoredKeyNames(config, "Switchers", kSwitcherKey)) {
    std::string switcherKey = "Switchers\\" + key;
    char typeName[256];
    config.GetCfgStr(switcherKey.c_str(), "type", "", typeName, sizeof typeName);
    SwitcherType* type = nullptr;
    for (SwitcherType* candidate = m_pTypes; candidate && !type; candidate = candidate->next) {
      char name[kSwitcherTypeNameSize] = "";
      if (candidate->switcher && candidate->switcher->GetTypeName(name, sizeof name) >= 0 &&
          std::strcmp(name, typeName) == 0)
        type = candidate;
    }
    if (!type) continue;  // stored switcher of a type that is not loaded
    auto* device = new SwitcherDevice;
    device->type = type;
    device->typeName = typeName;
    config.GetCfgStr(switcherKey.c_str(), "cfg", "", device->config, sizeof device->config);
    device->flags = config.GetCfgInt(switcherKey.c_str(), "flags", 0);
    // The name is a value; a key of the older layout is named after it.
    config.GetCfgStr(switcherKey.c_str(), "Name", key.c_str(), device->name, sizeof device->name);
    device->next = m_pSwitchers;
    m_pSwitchers = device;
  }
  ReadDeviceBar(config, m_services.DeviceButtons());
  m_services.ValidateDeviceButtons();
  m_bConfigLoaded = true;
}

void CSwitchHost::SaveCfg() {
  CConfig& config = m_services.Config();
  CString path = m_services.ConfigPath();
  for (SwitcherType* type = m_pTypes; type; type = type->next)
    if (type->switcher) type->switcher->SaveSettings(m_services.ProductKey(), path);
  config.RemoveSubKey("", "Switchers");
  int stored = 0;
  for (SwitcherDevice* device = m_pSwitchers; device; device = device->next) {
    std::string key = StoredKeyName("Switchers", kSwitcherKey, stored++);
    config.SetCfgStr(key.c_str(), "type", device->typeName);
    config.SetCfgStr(key.c_str(), "cfg", device->config);
    config.SetCfgInt(key.c_str(), "flags", device->flags);
    config.SetCfgStr(key.c_str(), "Name", device->name);
  }
  WriteDeviceBar(config, m_services.DeviceButtons());
}

int CSwitchHost::Open() {
  _log(128, "CSwitchHost::Open\n");
  Close();
  m_services.BuildSwitchersMenu(m_pSwitchers);
  return 1;
}

void CSwitchHost::Close() { _log(128, "CSwitchHost::Close\n"); }

void CSwitchHost::ShowSwitcherInfo(CWnd* parent) {
  if (!m_pTypes) {
    m_services.HostMessageBox("No valid switcher DLLs were found.", MB_OK);
    return;
  }
  int busy = m_services.GetBusy();
  m_services.SetBusy(1);
  CSwitcherInfoDlg dialog(*this, parent);
  dialog.DoModal();
  m_services.SetBusy(busy);
}

void CSwitchHost::Term() {
  Close();
  if (m_bConfigLoaded) SaveCfg();
  for (SwitcherType* type = m_pTypes; type; type = type->next) {
    if (type->switcher) type->switcher->Release();
    type->switcher = nullptr;
  }
}

void CSwitchHost::Tick(WORD periodMs) {
  for (SwitcherType* type = m_pTypes; type; type = type->next)
    if (type->switcher) type->switcher->OnTimer(periodMs);
}

void CSwitchHost::SortSwitchers() {
  SwitcherDevice* sorted = nullptr;
  while (m_pSwitchers) {
    SwitcherDevice* device = m_pSwitchers;
    m_pSwitchers = device->next;
    SwitcherDevice** place = &sorted;
    while (*place && std::strcmp((*place)->name, device->name) <= 0) place = &(*place)->next;
    device->next = *place;
    *place = device;
  }
  m_pSwitchers = sorted;
}

void CSwitchHost::RebuildSwitcherMenu() {
  SortSwitchers();
  m_services.BuildSwitchersMenu(m_pSwitchers);
}

SwitcherDevice* CSwitchHost::FindSwitcher(const char* name) {
  if (!name) return nullptr;
  for (SwitcherDevice* device = m_pSwitchers; device; device = device->next)
    if (std::strcmp(device->name, name) == 0) return device;
  return nullptr;
}

void CSwitchHost::RenameInPresets(const char* oldName, const char* newName) {
  if (!oldName || !newName || !*oldName || !*newName) return;
  m_services.RenameSwitcherInPresets(oldName, newName);
}

void CSwitchHost::RenameInRouting(const char* oldName, const char* newName) {
  for (SwitcherDevice* device = m_pSwitchers; device; device = device->next) {
    if (!device->type || !device->type->switcher) continue;
    char data[kSwitcherConfigSize] = "";
    char name[kSwitcherNameSize] = "";
    auto handle = reinterpret_cast<SwitcherHandle>(device);
    if (device->type->switcher->GetLink(data, sizeof data, name, sizeof name, handle) < 0) continue;
    name[sizeof name - 1] = '\0';
    if (std::strcmp(name, oldName) != 0) continue;
    std::snprintf(name, sizeof name, "%.19s", newName);
    device->type->switcher->SetLink(data, name, handle);
  }
}

// ---------------------------------------------------------------------------
// SwitcherDevice
// ---------------------------------------------------------------------------
int SwitcherDevice::Configure(CSwitchHost& host) {
  if (!type || !type->switcher) return 0;
  short previous = 0;
  host.SetBusy(1, &previous);
  char oldName[kSwitcherNameSize];
  std::memcpy(oldName, name, sizeof oldName);
  int accepted = 0;
  if (type->switcher->Configure(config, sizeof config, name, sizeof name, reinterpret_cast<SwitcherHandle>(this),
                                host.Services().MainWindow()) >= 0) {
    config[sizeof config - 1] = '\0';
    name[sizeof name - 1] = '\0';
    host.RenameInPresets(oldName, name);
    host.RenameInRouting(oldName, name);
    host.RebuildSwitcherMenu();
    accepted = 1;
  }
  host.SetBusy(previous, nullptr);
  return accepted;
}

CString SwitcherDevice::GetPresetUsage(CHostServices& services) const {
  CString usage;
  if (!name[0]) return usage;
  for (int index = 0; index < kHostPresetCount; ++index) {
    CString names[3];
    services.GetPresetSwitchers(index, names);
    if (names[0] == name || names[1] == name || names[2] == name) AppendPresetNumber(usage, index);
  }
  return usage;
}

// ---------------------------------------------------------------------------
// ISwitcherHost
// ---------------------------------------------------------------------------
STDMETHODIMP CSwitchHost::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_ISwitcherHost) {
    *ppv = static_cast<ISwitcherHost*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CSwitchHost::AddRef() { return ++m_refCount; }
STDMETHODIMP_(ULONG) CSwitchHost::Release() { return --m_refCount; }
STDMETHODIMP CSwitchHost::IsReady() { return m_pTypes ? 0 : 1; }

// Kept in their slots: no caller gives them a meaning.
STDMETHODIMP CSwitchHost::Reserved4(DWORD, DWORD, DWORD, DWORD, DWORD) { return 0; }
STDMETHODIMP CSwitchHost::Reserved5(DWORD, DWORD) { return 0; }

STDMETHODIMP CSwitchHost::ShowMessage(const char* text, UINT flags, int* result) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  int button = m_services.HostMessageBox(text ? text : "", flags);
  if (result) *result = button;
  return 0;
}

STDMETHODIMP CSwitchHost::UseAccelTable(DWORD flag) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  return m_services.UseAccelTable(LOWORD(flag) != 0);
}
STDMETHODIMP CSwitchHost::RestoreAccelTable() {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  return m_services.RestoreAccelTable();
}

STDMETHODIMP CSwitchHost::SetBusy(LONG value, short* previous) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (previous) *previous = static_cast<short>(m_services.GetBusy());
  m_services.SetBusy(static_cast<short>(value));
  return 0;
}

STDMETHODIMP CSwitchHost::ConfigureSwitcher(SwitcherHandle switcher) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  for (SwitcherDevice* device = m_pSwitchers; device; device = device->next)
    if (reinterpret_cast<SwitcherHandle>(device) == switcher) return device->Configure(*this) ? 0 : -1;
  return -1;
}

STDMETHODIMP CSwitchHost::IsSwitcherNameInUse(const char* name, SwitcherHandle switcher) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (!name || std::strcmp(name, kDontChange) == 0 || std::strpbrk(name, "<>")) return -1;
  for (SwitcherDevice* device = m_pSwitchers; device; device = device->next)
    if (reinterpret_cast<SwitcherHandle>(device) != switcher && std::strcmp(device->name, name) == 0) return -1;
  return 0;
}

STDMETHODIMP CSwitchHost::PumpMessages(UINT first, UINT last) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  m_services.PumpMainWindow(first, last);
  return 0;
}
