// One channel of a configured external device, as the device host and the
// device plug-ins exchange it: a packed 22-byte record (entry i of an array at
// byte 22 * i).
#pragma once

#include <win32/types.h>
#include <win32/window_text.h>

#include <cstring>

// The id that marks the entry naming the device as a whole.
constexpr BYTE kMinorDeviceWhole = 255;
// Flag bit 0: the channel is offered in channel lists and may be selected.
constexpr BYTE kMinorDeviceActive = 0x01;
// Longest channel name: 19 characters and the terminating zero.
constexpr int kMinorDeviceNameSize = 20;

struct MinorDevice {
  BYTE id;
  BYTE flags;
  char name[kMinorDeviceNameSize];
};
static_assert(sizeof(MinorDevice) == 22, "MinorDevice is exchanged with plug-ins as 22 bytes");

// A record with that id and flags and the name cut to 19 bytes of whole letters.
inline MinorDevice MakeMinorDevice(BYTE id, BYTE flags, const char* name) {
  MinorDevice entry{};
  entry.id = id;
  entry.flags = flags;
  W32CopyText(entry.name, sizeof entry.name, name);
  return entry;
}

// One entry of the channel list the host hands to the current device plug-in.
typedef char ChannelListName[kMinorDeviceNameSize];
