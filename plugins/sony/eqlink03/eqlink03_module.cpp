// The eqlink03 library: its application object and server entry points.
#include <afx/CWinApp.h>
#include <single_class_server.h>

#include <new>

#include "CMyeq.h"

namespace {

class CEqDeviceApp : public CWinApp {
public:
  CEqDeviceApp() : CWinApp(sony::kIdentity.shortName) {}
};

CEqDeviceApp theApp;

IUnknown* CreateDevice() { return static_cast<IEqDevice*>(new (std::nothrow) CMyeq); }

plugin::SingleClassServer& Server() {
  static plugin::SingleClassServer server(sony::kClassId, std::string("Tessra EQ for ") + sony::kIdentity.longName,
                                          "eqlink03.dll", &CreateDevice);
  return server;
}

}  // namespace

PLUGIN_COM_SERVER(Server())
