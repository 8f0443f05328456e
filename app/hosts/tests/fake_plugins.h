// Plug-in objects made available to the process under class ids of their own,
// so that the hosts create them through the registry path of COM as they
// create real plug-ins. Each counts its references and records its calls.
#pragma once

#include <plugins/eq_device.h>
#include <plugins/switcher.h>
#include <plugins/wizard.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// What one fake class does; tests set it before the host creates the object.
struct FakeBehaviour {
  HRESULT initResult = S_OK;
  bool offerPanel = true;
  DWORD maxMessageSize = 256;
  std::string name = "Fake";        // long name, switcher type name or wizard name
  std::string version = "5.3.0.0";  // wizards
  HRESULT startResult = S_OK;       // wizards
  bool endsAtStart = false;         // a wizard with no page to show: it tells the host at once
  // Devices: what the host asked, in order ("Open cfg 3", "Close", "ShowPanel 0", ...), the
  // host and cookie given at Init, and the answers the fake gives.
  std::vector<std::string> calls;
  IEqHost* host = nullptr;
  EqHostCookie cookie = 0;
  BYTE minorId = 0;                 // the id of the last Open
  HRESULT detected = S_OK;
  std::string programName;
  WORD modified = 0;
  bool systemControlOpen = false;
  std::string defaultConfig = "COM1";
  // The configuration dialog: gets the host's values, returns its result (none: cancelled).
  std::function<HRESULT(char* config, WORD size, WORD* count, MinorDevice** entries, EqDeviceHandle handle)>
      configure;
  // MIDI input handed to the plug-in: short messages as "C2 05 00", system exclusive bytes.
  std::vector<std::string> shortMessages;
  std::vector<std::vector<BYTE>> exclusive;
  // Switchers: the configuration dialog (config and name buffers, in and out), the outputs
  // and inputs (names "Out 1", "In 1"; those listed as unavailable say so), the links each
  // switcher record holds, and the records removed.
  std::function<HRESULT(char* config, char* name, SwitcherHandle handle)> configureSwitcher;
  LONG outputs = 0, inputs = 0;
  std::vector<int> unavailableOutputs, unavailableInputs;
  std::map<SwitcherHandle, std::string> links;
  std::vector<SwitcherHandle> removed;
  int created = 0;
  int liveReferences = 0;           // across all objects of the class
  int starts = 0;
};

// A new class object making objects of that kind (one reference, for the caller).
IClassFactory* NewFakeFactory(int kind, FakeBehaviour& behaviour);

// Registers a class object for clsid whose objects follow behaviour; revoked by the destructor.
class FakeClass {
public:
  enum Kind { kDevice, kSwitcher, kWizard };
  FakeClass(const CLSID& clsid, Kind kind, FakeBehaviour& behaviour);
  ~FakeClass();
  FakeClass(const FakeClass&) = delete;
  FakeClass& operator=(const FakeClass&) = delete;

private:
  IClassFactory* m_factory;
  DWORD m_cookie = 0;
};

// The text of a description file naming a class and a library.
std::string FakeDescription(const CLSID& clsid, const char* file);
