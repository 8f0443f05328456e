// Replies of the DP2xx processors: each request's check and decoding on every
// medium, and the model's scales walked over what was accepted; then the
// device object itself reading a unit whose answers are the input, as the
// host's MIDI input hands them over while the object waits, and released.
//
// The device part reads the input as: byte 0 picks the configured unit type
// and the current channel; then one record for each request the object sends:
//   kind % 4 == 0  no answer (the request times out)
//   kind % 4 == 1  a raw message: a length byte and that many bytes
//   kind % 4 == 2  the reply frame to the request, its channel and section
//                  echoed and the rest of its bytes from the input
//   kind % 4 == 3  the reply frame to the request, every byte after the code
//                  from the input
// Requests left when the input ends get no answer.
#include <channel_model.h>
#include <fake_eq_host.h>
#include <unit_types.h>
#include <wire.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "CMyeq.h"
#include "headless_manual_clock.h"

namespace {

void CheckDecoder(const uint8_t* data, size_t size) {
  static const uint8_t kCodes[] = {dp2xx::kRequestHello,    dp2xx::kRequestForm,    dp2xx::kRequestDelay,
                                   dp2xx::kRequestGain,     dp2xx::kRequestHighPass, dp2xx::kRequestLowPass,
                                   dp2xx::kRequestFilter,   dp2xx::kRequestMute,    dp2xx::kRequestMemoryName,
                                   dp2xx::kRequestPhase,    dp2xx::kRequestConfig};
  for (int medium : {dp2xx::kRs232, dp2xx::kRs485, dp2xx::kMidi})
    for (uint8_t code : kCodes) {
      dp2xx::ProtocolState state;
      state.codeFormat = size > 0 ? data[0] & 1 : 0;
      // The channel and section the reply echoes, as if they were asked for.
      const size_t shift = medium == dp2xx::kMidi ? 1 : 0;
      const uint8_t channel = size > 7 + shift ? data[7 + shift] : 0;
      const uint8_t section = size > 8 + shift ? data[8 + shift] : 0;
      if (!dp2xx::TakeReply(medium, data, size, code, channel, section, &state)) continue;
      const dp2xx::ChannelRecord& c = state.channel;
      dp2xx::IndexToFreq(c.highPass.freq, c.highPass.form);
      dp2xx::IndexToFreq(c.lowPass.freq, c.lowPass.form);
      dp2xx::ShapeName(c.highPass.shape);
      dp2xx::LowPassTypeCode(c.lowPass.shape);
      dp2xx::IndexToOutputGain(c.gain);
      dp2xx::IndexToFreq(state.filter.freq, state.filter.form);
      dp2xx::IndexToBandwidth(state.filter.q);
      dp2xx::IndexToGain(state.filter.gain);
      uint8_t packed[4];
      dp2xx::EncodeFilter(state.codeFormat, state.filter, packed);
      if (c.filterCount > dp2xx::kFilters || state.info.inputs > dp2xx::kMaxInputs ||
          state.info.outputs > dp2xx::kMaxOutputs)
        __builtin_trap();
    }
}

// The unit of the input: each request answered by the next record.
struct Unit {
  Unit(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}
  const uint8_t* data;
  size_t size;
  size_t at = 1;
  struct Pending {
    std::vector<uint8_t> bytes;
    MIDIHDR header{};
  };
  std::list<Pending> pending;

  // The answer to a request frame; empty when none comes.
  std::vector<uint8_t> Answer(const uint8_t* bytes, size_t count) {
    dp2xx::ParsedFrame frame;
    if (!dp2xx::ParseFrame(dp2xx::kMidi, bytes, count, &frame) || frame.code < dp2xx::kRequestHello || at >= size)
      return {};
    const uint8_t kind = data[at++] % 4;
    if (kind == 0) return {};
    if (kind == 1) {
      size_t length = 0;
      if (at < size) {
        length = data[at++];
        length = std::min(length, size - at);
      }
      std::vector<uint8_t> raw(data + at, data + at + length);
      at += length;
      return raw;
    }
    // The reply's serial length less its head (7 bytes) and checksum is what follows the code.
    const size_t body = dp2xx::ReplyLength(frame.code) - 8;
    std::vector<uint8_t> payload;
    if (kind == 2) payload.assign(frame.payload.begin(), frame.payload.begin() + std::min<size_t>(2, frame.payload.size()));
    while (payload.size() < body && at < size) payload.push_back(data[at++]);
    payload.resize(body, 0);
    return dp2xx::BuildReply(dp2xx::kMidi, frame.type, frame.id, frame.code, payload);
  }
};

CMyeq* g_device = nullptr;

LRESULT CALLBACK MidiInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MM_MIM_LONGDATA && g_device) {
    g_device->ProcessExclusive(reinterpret_cast<MIDIHDR*>(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MidiInWindow() {
  static HWND window = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &MidiInProc;
    wc.lpszClassName = "Dp2xxFuzzMidiIn";
    RegisterClassA(&wc);
    return CreateWindowA("Dp2xxFuzzMidiIn", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  }();
  return window;
}

void CheckDevice(const uint8_t* data, size_t size) {
  if (size == 0) return;
  static const char* const kConfigs[] = {"MIDI, ID 1, TYPE DP200", "MIDI, ID 1, TYPE DP202", "MIDI, ID 1, TYPE MX8600",
                                         "MIDI, ID 1, TYPE DP224", "MIDI, ID 1, TYPE DP226"};
  const char* config = kConfigs[data[0] % 5];
  const BYTE channel = static_cast<BYTE>((data[0] / 5) % dp2xx::kChannels);
  Unit unit(data, size);
  FakeEqHost host;
  const HWND midiIn = MidiInWindow();
  host.onSend = [&](const uint8_t* bytes, size_t count) {
    std::vector<uint8_t> answer = unit.Answer(bytes, count);
    if (answer.empty()) return;
    Unit::Pending& reply = unit.pending.emplace_back();
    reply.bytes = std::move(answer);
    reply.header.lpData = reinterpret_cast<LPSTR>(reply.bytes.data());
    reply.header.dwBufferLength = reply.header.dwBytesRecorded = static_cast<DWORD>(reply.bytes.size());
    PostMessageA(midiIn, MM_MIM_LONGDATA, 0, reinterpret_cast<LPARAM>(&reply.header));
  };
  CMyeq* device = new CMyeq;
  device->AddRef();
  g_device = device;
  device->Init(&host, 0x0606);
  if (device->Open(config, channel, nullptr) == S_OK) {
    device->RequestProgram();
    device->ReadMemoryName(1, dp2xx::IsInputChannel(channel));
    for (EqFilterHandle h = 0; h < 32; ++h) {
      float value = 0;
      device->GetFreq(&value, h);
      device->GetGain(&value, h);
      device->GetBandwidth(&value, h);
    }
    for (int n = 0; n <= 255; ++n)
      if (std::strlen(device->ConfigName(n)) > 32) __builtin_trap();
    device->Close();
  }
  // Replies nobody waited for are dropped with the object.
  MSG message;
  while (PeekMessageA(&message, midiIn, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  g_device = nullptr;
  device->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::runHeadlessOnManualClock();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDecoder(data, size);
  CheckDevice(data, size);
  return 0;
}
