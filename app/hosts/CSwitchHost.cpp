// The switcher host: discovery of the switcher plug-ins, the configured
// switchers and their storage, and the callback interface ISwitcherHost.
#include "CSwitchHost.h"
#include "host_lists.h"

#include "CSwitcherInfoDlg.h"
#include "DeviceBarButton.h"
#include "host_registry.h"
#include "host_callbacks.h"
#include "plugin_discovery.h"

#include <afx/ModuleState.h>
#include <tqlog.h>
#include <win32/window_text.h>

#include <CConfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {
constexpr char kNotCompatible[] = "The switcher file \"%s\" is not compatible with this version of VEL Quentro";
// IsSwitcherNameInUse refuses this text as a switcher name.
constexpr char kDontChange[] = "<Don't Change>";
// The stored switchers' key names, "Switcher%d" below "Switchers".
constexpr char kSwitcherKey[] = "Switcher";
}  // namespace

CSwitchHost::CSwitchHost(CHostServices& services) : m_services(services) {}

// The records go before the types because each record holds a plain pointer to its type. The
// plug-ins' Remove is not called on this path.
CSwitchHost::~CSwitchHost() {
  FreeSwitchers();
  m_types.clear();
}

// Every description file in the folder leads to one attempt. A plug-in is kept only if it yields
// ISwitcher and its Init returns zero or more; the others are reported by library name. The result
// is 1 even when nothing was loaded, so callers learn that from m_types or IsReady.
int CSwitchHost::Init() {
  std::string folder = m_services.ProgramFolder();
  folder += "Switchers\\";
  DiscoverPlugins(m_services, folder, DescriptionFiles(folder, "*.tsw"), "CSwitchHost::Init", IID_ISwitcher,
                  [this](DiscoveredPlugin& plugin) {
                    ComPtr<ISwitcher> switcher = plugin.Take<ISwitcher>();
                    // The plug-in receives this host as its callback interface. Its type record is
                    // made only after Init has returned, so m_types does not yet contain it during
                    // that call.
                    if (switcher && switcher->Init(this) >= 0) {
                      m_types.emplace_front().switcher = std::move(switcher);
                      return;
                    }
                    // The refused plug-in is released before the message is reported.
                    switcher.reset();
                    char text[1024];
                    std::snprintf(text, sizeof text, kNotCompatible, plugin.library.c_str());
                    ReportPluginNotLoaded(m_services, "CSwitchHost::Init", text);
                  });
  return 1;
}

void CSwitchHost::FreeSwitchers() {
  m_switchers.clear();
}

SwitcherDevice* CSwitchHost::AddSwitcher(SwitcherType* type) {
  if (!type || !type->switcher) return nullptr;
  // The address of this record doubles as the SwitcherHandle the plug-in gets, so a record must
  // stay at its place in memory for as long as it is in the list.
  SwitcherDevice* device = &m_switchers.emplace_front();
  device->type = type;
  char typeName[kSwitcherTypeNameSize] = "";
  // A failed call counts as an empty type name. The terminator below covers a name that fills the
  // whole buffer; the configuration is treated the same way.
  if (type->switcher->GetTypeName(typeName, sizeof typeName) < 0) typeName[0] = '\0';
  typeName[sizeof typeName - 1] = '\0';
  device->typeName = typeName;
  if (type->switcher->GetDefaultConfig(device->config, sizeof device->config) < 0) device->config[0] = '\0';
  device->config[sizeof device->config - 1] = '\0';
  // Configure already renames and rebuilds the menu on success. On failure the half-made record is
  // taken out through RemoveSwitcher, so the plug-in is told that the handle is gone.
  if (!device->Configure(*this)) {
    RemoveSwitcher(device);
    return nullptr;
  }
  return device;
}

void CSwitchHost::RemoveSwitcher(SwitcherDevice* device) {
  auto place = std::find_if(m_switchers.begin(), m_switchers.end(),
                           [device](const SwitcherDevice& record) { return &record == device; });
  // The search compares addresses only, so a pointer that is not in the list is never dereferenced
  // and the call does nothing.
  if (place == m_switchers.end()) return;
  // The plug-in must hear of the removal while its handle still points to a live record, and the
  // button loop below still needs the record's name. That is why the erase comes after both.
  if (device->type && device->type->switcher) device->type->switcher->Remove(reinterpret_cast<SwitcherHandle>(device));
  DeviceBarButton* buttons = m_services.DeviceButtons();
  // External device buttons share the same array; one that happens to carry the same name is left
  // alone.
  for (int i = 0; i < kDeviceBarButtons; ++i)
    if (!buttons[i].isExternalDevice && buttons[i].name == device->name) buttons[i].Clear();
  m_switchers.erase(place);
  m_services.ShowDeviceBar();
  m_services.ValidateDeviceButtons();
}

// Clears the switcher buttons without comparing names, since no switcher will be left, and then
// hides the bar.
void CSwitchHost::RemoveAllSwitchers() {
  DeviceBarButton* buttons = m_services.DeviceButtons();
  for (int i = 0; i < kDeviceBarButtons; ++i)
    if (!buttons[i].isExternalDevice) buttons[i].Clear();
  FreeSwitchers();
  m_services.SetDeviceBarVisible(FALSE);
}

// Replaces the configured switchers with the stored ones. The plug-ins load their own settings
// first, then the records are built, and the device buttons are read and validated last, when the
// records they may refer to exist. Setting m_bConfigLoaded at the end is what lets Term save.
void CSwitchHost::LoadCfg() {
  FreeSwitchers();
  CConfig config = ConfigurationStore(m_services);
  CString path = m_services.ConfigPath();
  for (SwitcherType* type : Addresses(m_types))
    if (type->switcher) type->switcher->LoadSettings(m_services.ProductKey(), path);
  for (const std::string& key : StoredKeyNames(config, "Switchers", kSwitcherKey)) {
    std::string switcherKey = "Switchers\\" + key;
    char typeName[256];
    config.GetCfgStr(switcherKey.c_str(), "type", "", typeName, sizeof typeName);
    SwitcherType* type = nullptr;
    // The stored type is matched to a loaded plug-in by an exact comparison of type names. A
    // plug-in that cannot tell its name is passed over, and the first match wins.
    for (SwitcherType* candidate : Addresses(m_types)) {
      char name[kSwitcherTypeNameSize] = "";
      if (candidate->switcher && candidate->switcher->GetTypeName(name, sizeof name) >= 0 &&
          std::strcmp(name, typeName) == 0) {
        type = candidate;
        break;
      }
    }
    if (!type) continue;  // stored switcher of a type that is not loaded
    // Each record goes to the front, so the list ends up in the reverse of the key order until
    // SortSwitchers runs.
    SwitcherDevice* device = &m_switchers.emplace_front();
    device->type = type;
    device->typeName = typeName;
    config.GetCfgStr(switcherKey.c_str(), "cfg", "", device->config, sizeof device->config);
    device->flags = config.GetCfgInt(switcherKey.c_str(), "flags", 0);
    // The name is a value; a key of the older layout is named after it.
    config.GetCfgStr(switcherKey.c_str(), "Name", key.c_str(), device->name, sizeof device->name);
  }
  ReadDeviceBar(config, m_services.DeviceButtons());
  m_services.ValidateDeviceButtons();
  m_bConfigLoaded = true;
}

void CSwitchHost::SaveCfg() {
  CConfig config = ConfigurationStore(m_services);
  CString path = m_services.ConfigPath();
  for (SwitcherType* type : Addresses(m_types))
    if (type->switcher) type->switcher->SaveSettings(m_services.ProductKey(), path);
  // The old keys are removed as a whole. Otherwise, after five switchers shrink to three, two
  // stale keys would remain and come back at the next load.
  config.RemoveSubKey("", "Switchers");
  int stored = 0;
  for (SwitcherDevice* device : Addresses(m_switchers)) {
    // Keys are numbered from 0 in list order without gaps: three records get 0, 1 and 2.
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
  m_services.BuildSwitchersMenu(m_switchers);
  return 1;
}

void CSwitchHost::Close() { _log(128, "CSwitchHost::Close\n"); }

void CSwitchHost::ShowSwitcherInfo(CWnd* parent) {
  if (m_types.empty()) {
    m_services.HostMessageBox("No valid switcher DLLs were found.", MB_OK);
    return;
  }
  // The former busy state is kept and put back after the dialog, so a caller that was already busy
  // stays busy.
  int busy = m_services.GetBusy();
  m_services.SetBusy(1);
  CSwitcherInfoDlg dialog(*this, parent);
  dialog.DoModal();
  m_services.SetBusy(busy);
}

// Saving comes before the release because SaveCfg calls SaveSettings on each plug-in. The type
// records themselves stay, with an empty switcher pointer, so the devices' type pointers remain
// valid and the checks of type->switcher skip them.
void CSwitchHost::Term() {
  Close();
  if (m_bConfigLoaded) SaveCfg();
  for (SwitcherType* type : Addresses(m_types)) type->switcher.reset();
}

void CSwitchHost::Tick(WORD periodMs) {
  for (SwitcherType* type : Addresses(m_types))
    if (type->switcher) type->switcher->OnTimer(periodMs);
}

void CSwitchHost::SortSwitchers() {
  // By name (byte order); equal names keep their order, and no record moves.
  m_switchers.sort([](const SwitcherDevice& a, const SwitcherDevice& b) { return std::strcmp(a.name, b.name) < 0; });
}

void CSwitchHost::RebuildSwitcherMenu() {
  SortSwitchers();
  m_services.BuildSwitchersMenu(m_switchers);
}

// Exact, case-sensitive match; a null or unknown name gives null.
SwitcherDevice* CSwitchHost::FindSwitcher(const char* name) {
  if (!name) return nullptr;
  for (SwitcherDevice* device : Addresses(m_switchers))
    if (std::strcmp(device->name, name) == 0) return device;
  return nullptr;
}

// An empty old or new name leaves the presets untouched; GetPresetUsage likewise treats an unnamed
// switcher as used nowhere.
void CSwitchHost::RenameInPresets(const char* oldName, const char* newName) {
  if (!oldName || !newName || !*oldName || !*newName) return;
  m_services.RenameSwitcherInPresets(oldName, newName);
}

// The links between switchers are kept by the plug-ins and refer to the other switcher by name.
// Each record's plug-in is asked for its link, and only a link to the old name is written back,
// with its data unchanged. Renaming "A" to "B" rewrites a link to "A" but not one to "C".
void CSwitchHost::RenameInRouting(const char* oldName, const char* newName) {
  for (SwitcherDevice* device : Addresses(m_switchers)) {
    if (!device->type || !device->type->switcher) continue;
    char data[kSwitcherConfigSize] = "";
    char name[kSwitcherNameSize] = "";
    auto handle = reinterpret_cast<SwitcherHandle>(device);
    if (device->type->switcher->GetLink(data, sizeof data, name, sizeof name, handle) < 0) continue;
    name[sizeof name - 1] = '\0';
    if (std::strcmp(name, oldName) != 0) continue;
    W32CopyText(name, sizeof name, newName);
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
  // The plug-in edits name in place, so the old one has to be copied first; the two rename calls
  // below need both.
  std::memcpy(oldName, name, sizeof oldName);
  int accepted = 0;
  if (type->switcher->Configure(config, sizeof config, name, sizeof name, reinterpret_cast<SwitcherHandle>(this),
                                host.Services().MainWindow()) >= 0) {
    config[sizeof config - 1] = '\0';
    name[sizeof name - 1] = '\0';
    // Presets and links follow the new name before the menu is rebuilt. The rebuild sorts the
    // list, but this record keeps its address, so using it afterwards is valid.
    host.RenameInPresets(oldName, name);
    host.RenameInRouting(oldName, name);
    host.RebuildSwitcherMenu();
    accepted = 1;
  }
  // Reached on both outcomes, so the busy state from before the call returns even when the plug-in
  // refuses.
  host.SetBusy(previous, nullptr);
  return accepted;
}

CString SwitcherDevice::GetPresetUsage(CHostServices& services) const {
  CString usage;
  // Without this check an unnamed switcher would match every empty slot of the presets.
  if (!name[0]) return usage;
  for (int index = 0; index < kHostPresetCount; ++index) {
    CString names[3];
    services.GetPresetSwitchers(index, names);
    // One test covers the three slots, so a preset that names the switcher twice is still listed
    // once.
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
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CSwitchHost::AddRef() { return ++m_refCount; }
// Reaching zero does not delete the host; the count has no influence on its lifetime.
STDMETHODIMP_(ULONG) CSwitchHost::Release() { return --m_refCount; }
// Zero means ready, as with the other callbacks; 1 means that no switcher plug-in is loaded.
STDMETHODIMP CSwitchHost::IsReady() { return m_types.empty() ? 1 : 0; }

// Kept in their slots: no caller gives them a meaning.
STDMETHODIMP CSwitchHost::Reserved4(DWORD, DWORD, DWORD, DWORD, DWORD) { return 0; }
STDMETHODIMP CSwitchHost::Reserved5(DWORD, DWORD) { return 0; }

STDMETHODIMP CSwitchHost::ShowMessage(const char* text, UINT flags, int* result) {
  return HostShowMessage(m_services, text, flags, result);
}

STDMETHODIMP CSwitchHost::UseAccelTable(DWORD flag) { return HostUseAccelTable(m_services, flag); }
STDMETHODIMP CSwitchHost::RestoreAccelTable() { return HostRestoreAccelTable(m_services); }

STDMETHODIMP CSwitchHost::SetBusy(LONG value, short* previous) { return HostSetBusy(m_services, value, previous); }

STDMETHODIMP CSwitchHost::ConfigureSwitcher(SwitcherHandle switcher) {
  // The call arrives from a plug-in, which may have a module state of its own. The application's
  // state is made current until the method returns.
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  // The handle is compared with the addresses of the live records before it is used, so an unknown
  // one gives -1.
  for (SwitcherDevice* device : Addresses(m_switchers))
    if (reinterpret_cast<SwitcherHandle>(device) == switcher) return device->Configure(*this) ? 0 : -1;
  return -1;
}

// Returns 0 when the name may be used and -1 otherwise. The asking switcher's own record is
// skipped, so it may keep its name. Any name with an angle bracket is refused, which keeps names
// apart from list entries such as "<NONE>".
STDMETHODIMP CSwitchHost::IsSwitcherNameInUse(const char* name, SwitcherHandle switcher) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (!name || std::strcmp(name, kDontChange) == 0 || std::strpbrk(name, "<>")) return -1;
  for (SwitcherDevice* device : Addresses(m_switchers))
    if (reinterpret_cast<SwitcherHandle>(device) != switcher && std::strcmp(device->name, name) == 0) return -1;
  return 0;
}

STDMETHODIMP CSwitchHost::PumpMessages(UINT first, UINT last) { return HostPumpMessages(m_services, first, last); }
