// The library of a dbx build: its application object and its server entry
// points for the build's class id.
#include <afx/CWinApp.h>
#include <single_class_server.h>

#include <new>

#include "CMyeq.h"

namespace {

class CEqDeviceApp : public CWinApp {
public:
  CEqDeviceApp() : CWinApp(dbx::kBuild.names.shortName) {}
};

CEqDeviceApp theApp;

IUnknown* CreateDevice() { return static_cast<IEqDevice*>(new (std::nothrow) CMyeq); }

plugin::SingleClassServer& Server() {
  static plugin::SingleClassServer server(dbx::kBuild.clsid, std::string("Tessra EQ for ") + dbx::kBuild.names.longName,
                                          dbx::kBuild.fileName, &CreateDevice);
  return server;
}

}  // namespace

PLUGIN_COM_SERVER(Server())
