// The plug-in library: its application object and its server entry points.
#include <afx/CWinApp.h>
#include <single_class_server.h>

#include <new>
#include <string>

#include "CMyeq.h"

namespace {

// The class library's application object; nothing of its own to do.
class CEqDeviceApp : public CWinApp {
public:
  CEqDeviceApp() : CWinApp(CMyeq::kIdentity.shortName) {}
};

CEqDeviceApp theApp;

constexpr CLSID kClassId = {0x690C1060, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

IUnknown* CreateDevice() { return static_cast<IEqDevice*>(new (std::nothrow) CMyeq); }

plugin::SingleClassServer& Server() {
  static plugin::SingleClassServer server(kClassId, std::string("Tessra EQ for ") + CMyeq::kIdentity.longName, "eqlink33.dll",
                                          &CreateDevice);
  return server;
}

}  // namespace

PLUGIN_COM_SERVER(Server())
