// The device base of the plug-ins that open a link to a unit, ask it who it is
// and read its program: the life slots they answer alike (active, identity
// request, close, the program pending, system-exclusive messages handed to the
// device's own parser, a change of channel), over the program's name, snapshot
// and files of ProgramDevice. A device states only what differs: its link, its
// requests, its model and its file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "program_device.h"

// The hooks of a device's requests: stopped, and the unit's program read.
#define PLUGIN_REQUEST_HOOKS     \
  void StopRequests() override; \
  void ReadUnitProgram() override

// The hooks of a device that opens a link of its own: the link reopened on a new configuration, its
// requests stopped and the unit's program read.
#define PLUGIN_LINK_HOOKS                         \
  void ReopenLink(const char* config) override; \
  PLUGIN_REQUEST_HOOKS

// What the shared dialogs (dialog_device.h) ask of every device, answered from the device object.
#define PLUGIN_DIALOG_DEVICE_ANSWERS                                                        \
  const plugin::DeviceIdentity& Names() const override { return m_identity; }               \
  IEqHost* DialogHost() const override { return m_host; }                                   \
  IEqHost2* DialogHost2() const override { return m_host2; }                                \
  HWND MainWindow() const override { return m_mainWindow; }                                 \
  int Tell(const std::string& text, UINT flags) override { return ShowMessage(text, flags); }

namespace plugin {

class ConnectedDevice : public ProgramDevice {
public:
  ConnectedDevice(const DeviceIdentity& identity, const char* noProgram) : ProgramDevice(identity, noProgram) {}

  STDMETHOD(IsActive)() override { return Active() ? S_OK : -1; }
  // Whether the unit answered as the device it was configured as.
  STDMETHOD(IsDetected)() override { return m_detected ? S_OK : -1; }
  // Refused while inactive; else the identity request and the memory names go out.
  STDMETHOD(RequestId)() override;
  // The requests under way dropped (StopRequests).
  STDMETHOD(CancelRequests)() override {
    StopRequests();
    return S_OK;
  }
  // The unit's program read again (ReadUnitProgram).
  STDMETHOD(RequestProgram)() override {
    ReadUnitProgram();
    return S_OK;
  }
  // The requests cancelled and the link closed.
  STDMETHOD(Close)() override;
  // A new configuration: the link reopened on it (ReopenLink), the model back to "nothing read yet"
  // and the identity request sent.
  STDMETHOD(Connect)(const char* config) override;
  // In offline mode nothing is pending.
  STDMETHOD(IsProgramPending)() override;
  // The message's bytes (at most its buffer's length) to ProcessMessage; -1 without a message or when refused.
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;

  // The requests a device sends when the host asks for its identity (and after a change of channel).
  virtual void SendIdRequest() {}
  virtual void RequestMemoryNames() {}

protected:
  // Whether the device counts as open (IsActive, RequestId).
  virtual bool Active() const { return m_active; }
  // Stops the device's requests and their timers (CancelRequests, Close).
  virtual void StopRequests() {}
  // Sends the requests that read the unit's program (RequestProgram).
  virtual void ReadUnitProgram() {}
  // Closes the device's link, takes the configuration text and opens the link again (Connect).
  virtual void ReopenLink(const char*) {}
  // Closes the device's link (port or MIDI buffers) after its requests were cancelled.
  virtual void CloseLink() {}
  // The device's model back to "nothing read yet" (a change of channel reads again).
  virtual void ResetModel() {}
  // One received message: nonzero when taken.
  virtual int ProcessMessage(const uint8_t*, size_t) { return 1; }

  void MinorDeviceChanged() override;
  // Opening on minorId: one of the device's channels becomes the current one, the whole device keeps
  // it; false for any other id.
  bool TakeOpeningChannel(DWORD minorId);

  bool m_active = false;
  bool m_detected = false;
  bool m_programPending = true;
};

}  // namespace plugin
