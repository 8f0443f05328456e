// The wizard host: reads the folder tree "Wizards" (description files
// "*.twz"), accepts the wizards whose version matches the program's, builds
// the Wizards menu from the tree, starts a wizard from the menu or by name,
// and offers the wizards IWizardHost.
#pragma once

#include "host_services.h"

#include <afx/CString.h>
#include <plugins/wizard.h>
#include <win32/com_ptr.h>

#include <list>
#include <memory>

// One loaded wizard; its menu command is 33800 + number.
struct WizardNode {
  CString name;
  int number = 0;
  ComPtr<IWizard> wizard;  // one reference, released at CWizards::Term
};

// One folder of the tree; the root stands for "Wizards" itself (empty name).
// Nodes never move: a wizard keeps the address of its node.
struct WizardFolder {
  CString name;
  std::list<WizardFolder> children;
  std::list<WizardNode> wizards;
};

constexpr UINT kFirstWizardCommand = 33800;
constexpr UINT kLastWizardCommand = 33900;

class CWizards : public IWizardHost {
public:
  explicit CWizards(CHostServices& services);
  virtual ~CWizards();
  CWizards(const CWizards&) = delete;
  CWizards& operator=(const CWizards&) = delete;

  // Creates the root, reads and sorts the tree, builds the menu when it holds anything; returns 1.
  int Init();
  int Read(WizardFolder* folder, const char* path);
  void Sort();
  // Starts the wizard of that number (menu command minus 33800); while another runs, says so instead.
  void OnWizardCommand(int number);
  void Term();
  // The running wizard's tick and message filter; -1 when no wizard runs.
  int NotifyRunning(WORD periodMs);
  int PreTranslateRunning(MSG* message);
  // The wizard of that name (without " (beta)") runs.
  bool IsRunning(const char* name) const;
  // The configuration's path ("DuriRova\<name>") when the running wizard started.
  const CString& ConfigPathAtStart() const { return m_configPathAtStart; }

  // IWizardHost.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP IsReady() override;
  STDMETHODIMP ShowMessage(const char* text, UINT flags, int* result) override;
  STDMETHODIMP UseAccelTable(DWORD flag) override;
  STDMETHODIMP RestoreAccelTable() override;
  STDMETHODIMP SetBusy(LONG value, short* previous) override;
  STDMETHODIMP WizardEnded() override;
  STDMETHODIMP RunWizard(const char* name) override;

  int m_accepted = 0;               // counter of accepted wizards
  std::unique_ptr<WizardFolder> m_pRoot;  // none until Init
  WizardNode* m_pRunning = nullptr; // none when no wizard runs
  ULONG m_refCount = 0;

private:
  // Starts the wizard, followed as the running one unless its start fails.
  bool Start(WizardNode& node);
  // Accepts a created wizard into the folder, or reports it and releases it.
  void AddWizard(WizardFolder* folder, struct DiscoveredPlugin& plugin);

  CHostServices& m_services;
  CString m_configPathAtStart;
};
