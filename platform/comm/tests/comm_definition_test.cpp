/*
 * Checks the text parser for port settings and the memory layout of the structures it works with.
 * The parsing tests begin from one shared starting DCB, run a table of strings through
 * ParseCommDefinition and compare the members afterwards. Accepted strings must replace the
 * settings they cover, and refused ones must leave the DCB byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "../comm_definition.h"

namespace {

using w32comm::ParseCommDefinition;

// The values differ from what most accepted strings ask for, so a member the parser forgets shows
// up: "19200,n,8,1" has to turn 7 odd 2 into 8 none 1 and clear all three flow flags.
DCB StartingDcb() {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = 9600;
  dcb.ByteSize = 7;
  dcb.Parity = ODDPARITY;
  dcb.StopBits = TWOSTOPBITS;
  dcb.fOutX = dcb.fInX = 1;
  dcb.fOutxCtsFlow = 1;
  dcb.XonChar = 0x11;
  return dcb;
}

TEST(CommDefinition, LayoutMatchesTheSystemStructure) {
  EXPECT_EQ(sizeof(DCB), 28u);
  EXPECT_EQ(offsetof(DCB, wReserved), 12u);
  EXPECT_EQ(offsetof(DCB, ByteSize), 18u);
  EXPECT_EQ(offsetof(DCB, EvtChar), 25u);
  EXPECT_EQ(sizeof(COMMTIMEOUTS), 20u);
  EXPECT_EQ(sizeof(COMSTAT), 12u);
  DCB dcb{};
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
  uint32_t flags;
  // Bit-fields have no address, so the flag word is copied out from offset 8, behind the two
  // 4-byte members DCBlength and BaudRate.
  std::memcpy(&flags, reinterpret_cast<const char *>(&dcb) + 8, 4);
  // DTR enable is 1 at bit 4 and RTS handshake is 2 at bit 12, giving 0x2010.
  EXPECT_EQ(flags, (1u << 4) | (2u << 12));
}

// Flow flags are reset even when unnamed: the plain "baud=" case starts with them at 1 and expects
// 0.
TEST(CommDefinition, BothFormsSetTheNamedMembers) {
  struct Case {
    const char *text;
    DWORD baud;
    BYTE parity, data, stop;
    DWORD dtr, rts, inX, outX, cts;
  } cases[] = {
      {"19200,n,8,1", 19200, NOPARITY, 8, ONESTOPBIT, DTR_CONTROL_ENABLE, RTS_CONTROL_ENABLE, 0, 0, 0},
      {"19200,e,8,1", 19200, EVENPARITY, 8, ONESTOPBIT, DTR_CONTROL_ENABLE, RTS_CONTROL_ENABLE, 0, 0, 0},
      {"COM3: 38400,N,8,1", 38400, NOPARITY, 8, ONESTOPBIT, DTR_CONTROL_ENABLE, RTS_CONTROL_ENABLE, 0, 0, 0},
      {"96,o,7,2,x", 9600, ODDPARITY, 7, TWOSTOPBITS, DTR_CONTROL_ENABLE, RTS_CONTROL_ENABLE, 1, 1, 0},
      {"115200,n,8,1,p", 115200, NOPARITY, 8, ONESTOPBIT, DTR_CONTROL_HANDSHAKE, RTS_CONTROL_HANDSHAKE, 0, 0, 1},
      {"110,n,8", 110, NOPARITY, 8, TWOSTOPBITS, DTR_CONTROL_ENABLE, RTS_CONTROL_ENABLE, 0, 0, 0},
      {"baud=19200 parity=N data=8 stop=1", 19200, NOPARITY, 8, ONESTOPBIT, 0, 0, 0, 0, 0},
      {"baud=1200 parity=m data=5 stop=1.5 dtr=hs rts=on xon=on", 1200, MARKPARITY, 5, ONE5STOPBITS,
       DTR_CONTROL_HANDSHAKE, RTS_CONTROL_ENABLE, 1, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    DCB dcb = StartingDcb();
    ASSERT_TRUE(ParseCommDefinition(c.text, dcb));
    EXPECT_EQ(dcb.BaudRate, c.baud);
    EXPECT_EQ(dcb.Parity, c.parity);
    EXPECT_EQ(dcb.ByteSize, c.data);
    EXPECT_EQ(dcb.StopBits, c.stop);
    EXPECT_EQ(dcb.fDtrControl, c.dtr);
    EXPECT_EQ(dcb.fRtsControl, c.rts);
    EXPECT_EQ(dcb.fInX, c.inX);
    EXPECT_EQ(dcb.fOutX, c.outX);
    EXPECT_EQ(dcb.fOutxCtsFlow, c.cts);
    EXPECT_EQ(dcb.XonChar, 0x11);  // members the string does not name stay
  }
}

// Strings such as "baud=19200 colour=red" fail only after a valid part, so a parser that stored
// members as it went would be caught here.
TEST(CommDefinition, InvalidStringsLeaveTheDcbAlone) {
  for (const char *text : {"", "fast,n,8,1", "19200,q,8,1", "19200,n,9,1", "19200,n,8,3",
                           "19200,n,8,1,1,1", "baud=19200 parity", "baud=19200 colour=red",
                           "baud=0", "dtr=maybe"}) {
    SCOPED_TRACE(text);
    const DCB start = StartingDcb();
    DCB dcb = start;
    EXPECT_FALSE(ParseCommDefinition(text, dcb));
    EXPECT_EQ(std::memcmp(&dcb, &start, sizeof dcb), 0);
  }
  DCB dcb = StartingDcb();
  EXPECT_FALSE(ParseCommDefinition(nullptr, dcb));
}

}  // namespace
