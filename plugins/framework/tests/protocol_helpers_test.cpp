// What the plug-ins' protocol and filter files share: one timer tick at a
// time, count-down timers, handle lists handed to the host and ordered by
// frequency, the value slots' answers, the protocol log's lines and hex rows,
// received system-exclusive messages, a unit found or lost and a program read.
#include <gtest/gtest.h>

#include <format_text.h>
#include <handle_list.h>
#include <hex_rows.h>
#include <received_exclusive.h>
#include <tick_timers.h>
#include <tqlog.h>
#include <unit_presence.h>

#include <string>
#include <vector>

namespace {

// The guard holds a reference to the caller's flag: it sets the flag only if it finds it clear,
// and its destructor clears the flag only if this guard was the one that set it.
TEST(TickTimers, AGuardEntersOnlyWhenNoTickIsUnderWayAndClearsOnlyWhatItSet) {
  bool busy = false;
  {
    const plugin::TickGuard outer(busy);
    EXPECT_TRUE(outer.Entered());
    EXPECT_TRUE(busy);
    {
      // A tick arriving while one is handled does nothing and leaves the flag to the outer one.
      const plugin::TickGuard inner(busy);
      EXPECT_FALSE(inner.Entered());
    }
    // Had the inner guard cleared the flag on leaving its scope, a further tick could enter while
    // the outer one is still at work.
    EXPECT_TRUE(busy);
  }
  EXPECT_FALSE(busy);
}

// RunOut subtracts the elapsed time in place and returns true only for the call that takes a
// positive timer to zero or below.
TEST(TickTimers, ATimerRunsOutOnceAtZeroOrBelowAndAStoppedOneNever) {
  struct Case {
    int timer, elapsed;
    bool runsOut;
    int after;
  };
  // An overshoot is not carried over: 100 less 250 is stored as 0, not -150. A timer already at 0
  // or below counts as stopped and is left as it is, so -20 stays -20.
  const Case cases[] = {
      {100, 30, false, 70}, {100, 100, true, 0}, {100, 250, true, 0}, {1, 1, true, 0},
      {0, 50, false, 0},    {-20, 50, false, -20}, {100, 0, false, 100},
  };
  for (const Case& c : cases) {
    int timer = c.timer;
    EXPECT_EQ(plugin::RunOut(timer, c.elapsed), c.runsOut) << c.timer << " - " << c.elapsed;
    EXPECT_EQ(timer, c.after) << c.timer << " - " << c.elapsed;
  }
  // Once out it stays stopped until set again.
  int timer = 10;
  EXPECT_TRUE(plugin::RunOut(timer, 10));
  EXPECT_FALSE(plugin::RunOut(timer, 10));
}

// LineTick reads the line first, then counts down the response timer, then the reread timer, and
// calls the matching callback when one runs out. It answers S_OK even when the busy flag turns the
// tick away.
TEST(TickTimers, ALineTickReadsThenRunsBothTimersAndAReenteredTickDoesNothing) {
  bool busy = false;
  int response = 100, reread = 250;
  std::vector<std::string> calls;
  auto tick = [&](int elapsed) {
    return plugin::LineTick(
        busy, elapsed, response, reread, [&] { calls.push_back("read"); }, [&] { calls.push_back("timed out"); },
        [&] { calls.push_back("due"); });
  };
  EXPECT_EQ(tick(100), S_OK);
  EXPECT_EQ(calls, (std::vector<std::string>{"read", "timed out"}));
  EXPECT_EQ(reread, 150);
  calls.clear();
  // The turned-away tick uses up no time either: 200 would have run out the remaining 150, yet
  // reread stays at 150.
  busy = true;  // a tick under way
  EXPECT_EQ(tick(200), S_OK);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(reread, 150);
  busy = false;
  // The response timer reached 0 in the first tick and is stopped, so only reread runs out here,
  // 150 less 200.
  EXPECT_EQ(tick(200), S_OK);
  EXPECT_EQ(calls, (std::vector<std::string>{"read", "due"}));
  EXPECT_FALSE(busy);
}

// A device answering frequencies from a table: handles 0..n-1 are valid.
struct FrequencyTable {
  std::vector<float> hz;
  // The second lambda indexes the table without a check, so it relies on the first having accepted
  // the handle.
  HRESULT GetFreq(float* frequency, LONG handle) {
    return plugin::ReadHandleValue(
        frequency, handle, [&](int h) { return h >= 0 && h < static_cast<int>(hz.size()); },
        [&](int h) { return hz[h]; });
  }
};

// The host gets a pointer into the vector itself, not a copy, so it holds only until the list
// reallocates or is destroyed.
TEST(HandleLists, TheHostGetsTheListOrNullWhenEmptyAndEitherPointerMayBeMissing) {
  std::vector<EqFilterHandle> list = {3, 1};
  EqFilterHandle* handles = nullptr;
  DWORD count = 99;
  EXPECT_EQ(plugin::HandOutList(list, &handles, &count), S_OK);
  EXPECT_EQ(handles, list.data());
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(plugin::HandOutList(list, nullptr, &count), S_OK);
  EXPECT_EQ(plugin::HandOutList(list, &handles, nullptr), S_OK);

  // A list emptied after use still has its memory: the host gets no pointer into it.
  list.clear();
  // The pointer still holds the address from the earlier calls, so the null below shows that it
  // was overwritten.
  EXPECT_EQ(plugin::HandOutList(list, &handles, &count), S_OK);
  EXPECT_EQ(handles, nullptr);
  EXPECT_EQ(count, 0u);

  // For a single handle the pointer leads to the caller's own variable, which must outlive the
  // host's use of it.
  EqFilterHandle kept = 7;
  EXPECT_EQ(plugin::HandOutOne(&kept, &handles, &count), S_OK);
  EXPECT_EQ(handles, &kept);
  EXPECT_EQ(count, 1u);
}

// In list order the frequencies are 1000, 1000, 100, 50 and 100. Handle 2 stays ahead of 0 at 1000
// Hz because it came first in the list, not because of its number.
TEST(HandleLists, SortedByFrequencyEqualOnesKeepTheirOrder) {
  FrequencyTable device{{1000.0f, 100.0f, 1000.0f, 50.0f, 100.0f}};
  std::vector<EqFilterHandle> list = {2, 0, 1, 3, 4};
  plugin::SortByFrequency(list, device);
  EXPECT_EQ(list, (std::vector<EqFilterHandle>{3, 1, 4, 2, 0}));
}

TEST(HandleLists, AValueIsAnsweredForAValidHandleOnlyWhichCountsInItsLowSixteenBits) {
  FrequencyTable device{{125.0f, 8000.0f}};
  float hz = -1.0f;
  EXPECT_EQ(device.GetFreq(&hz, 1), S_OK);
  EXPECT_EQ(hz, 8000.0f);
  EXPECT_EQ(device.GetFreq(&hz, 0x30000), S_OK);  // high bits ignored: handle 0
  EXPECT_EQ(hz, 125.0f);
  // A value no table entry has, to show that refused handles leave the output untouched.
  hz = -1.0f;
  EXPECT_EQ(device.GetFreq(&hz, 2), -1);
  EXPECT_EQ(device.GetFreq(&hz, 0xFFFF), -1);  // -1 after sign extension
  EXPECT_EQ(hz, -1.0f);
  EXPECT_EQ(device.GetFreq(nullptr, 0), -1);
}

// Global because the sink is a plain function; it outlives each test, so the fixture clears it
// before use.
std::string g_logged;
void Keep(void*, uint32_t, const char* text, size_t length) { g_logged.append(text, length); }

class ProtocolLog : public ::testing::Test {
protected:
  void SetUp() override {
    g_logged.clear();
    _initLogging(nullptr, 0, 128, 0);
    tqlogSetSink(Keep, nullptr);
  }
  // Takes the sink out again so that later tests in this process do not log into the string.
  void TearDown() override {
    tqlogSetSink(nullptr, nullptr);
    _initLogging(nullptr, 0, 0, 0);
  }
};

TEST_F(ProtocolLog, BytesGoSixteenToARowAndTheLastRowHoldsTheRest) {
  // 18 bytes make one full row and a row of two; the values wrap past FF, so the last two are 00
  // and 01.
  std::vector<uint8_t> bytes(18);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0xF0 + i);
  plugin::LogHexRows(bytes.data(), bytes.size());
  EXPECT_EQ(g_logged,
            "\tF0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF \n"
            "\t00 01 \n");
  g_logged.clear();
  plugin::LogHexRows(bytes.data(), 0);
  EXPECT_EQ(g_logged, "");
}

TEST_F(ProtocolLog, AReceivedMessageIsReadWithinItsBufferAndLogged) {
  uint8_t bytes[6] = {0xF0, 0x01, 0x02, 0x03, 0xF7, 0x55};
  MIDIHDR header = {};
  header.lpData = reinterpret_cast<LPSTR>(bytes);
  header.dwBufferLength = 5;
  header.dwBytesRecorded = 6;  // more than the buffer holds: only the buffer counts
  size_t size = 99;
  // The size is the smaller of buffer length and recorded bytes, here 5 of 6, and the result
  // points into the header's own buffer.
  EXPECT_EQ(plugin::ReceivedExclusive(&header, &size), bytes);
  EXPECT_EQ(size, 5u);
  EXPECT_NE(g_logged.find("CMyeq::ProcessExclusive data:"), std::string::npos);

  // Now the recorded count is the smaller one. The three bytes lack the closing F7 and are still
  // handed back, so completeness is not checked here.
  header.dwBytesRecorded = 3;
  EXPECT_EQ(plugin::ReceivedExclusive(&header, &size), bytes);
  EXPECT_EQ(size, 3u);

  header.lpData = nullptr;
  EXPECT_EQ(plugin::ReceivedExclusive(&header, &size), nullptr);
  EXPECT_EQ(size, 0u);
  size = 99;
  EXPECT_EQ(plugin::ReceivedExclusive(nullptr, &size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST(FormatText, LinesAreFormattedAndCutAt255Characters) {
  EXPECT_EQ(plugin::FormatText("\t\t(%02x)  %s\n", 0x7F, "Unit"), "\t\t(7f)  Unit\n");
  const std::string cut = plugin::FormatText("%s", std::string(400, 'x').c_str());
  EXPECT_EQ(cut, std::string(255, 'x'));
}

// SetDetected stores the new state in the flag and returns whether it differs from the old one.
TEST(UnitPresence, TheHostHearsOfAUnitOnlyWhenItIsNewlyFoundOrLost) {
  struct Case {
    bool was, now, changed;
  };
  for (const Case c : {Case{false, true, true}, Case{true, true, false}, Case{true, false, true},
                       Case{false, false, false}}) {
    bool detected = c.was;
    EXPECT_EQ(plugin::SetDetected(detected, c.now), c.changed) << c.was << " -> " << c.now;
    EXPECT_EQ(detected, c.now);
  }
}

const plugin::DeviceIdentity kNames = {"Maker Model", "Model", "1.0"};

// A device whose program is one number.
class OneNumberDevice final : public plugin::ProgramDevice {
public:
  OneNumberDevice() : ProgramDevice(kNames, "<No Program>") {}
  int program = 0, snapshot = 0;

protected:
  void CopySnapshot() override { snapshot = program; }
  bool DiffersFromSnapshot() const override { return program != snapshot; }
  std::string DefaultPortDescription() const override { return "COM 1"; }
};

TEST(UnitPresence, AProgramReadCountsAsStoredWhenASnapshotIsDueElseIsCompared) {
  // The device is counted, not deleted here: the Release at the end matches this AddRef.
  OneNumberDevice& device = *new OneNumberDevice;
  device.AddRef();
  bool snapshotNeeded = true;
  device.program = 5;
  // With the flag set, program 5 is copied to the snapshot and the flag is cleared, so the next
  // read is compared instead.
  plugin::TakeUnitProgram(device, snapshotNeeded);
  EXPECT_FALSE(snapshotNeeded);
  EXPECT_EQ(device.snapshot, 5);
  EXPECT_FALSE(device.Modified());

  // Read again with another program: compared, not taken as stored.
  device.program = 6;
  plugin::TakeUnitProgram(device, snapshotNeeded);
  EXPECT_EQ(device.snapshot, 5);
  EXPECT_TRUE(device.Modified());
  device.Release();
}

}  // namespace
