// The device base of the plug-ins that keep a line of their own to the unit
// (a serial port, or MIDI through the host's buffers) and open it alike: the
// configuration text read into the port and unit, the channel taken, the line
// opened, the EQ window retitled, the link connected and the device open, and
// what the connection queued sent at once. A new configuration closes the
// line, reads the text and opens the line again.
#pragma once

#include "connected_device.h"

namespace plugin {

class LineDevice : public ConnectedDevice {
public:
  using ConnectedDevice::ConnectedDevice;

  // The configuration text into the device's port and unit; false (nothing changed) when it does not match.
  virtual bool ParsePortDescription(const char* text) = 0;

protected:
  // -1 when minorId is none of the device's channels or the line cannot be opened.
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  // The line closed (CloseLink), the text read and the line opened again.
  void ReopenLink(const char* config) override;
  // Opens the device's line (a serial port closed first); false fails the opening.
  virtual bool OpenLine() { return true; }
  // Sends what waits in the queue unless a reply is awaited.
  virtual void SendWaiting() {}
};

}  // namespace plugin
