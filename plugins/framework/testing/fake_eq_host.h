// A stand-in for the program's device host in plug-in tests: what the
// plug-in sends goes to a callback (a simulated unit), and every other
// callback is recorded.
#pragma once

#include <plugins/eq_host.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class FakeEqHost : public IEqHost {
public:
  // A message the plug-in sent: a system-exclusive buffer or the bytes of a short message.
  std::function<void(const uint8_t* bytes, size_t count)> onSend;
  // What the host's message pump would deliver meanwhile.
  std::function<void()> onPump;

  std::vector<std::string> messages;  // texts shown
  std::vector<UINT> messageFlags;     // the message-box flags of each
  int showResult = IDOK_RESULT;
  int statusUpdates = 0;
  int titleUpdates = 0;
  DWORD selectedFilter = 0xFFFF;
  short busy = 0;
  int configureRequests = 0;
  std::vector<MinorDevice> minorDevices;  // what GetMinorDevices answers

  static constexpr int IDOK_RESULT = 1;

  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(IsDeviceSelected)() override { return S_OK; }
  STDMETHOD(SendShortMessage)(EqHostCookie, DWORD channel, DWORD status, DWORD data1, DWORD data2) override;
  STDMETHOD(SendLongMessage)(EqHostCookie, MIDIHDR* header) override;
  STDMETHOD(UpdateEqStatus)(EqHostCookie, DWORD setTitle) override;
  STDMETHOD(ShowMessage)(const char* text, UINT, int* result) override;
  STDMETHOD(UseAccelTable)(DWORD) override { return S_OK; }
  STDMETHOD(RestoreAccelTable)() override { return S_OK; }
  STDMETHOD(SetBusy)(LONG value, short* previous) override;
  STDMETHOD(ShowDeviceList)() override { return S_OK; }
  STDMETHOD(SelectDevice)(const char*) override { return S_OK; }
  STDMETHOD(GetEqCurveMode)(short* mode) override;
  STDMETHOD(SetEqCurveMode)(LONG) override { return S_OK; }
  STDMETHOD(SetSelectedFilter)(DWORD index) override;
  STDMETHOD(SetDeviceConfig)(const char*) override { return S_OK; }
  STDMETHOD(ConfigureDevice)(EqHostCookie) override;
  STDMETHOD(IsMinorNameInUse)(const char*, EqDeviceHandle) override { return -1; }
  STDMETHOD(GetMinorDevices)(EqHostCookie, WORD* count, MinorDevice** entries) override;
  STDMETHOD(UpdateChannels)() override { return S_OK; }
  STDMETHOD(PumpMessages)(UINT, UINT) override {
    if (onPump) onPump();
    return S_OK;
  }
};

// The host's second interface in plug-in tests: which device names another device holds.
class FakeEqHost2 : public IEqHost2 {
public:
  std::set<std::string> taken;  // names IsDeviceNameInUse reports as held
  int popups = 0;
  POINT lastPopup{0, 0};  // where the last device menu was asked for, on the screen

  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(ShowDevicePopup)(LONG x, LONG y) override {
    ++popups;
    lastPopup = POINT{x, y};
    return S_OK;
  }
  STDMETHOD(IsDeviceNameInUse)(const char* name, EqDeviceHandle) override { return name && taken.count(name) ? 1 : 0; }
};
