// The switcher host: finds the switcher plug-ins (description files "*.tsw"
// in the folder "Switchers"), keeps the configured switchers of the current
// configuration, ticks the plug-ins and offers them ISwitcherHost.
#pragma once

#include "SwitcherDevice.h"
#include "host_services.h"

#include <plugins/switcher.h>

class CWnd;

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
  // Add Switcher: a new record of that type at the head of the list (its type name, the
  // plug-in's default configuration, flags 0) configured by the plug-in; removed again when
  // that fails. The record, or null.
  SwitcherDevice* AddSwitcher(SwitcherType* type);
  // Remove: the plug-in is told, the switcher buttons of that name are cleared, the record freed.
  void RemoveSwitcher(SwitcherDevice* device);
  // Remove All: every switcher button cleared, every record freed (the plug-ins are not told).
  void RemoveAllSwitchers();
  // "Configure Switchers..." (33139): the Switcher Device Information dialog, or a message
  // when no switcher plug-in is loaded.
  void ShowSwitcherInfo(CWnd* parent);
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
  SwitcherTypeList m_types;        // newest first
  SwitcherDeviceList m_switchers;  // sorted by name after each menu rebuild

private:
  CHostServices& m_services;
};
