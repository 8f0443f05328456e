// The device host's MIDI ports on a virtual port: input handed to the current
// plug-in and requeued, the plug-ins' sends, and closing.
#include "device_host_rig.h"
#include <katesting/message_window.h>

#include <kaunits/midi_peer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

class Peer : public katesting::MidiPeer {
public:
  Peer() : MidiPeer(0) {}
  std::vector<Bytes> received;

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override { received.emplace_back(bytes, bytes + count); }
};

MinorDevice Channel(BYTE id, const char* name) {
  MinorDevice entry{};
  entry.id = id;
  entry.flags = kMinorDeviceActive;
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
  return entry;
}

class HostMidiTest : public DeviceHostRig {
protected:
  void Prepare() override {
    services.mainWindow = katesting::MakeMessageWindow();
    services.midiPort = 0;
    a.maxMessageSize = 4096;
  }
  void SetUp() override {
    DeviceHostRig::SetUp();
    channels = {Channel(255, "A1")};
    a.configure = [this](char*, WORD, WORD* count, MinorDevice** entries, EqDeviceHandle) {
      *count = static_cast<WORD>(channels.size());
      *entries = channels.data();
      return S_OK;
    };
    ASSERT_NE(eq->AddDevice(reinterpret_cast<DeviceType*>(a.cookie)), nullptr);
  }
  void TearDown() override {
    DeviceHostRig::TearDown();
    DestroyWindow(services.mainWindow);
  }
  // The main frame's handlers of the driver's messages.
  std::vector<int> Dispatch() {
    std::vector<int> results;
    for (const MSG& m : katesting::TakeMessages(services.mainWindow, MM_MIM_DATA, MM_MIM_LONGDATA)) {
      if (m.message == MM_MIM_DATA)
        eq->ProcessShort(static_cast<BYTE>(m.lParam), static_cast<BYTE>(m.lParam >> 8), static_cast<BYTE>(m.lParam >> 16));
      else if (m.message == MM_MIM_LONGDATA)
        results.push_back(eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(m.lParam)));
    }
    return results;
  }

  Peer peer;
  std::vector<MinorDevice> channels;
};
}  // namespace

TEST_F(HostMidiTest, InputReachesTheCurrentPluginAndBuffersGoBack) {
  ASSERT_EQ(eq->Open("A1", ""), 1);
  ASSERT_NE(eq->m_midiIn, nullptr);
  ASSERT_NE(eq->m_midiOut, nullptr);
  // Ten buffers of the largest message size, header included.
  for (MIDIHDR* header : eq->m_midiHeaders) {
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->dwBufferLength, 4096u - sizeof(MIDIHDR));
  }
  EXPECT_EQ(reinterpret_cast<BYTE*>(eq->m_midiHeaders[9]) - reinterpret_cast<BYTE*>(eq->m_midiHeaders[0]), 9 * 4096);

  peer.Send({0xB3, 0x07, 0x64});
  peer.Send({0xF0, 0x00, 0x01, 0x36, 0x7F, 0xF7});
  EXPECT_EQ(Dispatch(), std::vector<int>{7});  // the plug-in's result
  EXPECT_EQ(a.shortMessages, std::vector<std::string>{"B3 07 64"});
  ASSERT_EQ(a.exclusive.size(), 1u);
  EXPECT_EQ(a.exclusive[0], (Bytes{0xF0, 0x00, 0x01, 0x36, 0x7F, 0xF7}));

  // Busy: dropped, yet every buffer is back with the driver.
  services.busy = 1;
  for (int i = 0; i < 12; ++i) peer.Send({0xF0, 0x11, static_cast<uint8_t>(i), 0xF7});
  peer.Send({0x90, 0x3C, 0x40});
  std::vector<int> results = Dispatch();
  EXPECT_EQ(results, std::vector<int>(10, 0));  // two messages found no buffer, as on a cable
  EXPECT_EQ(a.exclusive.size(), 1u);
  EXPECT_EQ(a.shortMessages.size(), 1u);
  for (MIDIHDR* header : eq->m_midiHeaders) EXPECT_TRUE(header->dwFlags & MHDR_INQUEUE);
  services.busy = 0;
  peer.Send({0xF0, 0x22, 0xF7});
  EXPECT_EQ(Dispatch(), std::vector<int>{7});
  EXPECT_EQ(a.exclusive.back(), (Bytes{0xF0, 0x22, 0xF7}));

  // A header from elsewhere (a stale message) is neither passed on nor queued.
  MIDIHDR stale{};
  EXPECT_EQ(eq->ProcessExclusive(&stale), 0);
  EXPECT_FALSE(stale.dwFlags & MHDR_INQUEUE);

  // Closing returns the buffers and drops their waiting notices.
  peer.Send({0xF0, 0x33, 0xF7});
  eq->Close();
  EXPECT_EQ(eq->m_midiIn, nullptr);
  EXPECT_EQ(eq->m_midiBlock, nullptr);
  EXPECT_TRUE(katesting::TakeMessages(services.mainWindow, MM_MIM_LONGDATA, MM_MIM_LONGDATA).empty());
}

TEST_F(HostMidiTest, PluginsSendOnlyAsTheCurrentType) {
  ASSERT_EQ(eq->Open("A1", ""), 1);
  IEqHost* host = a.host;
  EXPECT_EQ(host->SendShortMessage(b.cookie, 2, 0xC0, 5, 0), 1);
  EXPECT_EQ(host->SendShortMessage(a.cookie, 2, 0xC0, 5, 0), 0);
  EXPECT_EQ(eq->SendProgramChange(0, 1), 1);
  EXPECT_EQ(eq->SendProgramChange(15, 128), 1);
  EXPECT_EQ(peer.received, (std::vector<Bytes>{{0xC2, 0x05}, {0xC0, 0x00}, {0xCF, 0x7F}}));
  peer.received.clear();

  // A long message: sent when done, skipped while the driver still has it.
  BYTE data[] = {0xF0, 0x00, 0x01, 0x36, 0x10, 0xF7};
  MIDIHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(data);
  header.dwBufferLength = sizeof data;
  EXPECT_EQ(host->SendLongMessage(a.cookie, &header), 0);
  EXPECT_TRUE(peer.received.empty());  // never sent: not done
  header.dwFlags = MHDR_DONE;
  EXPECT_EQ(host->SendLongMessage(b.cookie, &header), 1);
  EXPECT_EQ(host->SendLongMessage(a.cookie, &header), 0);
  data[4] = 0x11;  // the plug-in may change its data between sends
  EXPECT_EQ(host->SendLongMessage(a.cookie, &header), 0);
  EXPECT_EQ(peer.received, (std::vector<Bytes>{{0xF0, 0x00, 0x01, 0x36, 0x10, 0xF7}, {0xF0, 0x00, 0x01, 0x36, 0x11, 0xF7}}));

  eq->Close();
  EXPECT_EQ(host->SendLongMessage(a.cookie, &header), 1);
  EXPECT_EQ(eq->SendProgramChange(0, 1), 0);
}

TEST_F(HostMidiTest, AnOutputThatWillNotCloseIsForgottenAfterItsRetries) {
  ASSERT_EQ(eq->Open("A1", ""), 1);
  // Closed behind the host's back: every close the host tries now fails.
  ASSERT_EQ(midiOutClose(eq->m_midiOut), MMSYSERR_NOERROR);
  auto start = std::chrono::steady_clock::now();
  eq->Close();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(elapsed.count(), 102);
  EXPECT_EQ(eq->m_midiOut, nullptr);
}

TEST_F(HostMidiTest, WithoutAnOutputTheInputClosesAndTheDeviceStillOpens) {
  HMIDIOUT taken = nullptr;
  ASSERT_EQ(midiOutOpen(&taken, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  a.calls.clear();
  EXPECT_EQ(eq->Open("A1", ""), 1);
  EXPECT_EQ(eq->m_midiIn, nullptr);
  EXPECT_EQ(eq->m_midiOut, nullptr);
  EXPECT_EQ(eq->m_midiBlock, nullptr);
  EXPECT_NE(std::find(a.calls.begin(), a.calls.end(), "Open COM1 255"), a.calls.end());
  EXPECT_EQ(a.host->SendShortMessage(a.cookie, 0, 0xC0, 1, 0), 1);
  midiOutClose(taken);
}
