// MIDI devices: virtual ports and their peers, input buffers, message parsing, raw MIDI devices, errors.
#include <katesting/message_window.h>
#include <katesting/wait.h>

#include <kaunits/midi_peer.h>

#include "recorded_callbacks.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

using katesting::MakeMessageWindow;
using katesting::TakeMessages;

namespace {

using Bytes = std::vector<uint8_t>;

// Records what the program sends and answers a system-exclusive message
// with a note-on and then `reply` in two pieces.
class Peer : public katesting::MidiPeer {
 public:
  // Port 0 is also the default of OpenIn and OpenOut, so a test that names no port talks to this
  // peer.
  Peer() : MidiPeer(0) {}
  std::vector<Bytes> received;
  Bytes reply;

 protected:
  void OnMessage(const uint8_t *bytes, size_t count) override {
    received.emplace_back(bytes, bytes + count);
    // With no reply set the peer only records, which is what the tests of plain output rely on.
    if (count > 0 && bytes[0] == 0xF0 && !reply.empty()) {
      Send({0x91, 0x3C, 0x40});
      // The first piece ends without 0xF7, so the input has to keep the message open until the
      // second arrives. A reply must have at least ten bytes for the split.
      Send(Bytes(reply.begin(), reply.begin() + 10));
      Send(Bytes(reply.begin() + 10, reply.end()));
    }
  }
};

class Midi : public ::testing::Test {
 protected:
  void SetUp() override { window_ = MakeMessageWindow(); }
  void TearDown() override { DestroyWindow(window_); }
  // The range covers input and output messages together, which lets a test check their order
  // across both devices. A call whose result is dropped clears the queue.
  std::vector<MSG> Messages() { return TakeMessages(window_, MM_MIM_OPEN, MM_MOM_DONE); }
  HMIDIIN OpenIn(UINT port = 0) {
    HMIDIIN in = nullptr;
    EXPECT_EQ(midiInOpen(&in, port, DWORD_PTR(window_), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    return in;
  }
  // Opened without a callback, so the window receives nothing from this output.
  HMIDIOUT OpenOut(UINT port = 0) {
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, port, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    return out;
  }
  HWND window_ = nullptr;
  Peer peer_;
};

// The header points into `data` of the same object, so a copy would still point at the buffer of
// the original; the tests pass these by pointer.
struct InBuffer {
  explicit InBuffer(size_t size) : data(size) {
    header.lpData = data.data();
    header.dwBufferLength = DWORD(size);
  }
  Bytes Recorded() const { return Bytes(data.begin(), data.begin() + header.dwBytesRecorded); }
  std::vector<char> data;
  MIDIHDR header{};
};

TEST_F(Midi, LongMessageReachesThePeerWholeAndItsReplyArrivesAsLongData) {
  Bytes request(100), reply(200);
  // Only the low seven bits are used, because a byte of 0x80 or more inside the message would be a
  // status byte and end it. The two ends are then replaced by the start and end marks.
  for (size_t i = 0; i < request.size(); ++i) request[i] = uint8_t(i & 0x7F);
  request.front() = 0xF0;
  request.back() = 0xF7;
  for (size_t i = 0; i < reply.size(); ++i) reply[i] = uint8_t((i * 3) & 0x7F);
  reply.front() = 0xF0;
  reply.back() = 0xF7;
  peer_.reply = reply;

  HMIDIIN in = OpenIn();
  HMIDIOUT out = nullptr;
  ASSERT_EQ(midiOutOpen(&out, 0, DWORD_PTR(window_), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  // Each buffer has room for the whole 200-byte reply, so b1 takes it alone and b2 stays queued
  // for the checks of close and reset.
  InBuffer b1(256), b2(256);
  for (InBuffer *b : {&b1, &b2}) {
    ASSERT_EQ(midiInPrepareHeader(in, &b->header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInAddBuffer(in, &b->header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  }
  ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
  // Drops the messages of the two opens, so that the later checks can count from zero.
  Messages();

  MIDIHDR h{};
  h.lpData = reinterpret_cast<LPSTR>(request.data());
  h.dwBufferLength = DWORD(request.size());
  // The refused call must not send anything either: the peer is found below to have received a
  // single message.
  EXPECT_EQ(midiOutLongMsg(out, &h, sizeof h), MIDIERR_UNPREPARED);
  ASSERT_EQ(midiOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
  ASSERT_EQ(midiOutLongMsg(out, &h, sizeof h), MMSYSERR_NOERROR);
  // The buffer is finished when the call returns; there is no wait between sending and this check.
  EXPECT_EQ(h.dwFlags & (MHDR_DONE | MHDR_INQUEUE), DWORD(MHDR_DONE));
  ASSERT_EQ(peer_.received.size(), 1u);
  EXPECT_EQ(peer_.received[0], request);

  // The answer came while the message was being sent, so it is queued first.
  auto m = Messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].message, UINT(MM_MIM_DATA));
  EXPECT_EQ(m[0].wParam, WPARAM(in));
  // The status is in the lowest byte and the data bytes follow upwards: 91 3C 40 reads as
  // 0x403C91.
  EXPECT_EQ(DWORD(m[0].lParam), 0x403C91u);
  EXPECT_EQ(m[1].message, UINT(MM_MIM_LONGDATA));
  EXPECT_EQ(m[1].lParam, LPARAM(&b1.header));
  EXPECT_EQ(m[2].message, UINT(MM_MOM_DONE));
  EXPECT_EQ(m[2].wParam, WPARAM(out));
  EXPECT_EQ(m[2].lParam, LPARAM(&h));
  EXPECT_EQ(b1.Recorded(), reply);
  EXPECT_EQ(b1.header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), DWORD(MHDR_DONE));

  // Close waits for the buffers; reset returns them.
  EXPECT_EQ(midiInClose(in), MIDIERR_STILLPLAYING);
  EXPECT_EQ(midiInUnprepareHeader(in, &b2.header, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
  ASSERT_EQ(midiInReset(in), MMSYSERR_NOERROR);
  m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, UINT(MM_MIM_LONGDATA));
  EXPECT_EQ(m[0].lParam, LPARAM(&b2.header));
  // A buffer returned by reset arrives as long data too; its zero length is what tells it from a
  // received message.
  EXPECT_EQ(b2.header.dwBytesRecorded, 0u);
  for (InBuffer *b : {&b1, &b2}) EXPECT_EQ(midiInUnprepareHeader(in, &b->header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
  m = Messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].message, UINT(MM_MIM_CLOSE));
  EXPECT_EQ(m[1].message, UINT(MM_MOM_CLOSE));
}

TEST_F(Midi, FunctionCallbacksAreCalledWithTheirDevicesHandles) {
  // The list of calls is shared by the tests of the program, so what earlier ones left is removed
  // first.
  mmtest::Calls().clear();
  HMIDIIN in = nullptr;
  // The instance values 11 and 22 differ so that a callback given the value of the other device
  // would show up in the comparison.
  ASSERT_EQ(midiInOpen(&in, 0, DWORD_PTR(&mmtest::Record<HMIDIIN>), 11, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
  HMIDIOUT out = nullptr;
  ASSERT_EQ(midiOutOpen(&out, 0, DWORD_PTR(&mmtest::Record<HMIDIOUT>), 22, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
  ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
  const Bytes note = {0x92, 0x40, 0x50};
  // Sent before the long message goes out, which fixes the place of MIM_DATA before MOM_DONE in
  // the expected list.
  W32MidiPeerSend(0, note.data(), DWORD(note.size()));
  Bytes sysex = {0xF0, 0x01, 0xF7};
  MIDIHDR h{};
  h.lpData = reinterpret_cast<LPSTR>(sysex.data());
  h.dwBufferLength = DWORD(sysex.size());
  ASSERT_EQ(midiOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
  ASSERT_EQ(midiOutLongMsg(out, &h, sizeof h), MMSYSERR_NOERROR);
  midiOutUnprepareHeader(out, &h, sizeof h);
  midiInReset(in);
  ASSERT_EQ(midiInClose(in), MMSYSERR_NOERROR);
  ASSERT_EQ(midiOutClose(out), MMSYSERR_NOERROR);

  const std::vector<mmtest::Call> expected = {
      {in, MIM_OPEN, 11, 0},  {out, MOM_OPEN, 22, 0},  {in, MIM_DATA, 11, 0x504092}, {out, MOM_DONE, 22, DWORD_PTR(&h)},
      {in, MIM_CLOSE, 11, 0}, {out, MOM_CLOSE, 22, 0},
  };
  EXPECT_EQ(mmtest::Calls(), expected);
  // With function callbacks nothing may be posted to the window as well.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Midi, ShortMessagesGoOutAsTheirBytes) {
  HMIDIOUT out = OpenOut();
  struct Case {
    DWORD message;
    Bytes bytes;
  };
  // The order of the cases matters, because the running status passes from one to the next. 0x3E41
  // starts with a data byte and takes 0x90 from the case before; 0x0607 takes 0xB1 from two cases
  // before, as 0xF8 between them leaves it alone.
  const Case cases[] = {
      {0x403C90, {0x90, 0x3C, 0x40}},  // note on
      {0x3E41, {0x90, 0x41, 0x3E}},    // running status continues the note on
      {0x05C3, {0xC3, 0x05}},          // program change: two bytes
      {0x0302B1, {0xB1, 0x02, 0x03}},
      {0xF8, {0xF8}},                  // clock: real-time keeps the running status
      {0x0607, {0xB1, 0x07, 0x06}},
  };
  for (const Case &c : cases) {
    peer_.received.clear();
    ASSERT_EQ(midiOutShortMsg(out, c.message), MMSYSERR_NOERROR);
    ASSERT_EQ(peer_.received.size(), 1u);
    EXPECT_EQ(peer_.received[0], c.bytes) << std::hex << c.message;
  }
  // A system-exclusive start has no fixed length and cannot be sent as a short message.
  EXPECT_EQ(midiOutShortMsg(out, 0xF0), MMSYSERR_INVALPARAM);
  peer_.received.clear();
  ASSERT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
  // Reset sends one message to each of the 16 channels; the last is controller 123, all notes off,
  // on the highest channel.
  ASSERT_EQ(peer_.received.size(), 16u);
  EXPECT_EQ(peer_.received[15], (Bytes{0xBF, 123, 0}));
  midiOutClose(out);
}

TEST_F(Midi, InputSplitsTheByteStreamIntoMessages) {
  HMIDIIN in = OpenIn();
  // b1 is smaller than the first system-exclusive message of the stream, so that message has to go
  // on in b2. b3 takes the one that is cut short, and then no buffer is left.
  InBuffer b1(4), b2(16), b3(8);
  for (InBuffer *b : {&b1, &b2, &b3}) {
    midiInPrepareHeader(in, &b->header, sizeof(MIDIHDR));
    midiInAddBuffer(in, &b->header, sizeof(MIDIHDR));
  }
  const Bytes ignored = {0x90, 0x10, 0x20};
  W32MidiPeerSend(0, ignored.data(), DWORD(ignored.size()));  // not started: lost
  midiInStart(in);
  Messages();
  // Garbage (data without a status, undefined status bytes), running status,
  // real-time inside a system-exclusive message, a message longer than its
  // buffer, one cut short by a status byte, and one that finds no buffer left.
  const Bytes stream = {0x12, 0xF4, 0x34, 0x35, 0xFD, 0x80, 0x30, 0x00, 0x31, 0x00, 0xF0, 0x01, 0xFE, 0x02, 0x03, 0x04, 0x05, 0xF7,
                        0xF0, 0x09, 0xC2, 0x07, 0xF0, 0x0A, 0xF7, 0xF8};
  // One byte per call, so the parser has to keep its state between calls.
  for (uint8_t b : stream) W32MidiPeerSend(0, &b, 1);
  auto m = Messages();
  std::vector<std::pair<UINT, LPARAM>> got;
  for (const MSG &x : m) got.push_back({x.message, x.lParam});
  // 80 30 00 gives 0x3080, and 31 00 repeats the status as 0x3180. The first long message fills b1
  // with four bytes and leaves three for b2. 0xC2 ends F0 09 early, which returns b3 as an error,
  // and then begins its own message. F0 0A F7 has no buffer and leaves no trace in the list.
  const std::vector<std::pair<UINT, LPARAM>> expected = {
      {MM_MIM_DATA, 0x3080},
      {MM_MIM_DATA, 0x3180},
      {MM_MIM_DATA, 0xFE},
      {MM_MIM_LONGDATA, LPARAM(&b1.header)},
      {MM_MIM_LONGDATA, LPARAM(&b2.header)},
      {MM_MIM_LONGERROR, LPARAM(&b3.header)},
      {MM_MIM_DATA, 0x07C2},
      {MM_MIM_DATA, 0xF8}};
  EXPECT_EQ(got, expected);
  // The 0xFE that came between 01 and 02 was reported by itself and is not part of the recorded
  // data.
  EXPECT_EQ(b1.Recorded(), (Bytes{0xF0, 0x01, 0x02, 0x03}));
  EXPECT_EQ(b2.Recorded(), (Bytes{0x04, 0x05, 0xF7}));
  EXPECT_EQ(b3.Recorded(), (Bytes{0xF0, 0x09}));
  midiInReset(in);
  midiInClose(in);
}

TEST_F(Midi, DevicesAndBadCalls) {
  // At least, not exactly: raw MIDI devices of the machine may be listed after the virtual ports.
  ASSERT_GE(midiOutGetNumDevs(), UINT(W32_MIDI_VIRTUAL_PORTS));
  ASSERT_GE(midiInGetNumDevs(), UINT(W32_MIDI_VIRTUAL_PORTS));
  MIDIOUTCAPS oc;
  MIDIINCAPS ic;
  ASSERT_EQ(midiOutGetDevCaps(1, &oc, sizeof oc), MMSYSERR_NOERROR);
  EXPECT_STREQ(oc.szPname, "Virtual MIDI 2");
  EXPECT_EQ(oc.wTechnology, MOD_MIDIPORT);
  ASSERT_EQ(midiInGetDevCaps(0, &ic, sizeof ic), MMSYSERR_NOERROR);
  EXPECT_STREQ(ic.szPname, "Virtual MIDI 1");

  HMIDIIN in = OpenIn();
  HMIDIOUT out = OpenOut();
  HMIDIIN in2 = nullptr;
  HMIDIOUT out2 = nullptr;
  EXPECT_EQ(midiInOpen(&in2, 0, 0, 0, 0), MMSYSERR_ALLOCATED);
  EXPECT_EQ(midiOutOpen(&out2, 0, 0, 0, 0), MMSYSERR_ALLOCATED);
  EXPECT_EQ(midiOutOpen(&out2, 999, 0, 0, 0), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(midiOutGetDevCaps(999, &oc, sizeof oc), MMSYSERR_BADDEVICEID);
  // Port 1 is not open, so the refusal comes from the callback value, which is no window.
  EXPECT_EQ(midiInOpen(&in2, 1, 4242, 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
  InBuffer unprepared(8);
  EXPECT_EQ(midiInAddBuffer(in, &unprepared.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
  EXPECT_EQ(midiInPrepareHeader(in, nullptr, sizeof(MIDIHDR)), MMSYSERR_INVALPARAM);
  EXPECT_EQ(midiOutShortMsg(out, 0x40), MMSYSERR_INVALPARAM);  // data without any status yet
  // Input and output handles are told apart, even though both are open and valid for their own
  // functions.
  EXPECT_EQ(midiOutShortMsg(reinterpret_cast<HMIDIOUT>(in), 0x90), MMSYSERR_INVALHANDLE);
  // The port count is itself the first number out of range.
  EXPECT_FALSE(W32MidiPeerSend(W32_MIDI_VIRTUAL_PORTS, nullptr, 0));
  EXPECT_FALSE(W32MidiAttachPeer(W32_MIDI_VIRTUAL_PORTS, nullptr, nullptr));
  char text[MAXERRORLENGTH];
  EXPECT_EQ(midiOutGetErrorText(MIDIERR_STILLPLAYING, text, sizeof text), MMSYSERR_NOERROR);
  EXPECT_GT(std::strlen(text), 0u);
  EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutClose(out), MMSYSERR_INVALHANDLE);
}

// Raw MIDI devices, with FIFOs standing in for /dev/snd/midiC*D*.
TEST_F(Midi, RawMidiDevicesAreListedAfterTheVirtualPortsAndCarryBytes) {
  // mkdtemp writes the final name over the X characters, so this has to be an array that can be
  // changed.
  char dir[] = "/tmp/mmrawmidiXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/midiC3D1";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Counted before the directory is replaced, to check at the end that the list returns to what it
  // was.
  const UINT before = midiOutGetNumDevs();
  setenv("KA_RAWMIDI_DIR", dir, 1);
  const UINT id = W32_MIDI_VIRTUAL_PORTS;
  // The exact count shows that the given directory replaces the usual one: the FIFO is the sole
  // raw device listed.
  ASSERT_EQ(midiOutGetNumDevs(), id + 1);
  ASSERT_EQ(midiInGetNumDevs(), id + 1);
  MIDIOUTCAPS oc;
  ASSERT_EQ(midiOutGetDevCaps(id, &oc, sizeof oc), MMSYSERR_NOERROR);
  EXPECT_EQ(oc.wTechnology, MOD_MIDIPORT);

  // Opening a FIFO for both reading and writing does not wait for another side on Linux. Without
  // blocking, a missing message makes the read fail instead of hanging the test.
  int far = open(path.c_str(), O_RDWR | O_NONBLOCK);  // the other end of the "device"
  ASSERT_GE(far, 0);
  HMIDIOUT out = OpenOut(id);
  ASSERT_EQ(midiOutShortMsg(out, 0x7F4592), MMSYSERR_NOERROR);
  uint8_t got[3] = {};
  ASSERT_EQ(read(far, got, 3), 3);
  EXPECT_EQ(Bytes(got, got + 3), (Bytes{0x92, 0x45, 0x7F}));
  midiOutClose(out);

  // Both directions share the one FIFO, so the input is opened only after the output test is over;
  // earlier it could have taken the bytes meant for `far`.
  HMIDIIN in = OpenIn(id);
  midiInStart(in);
  Messages();
  const uint8_t noteOff[] = {0x83, 0x22, 0x11};
  ASSERT_EQ(write(far, noteOff, 3), 3);
  std::vector<MSG> m;
  // The message need not be there when write returns, so the queue is polled. The batch that ends
  // the wait is kept in m, because taking it also removed it from the queue.
  katesting::WaitUntil([&] { return !(m = Messages()).empty(); }, {}, katesting::WaitLimitMs(), 5);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, UINT(MM_MIM_DATA));
  EXPECT_EQ(DWORD(m[0].lParam), 0x112283u);
  midiInClose(in);
  close(far);
  unlink(path.c_str());
  rmdir(dir);
  unsetenv("KA_RAWMIDI_DIR");
  EXPECT_EQ(midiOutGetNumDevs(), before);
}

// A raw MIDI device that is a terminal (a simulated unit's line): opening it never makes it the program's
// controlling terminal, so the line hanging up sends the program no hang-up signal; a send on the hung-up line
// says the device is gone.
TEST_F(Midi, RawMidiDeviceOnATerminalIsNoControllingTerminalAndGoneWhenHungUp) {
  char dir[] = "/tmp/mmrawmidiXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string link = std::string(dir) + "/midiC0D0";
  // O_NOCTTY keeps the terminal from becoming that of the test program itself.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // The link gives the terminal a name of the form that the listing accepts, in a directory of its
  // own.
  ASSERT_EQ(symlink(ptsname(master), link.c_str()), 0);
  setenv("KA_RAWMIDI_DIR", dir, 1);
  const UINT id = W32_MIDI_VIRTUAL_PORTS;
  ASSERT_EQ(midiOutGetNumDevs(), id + 1);

  // A program started in a session of its own, without a terminal: 0 when the device did not become its terminal.
  const pid_t child = fork();
  if (child == 0) {
    // A session leader without a terminal is the process that can acquire one by opening it, so
    // the child must be one for the check to mean anything. Codes 2 and 3 mark a failed
    // preparation, 1 the failure looked for.
    if (setsid() < 0) _exit(2);
    HMIDIOUT out = nullptr;
    if (midiOutOpen(&out, id, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) _exit(3);
    // /dev/tty opens only for a process that has a controlling terminal, so here a failed open is
    // the good result.
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    // _exit leaves without running the exit handlers and buffered output inherited from the test
    // program.
    _exit(tty < 0 ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the raw MIDI device became the controlling terminal";

  HMIDIOUT out = OpenOut(id);
  // Succeeds while the line is up, so the error after the close can be put down to the hang-up.
  ASSERT_EQ(midiOutShortMsg(out, 0x7F4592), MMSYSERR_NOERROR);
  close(master);  // the line hangs up
  EXPECT_EQ(midiOutShortMsg(out, 0x7F4592), MMSYSERR_NODRIVER);
  midiOutClose(out);
  unlink(link.c_str());
  rmdir(dir);
  unsetenv("KA_RAWMIDI_DIR");
  // Lists the devices once more without the variable, so that the removed device does not stay in
  // the list for later tests.
  midiOutGetNumDevs();
}

}  // namespace
