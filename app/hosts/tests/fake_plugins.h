// Plug-in objects made available to the process under class ids of their own,
// so that the hosts create them through the registry path of COM as they
// create real plug-ins. Each counts its references and records its calls.
#pragma once

#include <plugins/eq_device.h>
#include <plugins/switcher.h>
#include <plugins/wizard.h>

#include <functional>
#include <string>

// What one fake class does; tests set it before the host creates the object.
struct FakeBehaviour {
  HRESULT initResult = S_OK;
  bool offerPanel = true;
  DWORD maxMessageSize = 256;
  std::string name = "Fake";        // long name, switcher type name or wizard name
  std::string version = "5.3.0.0";  // wizards
  HRESULT startResult = S_OK;       // wizards
  int created = 0;
  int liveReferences = 0;           // across all objects of the class
  int starts = 0;
};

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
