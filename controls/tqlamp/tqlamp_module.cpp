// The LED indicator library: its module object, its type library and its
// server entry points.
#include <afx/AfxOleRegistration.h>
#include <afx/COleControlModule.h>
#include <class_library_server.h>
#include <tqlamp_ids.h>

namespace {

const AFX_TYPELIB_INTERFACE kInterfaces[] = {{&DIID__DTqlamp, "_DTqlamp"}, {&DIID__DTqlampEvents, "_DTqlampEvents"}};
const AFX_TYPELIB_DESC kTypeLib = {&LIBID_TQLAMPLib, 1, 0, "tqlamp OLE Control module", kInterfaces, 2};
AfxOleTypeLibEntry g_typeLib(&kTypeLib);

COleControlModule theModule("tqlamp");
plugin::ClassLibraryServer g_server(&LIBID_TQLAMPLib, 1, 0);

}  // namespace

PLUGIN_COM_SERVER(g_server)
