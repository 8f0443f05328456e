// The eqlink05 library: its application object and server entry points.
#include <afx/CWinApp.h>
#include <single_class_server.h>

#include <new>

#include "CMyeq.h"

namespace {

class CEqDeviceApp : public CWinApp {
public:
  CEqDeviceApp() : CWinApp(white::kIdentity.shortName) {}
};

CEqDeviceApp theApp;

IUnknown* CreateDevice() { return static_cast<IEqDevice*>(new (std::nothrow) CMyeq); }

plugin::SingleClassServer& Server() {
  static plugin::SingleClassServer server(white::kClassId, std::string("Tessra EQ for ") + white::kIdentity.longName,
                                          "eqlink05.dll", &CreateDevice);
  return server;
}

}  // namespace

PLUGIN_COM_SERVER(Server())
