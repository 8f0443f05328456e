// The switcher host: finds the switcher plug-ins (description files "*.tsw"
// in the folder "Switchers"), keeps the configured switchers of the current
// configuration, ticks the plug-ins and offers them ISwitcherHost.
#pragma once

#include "SwitcherDevice.h"
#include "host_services.h"

#include <plugins/switcher.h>

class CSwitchHost : public ISwitcherHost {
public:
  explicit CSwitchHost(CHostServices& services);
  virtual ~CSwitchHost();
  CSwitchHost(const CSwitchHost&) = delete;
  CSwitchHost& operator=(const CSwitchHost&) = delete;

  int Init();  // discovery; returns 1
  void LoadCfg();
  void SaveCfg();
  int Open();  // closes, then the frame rebuilds its Switchers menu; returns 1
  void Close();
  void Term();
  void SortSwitchers();
  void RebuildSwitcherMenu();
  SwitcherDevice* FindSwitcher(const char* name);
  void RenameInPresets(const char* oldName, const char* newName);
  void RenameInRouting(const char* oldName, const char* newName);
  void FreeSwitchers();
  // Every switcher plug-in's periodic call (busy or not).
  void Tick(WORD periodMs);

  CHostServices& Services() { return m_services; }

  // ISwitcherHost.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP IsReady() override;
  STDMETHODIMP Reserved4(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e) override;
  STDMETHODIMP Reserved5(DWORD a, DWORD b) override;
  STDMETHODIMP ShowMessage(const char* text, UINT flags, int* result) override;
  STDMETHODIMP UseAccelTable(DWORD flag) override;
  STDMETHODIMP RestoreAccelTable() override;
  STDMETHODIMP SetBusy(LONG value, short* previous) override;
  STDMETHODIMP ConfigureSwitcher(SwitcherHandle switcher) override;
  STDMETHODIMP IsSwitcherNameInUse(const char* name, SwitcherHandle switcher) override;
  STDMETHODIMP PumpMessages(UINT first, UINT last) override;

  ULONG m_refCount = 0;
  // The configuration was loaded: only then does Term store it (a start-up that
  // failed before loading must not overwrite the stored devices with nothing).
  bool m_bConfigLoaded = false;
  SwitcherType* m_pTypes = nullptr;          // newest first
  SwitcherDevice* m_pSwitchers = nullptr;    // sorted by name after each menu rebuild

private:
  CHostServices& m_services;
};
