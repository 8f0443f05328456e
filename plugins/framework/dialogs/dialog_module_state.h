// Whose resources a framework dialog works with: the library of the device it
// serves, or of the window it is. The framework is one library shared by every
// plug-in, so its code cannot take its own module's state; the state comes from
// the device or window, which belongs to the plug-in that made it.
#pragma once

#include <afx/CWnd.h>
#include <afx/ModuleState.h>

#include "device_object.h"

namespace plugin {

// The state of the library of a device seen through one of its faces (a
// DialogDevice, a PanelDevice); the current one for a face that is no device
// object (a test's stand-in).
template <class Face>
AFX_MODULE_STATE* ModuleStateOf(const Face& face) {
  const auto* device = dynamic_cast<const DeviceObject*>(&face);
  return device ? device->ModuleState() : AfxGetModuleState();
}

// The state a window was made with (its messages are handled with it); the
// current one before it is made.
inline AFX_MODULE_STATE* WindowModuleState(const CWnd& window) {
  return window.m_pModuleState ? window.m_pModuleState : AfxGetModuleState();
}

}  // namespace plugin
