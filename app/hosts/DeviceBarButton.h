// One of the ten device-bar button assignments kept by the application: a
// configured device and channel, or a switcher, with the button's label.
#pragma once

#include <afx/CString.h>

struct DeviceBarButton {
  CString name;     // display name of the device, or the switcher's name
  CString channel;  // channel name of a device button
  CString label;    // text shown on the button
  int isExternalDevice = 0;  // 1 device button, 0 switcher button

  void Clear() {
    name.Empty();
    channel.Empty();
    label.Empty();
    isExternalDevice = 0;
  }
};
