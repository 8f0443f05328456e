// The command object against a line that holds replies to earlier commands:
// they are never taken for the answer to the command now sent.
#include <gtest/gtest.h>

#include <katesting/temp_registry.h>
#include <kaunits/pty_peer.h>
#include <kaunits/serial_registry.h>

#include <string>
#include <thread>
#include <vector>

#include "mm_comm.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(MmComm, RepliesToEarlierCommandsAreNotTakenForTheNextOnes) {
  struct Case {
    const char* what;
    const char* waiting;  // on the line before the query goes out
    const char* answer;   // what the system sends once the query came
  } cases[] = {
      {"a reply that came after its time-out", "J#a31ffff.", "J#a300abc."},
      {"a late reply still on its way", "", "J#a31ffff.J#a300abc."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    katesting::TempRegistry registry;
    PtyPeer line;
    ASSERT_TRUE(kaunits::RegisterSerialPort(5, line.DevicePath()));
    CSerialPort port;
    ASSERT_TRUE(port.Open(5, "38400,n,8,1"));
    ASSERT_TRUE(port.SetTimeouts(5000, 5000));
    if (*c.waiting) {
      kaunits::PumpLineInRealTime([&] {
        line.Send(Bytes(c.waiting));  // the port can read it once this returns
        return 1;
      });
    }
    mm::ModelImage model{};
    model.unitId = '3';
    CMediaMatrixComm comm;
    comm.Attach(&port, &model, nullptr);
    std::string query;
    std::thread system([&] {
      const std::vector<uint8_t> got = line.Receive(6, 5000);
      query.assign(got.begin(), got.end());
      line.Send(Bytes(c.answer));
    });
    uint16_t value = 0;
    EXPECT_TRUE(comm.QueryValue('a', '0', &value));
    system.join();
    EXPECT_EQ(query, "I#a30.");
    EXPECT_EQ(value, 0xabc);
  }
}

}  // namespace
