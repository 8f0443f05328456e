#include <afx/COleControl.h>

// Property pages of controls come as classes of their own; this build has no
// page framework to make them with, so no sheet can be shown.
BOOL AfxShowPropertyPages(IDispatch*, const CLSID*, UINT, HWND) { return FALSE; }
