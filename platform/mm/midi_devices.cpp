// The MIDI device lists: virtual ports, then raw MIDI devices.
#include <mutex>

#include "midi_device.h"

namespace w32mm {
namespace {

// Builds both device lists together on first use or on a refresh, and hands callers copies, so a
// later refresh does not change a list that a caller already holds. One lock covers the two lists
// and the flag.
std::mutex listLock;
std::vector<std::shared_ptr<MidiInDevice>> ins;
std::vector<std::shared_ptr<MidiOutDevice>> outs;
bool listed = false;

void ListLocked(bool refresh) {
  if (listed && !refresh) return;
  std::vector<std::shared_ptr<MidiInDevice>> in;
  std::vector<std::shared_ptr<MidiOutDevice>> out;
  for (UINT port = 0; port < W32_MIDI_VIRTUAL_PORTS; ++port) {
    in.push_back(VirtualMidiIn(port));
    out.push_back(VirtualMidiOut(port));
  }
  AddRawMidiDevices(&in, &out);
  // The new lists are filled aside and swapped in, so an exception while building leaves the old
  // ones in place.
  ins.swap(in);
  outs.swap(out);
  listed = true;
}

}  // namespace

std::vector<std::shared_ptr<MidiInDevice>> MidiInDevices(bool refresh) {
  std::lock_guard<std::mutex> lock(listLock);
  ListLocked(refresh);
  return ins;
}

std::vector<std::shared_ptr<MidiOutDevice>> MidiOutDevices(bool refresh) {
  std::lock_guard<std::mutex> lock(listLock);
  ListLocked(refresh);
  return outs;
}

}  // namespace w32mm
