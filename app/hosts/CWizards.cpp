// The wizard host: the folder tree of wizards, starting them, and the
// callback interface IWizardHost.
#include "CWizards.h"

#include "host_callbacks.h"
#include "plugin_discovery.h"
#include "plugin_folder.h"

#include <afx/ModuleState.h>
#include <tqlog.h>
#include <win32/crt.h>

#include <CConfig.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The program's version (string 62155); a wizard must report exactly this.
constexpr char kProgramVersion[] = "5.3.0.0";

// Stable sort by name, letter case ignored.
template <class Node>
void SortByName(std::list<Node>& list) {
  list.sort([](const Node& a, const Node& b) { return _stricmp(a.name, b.name) < 0; });
}

void SortFolder(WizardFolder& folder) {
  for (WizardFolder& child : folder.children) SortFolder(child);
  SortByName(folder.children);
  SortByName(folder.wizards);
}

// Depth first, sub-folders before the folder's own wizards.
WizardNode* FindByNumber(WizardFolder& folder, int number) {
  for (WizardFolder& child : folder.children)
    if (WizardNode* found = FindByNumber(child, number)) return found;
  for (WizardNode& node : folder.wizards)
    if (node.number == number) return &node;
  return nullptr;
}

// The menu name cut at the first " (beta)" (letter case ignored).
std::string NameWithoutBeta(const char* name) {
  std::string text = name;
  for (size_t i = 0; i + 7 <= text.size(); ++i)
    if (_strnicmp(text.c_str() + i, " (beta)", 7) == 0) return text.substr(0, i);
  return text;
}

// Starts the first wizard of that name through start; a failed start ends the search of its folder.
template <class Start>
WizardNode* StartByName(WizardFolder& folder, const char* name, const Start& start) {
  for (WizardFolder& child : folder.children)
    if (WizardNode* started = StartByName(child, name, start)) return started;
  for (WizardNode& node : folder.wizards) {
    if (NameWithoutBeta(node.name) != name) continue;
    return start(node) ? &node : nullptr;
  }
  return nullptr;
}

void ReleaseFolder(WizardFolder& folder) {
  for (WizardFolder& child : folder.children) ReleaseFolder(child);
  for (WizardNode& node : folder.wizards) node.wizard.reset();
}

// Forgets every wizard without calling it (its library may be gone).
void ForgetFolder(WizardFolder& folder) {
  for (WizardFolder& child : folder.children) ForgetFolder(child);
  for (WizardNode& node : folder.wizards) node.wizard.detach();
}
}  // namespace

CWizards::CWizards(CHostServices& services) : m_services(services) {}

CWizards::~CWizards() {
  if (m_pRoot) ForgetFolder(*m_pRoot);
}

int CWizards::Init() {
  if (!m_pRoot) m_pRoot = std::make_unique<WizardFolder>();
  std::string path = m_services.ProgramFolder();
  path += "Wizards";
  Read(m_pRoot.get(), path.c_str());
  Sort();
  if (!m_pRoot->children.empty() || !m_pRoot->wizards.empty()) m_services.BuildWizardsMenu(m_pRoot.get());
  return 1;
}

int CWizards::Read(WizardFolder* folder, const char* path) {
  std::string base = std::string(path) + "\\";
  std::vector<std::string> files;
  for (const FolderEntry& entry : ListFolder(base, "*")) {
    if (entry.isFolder) {
      WizardFolder& child = folder->children.emplace_front();
      child.name = entry.name.c_str();
      Read(&child, (base + entry.name).c_str());
    } else if (entry.name.size() >= 4 && entry.name.compare(entry.name.size() - 4, 4, ".twz") == 0) {
      files.push_back(entry.name);
    }
  }
  DiscoverPlugins(m_services, base, files, "CWizards::Read", IID_IWizard,
                  [this, folder](DiscoveredPlugin& plugin) { AddWizard(folder, plugin); });
  return 1;
}

void CWizards::AddWizard(WizardFolder* folder, DiscoveredPlugin& plugin) {
  ComPtr<IWizard> wizard = plugin.Take<IWizard>();
  if (!wizard) return;  // a class that cannot be created is skipped without a message
  // Made in place: the wizard keeps its node's address.
  WizardNode* node = &folder->wizards.emplace_front();
  char* version = nullptr;
  char* name = nullptr;
  bool initOk = wizard->Init(this, node, m_services.Application()) >= 0;
  bool versionOk = initOk && wizard->GetVersion(&version) >= 0 && version;
  bool matches = versionOk && std::strcmp(version, kProgramVersion) == 0;
  bool nameOk = matches && wizard->GetName(&name) >= 0 && name;
  if (nameOk) {
    node->wizard = std::move(wizard);
    node->name = name;
    node->number = m_accepted++;
    return;
  }
  char text[1024];
  if (versionOk && !matches)
    std::snprintf(text, sizeof text, "The wizard \"%s\" is not compatible with this version.\n(%s != %s)",
                  plugin.library.c_str(), version, kProgramVersion);
  else
    std::snprintf(text, sizeof text, "Error loading wizard: \"%s\".", plugin.library.c_str());
  ReportPluginNotLoaded(m_services, "CWizards::Read", text);
  wizard.reset();  // before its node goes: the wizard was handed the node as its cookie
  folder->wizards.pop_front();
}

void CWizards::Sort() {
  if (m_pRoot) SortFolder(*m_pRoot);
}

bool CWizards::Start(WizardNode& node) {
  if (!node.wizard) return false;
  // Running from before its start: a wizard that ends within its start (no page to show) has said so by then.
  m_pRunning = &node;
  m_configPathAtStart = m_services.ConfigPath();
  if (node.wizard->Start() >= 0) return true;
  m_pRunning = nullptr;
  return false;
}

void CWizards::OnWizardCommand(int number) {
  if (!m_pRoot) return;
  WizardNode* node = FindByNumber(*m_pRoot, number);
  if (!node) return;
  // One wizard at a time: the host follows one, and any wizard's end ends the one it follows.
  if (m_pRunning) {
    std::string text = std::string("The wizard \"") + static_cast<const char*>(m_pRunning->name) +
                       "\" is running. Finish it or cancel it before starting another.";
    HostShowMessage(m_services, text.c_str(), MB_ICONEXCLAMATION | MB_OK, nullptr);
    return;
  }
  Start(*node);
}

void CWizards::Term() {
  m_pRunning = nullptr;
  if (m_pRoot) ReleaseFolder(*m_pRoot);
}

int CWizards::NotifyRunning(WORD periodMs) {
  if (!m_pRunning || !m_pRunning->wizard) return -1;
  return m_pRunning->wizard->Notify(periodMs);
}

bool CWizards::IsRunning(const char* name) const {
  return m_pRunning && name && NameWithoutBeta(m_pRunning->name) == name;
}

int CWizards::PreTranslateRunning(MSG* message) {
  if (!m_pRunning || !m_pRunning->wizard) return -1;
  return m_pRunning->wizard->PreTranslateMessage(message);
}

// ---------------------------------------------------------------------------
// IWizardHost
// ---------------------------------------------------------------------------
STDMETHODIMP CWizards::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IWizardHost) {
    *ppv = static_cast<IWizardHost*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CWizards::AddRef() { return ++m_refCount; }
STDMETHODIMP_(ULONG) CWizards::Release() { return --m_refCount; }
STDMETHODIMP CWizards::IsReady() { return m_pRoot ? 0 : 1; }

STDMETHODIMP CWizards::ShowMessage(const char* text, UINT flags, int* result) {
  return HostShowMessage(m_services, text, flags, result);
}

STDMETHODIMP CWizards::UseAccelTable(DWORD flag) { return HostUseAccelTable(m_services, flag); }
STDMETHODIMP CWizards::RestoreAccelTable() { return HostRestoreAccelTable(m_services); }

STDMETHODIMP CWizards::SetBusy(LONG value, short* previous) { return HostSetBusy(m_services, value, previous); }

STDMETHODIMP CWizards::WizardEnded() {
  m_pRunning = nullptr;
  return 0;
}

STDMETHODIMP CWizards::RunWizard(const char* name) {
  m_pRunning = nullptr;
  if (!m_pRoot || !name) return -1;
  return StartByName(*m_pRoot, name, [this](WizardNode& node) { return Start(node); }) ? 0 : -1;
}
