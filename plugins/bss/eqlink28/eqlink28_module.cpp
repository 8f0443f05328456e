// The library of a build: its application object and its server entry points
// for the build's class id.
#include <afx/CWinApp.h>
#include <single_class_server.h>

#include <new>

#include "CMyeq.h"

namespace {

// The class library's application object; nothing of its own to do.
class CEqDeviceApp : public CWinApp {
public:
  CEqDeviceApp() : CWinApp(jbl::kBuild.names.shortName) {}
};

CEqDeviceApp theApp;

IUnknown* CreateDevice() { return static_cast<IEqDevice*>(new (std::nothrow) CMyeq); }

plugin::SingleClassServer& Server() {
  static plugin::SingleClassServer server(jbl::kBuild.clsid, std::string("Tessra EQ for ") + jbl::kBuild.names.longName,
                                          jbl::kBuild.fileName, &CreateDevice);
  return server;
}

}  // namespace

PLUGIN_COM_SERVER(Server())
