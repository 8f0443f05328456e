// The device plug-ins that talk through the host's MIDI ports, as the host
// drives them: each created through COM from its built library in the
// program folder's Devices/, opened on its unit, then handed what arrives on
// the wire (short messages and system-exclusive blocks, cut anywhere) between
// timer ticks and requests, on the manual clock.
//
// Input: byte 0 picks the plug-in; then records, each a kind byte and its data:
//   kind % 4 == 0  a short message: three bytes
//   kind % 4 == 1  a system-exclusive block: a length byte and that many bytes
//   kind % 4 == 2  a timer tick: one byte, the elapsed time in tens of milliseconds
//   kind % 4 == 3  a request: one byte, which (identity, program, a filter sent)
#include <fake_eq_host.h>
#include <plugin_description.h>
#include <plugins/eq_device.h>
#include <win32/com.h>
#include <win32/kernel.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "headless_manual_clock.h"

namespace {

struct Plugin {
  const char* name;
  const char* config;
  CLSID clsid;
  bool usable;
  unsigned driven;  // inputs that reached the opened unit
};

// (The Richmond matrix's plug-in is not among them: its first open shows a
// note that waits for the user.)
Plugin g_plugins[] = {
    {"eqlink28", "MIDI 1", {}, false, 0}, {"eqlink29", "MIDI 1", {}, false, 0},
    {"eqlink33", "MIDI 1", {}, false, 0}, {"eqlink34", "Addr 1", {}, false, 0},
    {"eqlink36", "MIDI 1", {}, false, 0}, {"eqlink06", "MIDI, ID 1, TYPE DP226", {}, false, 0},
};

// Registers each plug-in as the host does for its description. The library
// stays loaded for the whole run: the fuzzer keeps the coverage counters of
// every instrumented library it has seen, and an unloaded one leaves it
// counting into unmapped memory.
bool Register(Plugin& plugin, const std::string& devices) {
  PluginDescription description;
  if (!ReadPluginDescription((devices + plugin.name + ".tdv").c_str(), description) || !description.IsUsable()) {
    std::fprintf(stderr, "plugin_midi_wire: no usable description of %s\n", plugin.name);
    return false;
  }
  HMODULE library = LoadLibrary((devices + description.file).c_str());
  if (!library) {
    std::fprintf(stderr, "plugin_midi_wire: cannot load %s (error %u)\n", description.file.c_str(),
                 static_cast<unsigned>(GetLastError()));
    return false;
  }
  auto entry = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
  const bool registered = entry && entry() == S_OK;
  if (!registered) std::fprintf(stderr, "plugin_midi_wire: %s did not register\n", plugin.name);
  plugin.clsid = description.clsid;
  return registered;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::runHeadlessOnManualClock();
  CoInitialize(nullptr);
  const char* bin = std::getenv("KA_BIN_DIR");
  const std::string devices = std::string(bin ? bin : ".") + "/Devices/";
  int usable = 0;
  for (Plugin& plugin : g_plugins) usable += plugin.usable = Register(plugin, devices);
  return usable > 0 ? 0 : 1;
}

// The replay's verdict: every plug-in listed took at least one input.
extern "C" int FuzzReplayVerdict() {
  int missed = 0;
  for (const Plugin& plugin : g_plugins) {
    if (plugin.driven > 0) continue;
    std::fprintf(stderr, "plugin_midi_wire: no input reached %s\n", plugin.name);
    ++missed;
  }
  return missed == 0 ? 0 : 1;
}

// -1 (an input the fuzzer does not keep) when it reached no opened unit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return -1;
  Plugin& plugin = g_plugins[data[0] % (sizeof g_plugins / sizeof g_plugins[0])];
  if (!plugin.usable) return -1;
  IEqDevice* device = nullptr;
  if (CoCreateInstance(plugin.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IEqDevice,
                       reinterpret_cast<void**>(&device)) != S_OK)
    return -1;
  FakeEqHost host;
  const bool opened = device->Init(&host, 1) == S_OK && device->Open(plugin.config, 0, nullptr) == S_OK;
  if (opened) {
    ++plugin.driven;
    std::vector<uint8_t> block;
    for (size_t at = 1; at < size;) {
      const uint8_t kind = data[at++] % 4;
      if (kind == 0 && at + 3 <= size) {
        device->ProcessShortMessage(data[at], data[at + 1], data[at + 2]);
        at += 3;
      } else if (kind == 1 && at < size) {
        const size_t wanted = data[at++];
        const size_t length = std::min(wanted, size - at);
        block.assign(data + at, data + at + length);
        at += length;
        MIDIHDR header{};
        header.lpData = reinterpret_cast<LPSTR>(block.data());
        header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(block.size());
        header.dwFlags = MHDR_DONE;
        device->ProcessExclusive(&header);
      } else if (kind == 2 && at < size) {
        const DWORD elapsed = data[at++] * 10u;
        W32ClockAdvance(elapsed);
        device->OnTimer(elapsed);
      } else if (kind == 3 && at < size) {
        switch (data[at++] % 3) {
          case 0: device->RequestId(); break;
          case 1: device->RequestProgram(); break;
          default: device->SendFilter(0); break;
        }
      } else {
        break;
      }
    }
    device->Close();
  }
  device->Release();
  return opened ? 0 : -1;
}
