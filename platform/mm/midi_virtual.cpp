// Virtual MIDI ports: the program's devices on one side, a peer in the same process on the other.
#include <array>
#include <mutex>

#include "midi_device.h"

namespace w32mm {
namespace {

// Connects the program and a peer through a fixed table of ports. An open input is a stream stored
// in the port, an open output is a flag, and the peer is a callback with its context. Send calls
// the peer on the sender's thread; W32MidiPeerSend passes bytes to the stream, which parses and
// delivers them on the peer's thread. Each port's mutex guards its fields, and both directions
// copy what they need under it and call out after releasing it, so a callback can use the same
// port again.
struct VirtualPort {
  std::mutex mutex;
  W32MidiPeerCallback peer = nullptr;
  void *context = nullptr;
  std::shared_ptr<MidiInStream> in;
  bool outOpen = false;
};

// Lives until the process ends, as the handles of the ports do.
std::array<VirtualPort, W32_MIDI_VIRTUAL_PORTS> &Ports() {
  static auto *ports = new std::array<VirtualPort, W32_MIDI_VIRTUAL_PORTS>;
  return *ports;
}

// Ports count from 0 and names from 1, so port 0 is "Virtual MIDI 1".
std::string PortName(UINT port) { return "Virtual MIDI " + std::to_string(port + 1); }

class VirtualIn : public MidiInDevice {
 public:
  explicit VirtualIn(UINT port) : port_(port) {}
  std::string Name() const override { return PortName(port_); }
  MMRESULT Attach(const std::shared_ptr<MidiInStream> &stream) override {
    VirtualPort &p = Ports()[port_];
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.in) return MMSYSERR_ALLOCATED;
    p.in = stream;
    return MMSYSERR_NOERROR;
  }
  void Detach(MidiInStream *stream) override {
    VirtualPort &p = Ports()[port_];
    std::lock_guard<std::mutex> lock(p.mutex);
    // The stream is compared first, so a late call for an earlier stream leaves the present one
    // attached.
    if (p.in.get() == stream) p.in.reset();
  }

 private:
  const UINT port_;
};

class VirtualOut : public MidiOutDevice {
 public:
  explicit VirtualOut(UINT port) : port_(port) {}
  std::string Name() const override { return PortName(port_); }
  MMRESULT Open() override {
    VirtualPort &p = Ports()[port_];
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.outOpen) return MMSYSERR_ALLOCATED;
    p.outOpen = true;
    return MMSYSERR_NOERROR;
  }
  void Close() override {
    VirtualPort &p = Ports()[port_];
    std::lock_guard<std::mutex> lock(p.mutex);
    p.outOpen = false;
  }
  MMRESULT Send(const uint8_t *bytes, size_t count) override {
    VirtualPort &p = Ports()[port_];
    W32MidiPeerCallback peer;
    void *context;
    {
      // Callback and context are read under one lock, so a peer is not called with the context of
      // another.
      std::lock_guard<std::mutex> lock(p.mutex);
      peer = p.peer;
      context = p.context;
    }
    // Without a peer the bytes go nowhere, as on a port with no cable.
    if (peer != nullptr) peer(context, port_, bytes, DWORD(count));
    return MMSYSERR_NOERROR;
  }

 private:
  const UINT port_;
};

}  // namespace

// Each port's object is made once and returned again on later calls, so a refreshed device list
// still holds the same object. The port is not checked here and must be below
// W32_MIDI_VIRTUAL_PORTS.
std::shared_ptr<MidiInDevice> VirtualMidiIn(UINT port) {
  static std::array<std::shared_ptr<MidiInDevice>, W32_MIDI_VIRTUAL_PORTS> made;
  static std::once_flag once;
  std::call_once(once, [] {
    for (UINT i = 0; i < W32_MIDI_VIRTUAL_PORTS; ++i) made[i] = std::make_shared<VirtualIn>(i);
  });
  return made[port];
}

std::shared_ptr<MidiOutDevice> VirtualMidiOut(UINT port) {
  static std::array<std::shared_ptr<MidiOutDevice>, W32_MIDI_VIRTUAL_PORTS> made;
  static std::once_flag once;
  std::call_once(once, [] {
    for (UINT i = 0; i < W32_MIDI_VIRTUAL_PORTS; ++i) made[i] = std::make_shared<VirtualOut>(i);
  });
  return made[port];
}

}  // namespace w32mm

using namespace w32mm;

BOOL W32MidiAttachPeer(UINT port, W32MidiPeerCallback callback, void *context) {
  if (port >= W32_MIDI_VIRTUAL_PORTS) return FALSE;
  VirtualPort &p = Ports()[port];
  std::lock_guard<std::mutex> lock(p.mutex);
  p.peer = callback;
  // A null callback unplugs the peer, and its context is forgotten with it.
  p.context = callback != nullptr ? context : nullptr;
  return TRUE;
}

BOOL W32MidiPeerSend(UINT port, const BYTE *bytes, DWORD count) {
  if (port >= W32_MIDI_VIRTUAL_PORTS || (bytes == nullptr && count > 0)) return FALSE;
  std::shared_ptr<MidiInStream> in;
  {
    VirtualPort &p = Ports()[port];
    std::lock_guard<std::mutex> lock(p.mutex);
    in = p.in;
  }
  // The local shared_ptr keeps the stream alive through both calls. With no input attached the
  // bytes are discarded and the result is still TRUE.
  if (in) {
    in->Receive(bytes, count);
    in->Flush();
  }
  return TRUE;
}
