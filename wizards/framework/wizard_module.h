// A wizard library is an in-process server of one class, the wizard object
// over the library's application object:
//
//   CMyWizardApp theApp;
//   WizardServer g_server(kTraits);
//   PLUGIN_COM_SERVER(g_server)
//
// The server is the plug-in framework's single-class server with the wizard's
// registration text ("Quentro wizard:  <name>"); a factory asked for an
// interface the wizard does not have answers E_INVALIDARG.
#pragma once

#include "CWizardApp.h"

#include <com_server.h>
#include <single_class_server.h>

class WizardServer final : public plugin::ComServer {
public:
  explicit WizardServer(const WizardTraits& traits);

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) override;
  HRESULT CanUnloadNow() override { return m_server.CanUnloadNow(); }
  HRESULT RegisterServer() override { return m_server.RegisterServer(); }
  HRESULT UnregisterServer() override { return m_server.UnregisterServer(); }

private:
  plugin::SingleClassServer m_server;
};
