// The level meter library: its module object, its type library and its
// server entry points.
#include <afx/AfxOleRegistration.h>
#include <afx/COleControlModule.h>
#include <class_library_server.h>
#include <tqgauge_ids.h>

namespace {

const AFX_TYPELIB_INTERFACE kInterfaces[] = {{&DIID__DTqgauge, "_DTqgauge"}, {&DIID__DTqgaugeEvents, "_DTqgaugeEvents"}};
const AFX_TYPELIB_DESC kTypeLib = {&LIBID_TQGAUGELib, 1, 0, "tqgauge OLE Control module", kInterfaces, 2};
AfxOleTypeLibEntry g_typeLib(&kTypeLib);

COleControlModule theModule("tqgauge");
plugin::ClassLibraryServer g_server(&LIBID_TQGAUGELib, 1, 0);

}  // namespace

PLUGIN_COM_SERVER(g_server)
