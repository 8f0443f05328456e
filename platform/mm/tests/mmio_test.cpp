/*
 * Builds a small RIFF wave image in memory, writes it to a temporary folder and reads it back
 * through the mmio calls. The image comes with the offsets of its size fields, so a test can
 * damage one field before writing it. The intact file is walked chunk by chunk: find the form,
 * descend into a chunk, read, ascend, go on to the next. Damaged files take the same walk and are
 * judged by the list of results, which ends at the first failure. The folder is made before each
 * test and deleted after it.
 */
#include <gtest/gtest.h>

#include <win32/mm.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v low byte first, the order RIFF sizes have: 180 becomes B4 00 00 00.
void Put32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Copies four characters and no terminator, so id must have at least four; a short id carries its
// own space.
void PutId(Bytes &b, const char *id) { b.insert(b.end(), id, id + 4); }
// Overwrites four bytes in place, so offsets noted earlier stay valid. The range from at to at + 3
// must already exist in b.
void Set32(Bytes &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A stereo 16-bit wave file: RIFF/WAVE, a LIST chunk of odd size (with its pad
// byte), "fmt " and "data" holding 32 frames.
struct WaveBytes {
  Bytes file, format, samples;
  // Offsets of the size fields within file: 16, 32 and 56.
  size_t listSizeAt, fmtSizeAt, dataSizeAt;

  WaveBytes() {
    // The 32-bit fields are split into words, low word first: 0x0002B110 is 176400. The copy below
    // keeps the host's byte order, so it relies on a little-endian machine.
    const uint16_t fmt[8] = {1, 2, 0xAC44, 0, 0xB110, 0x0002, 4, 16};  // PCM, 2 ch, 44100 Hz, 176400 B/s
    format.resize(16);
    std::memcpy(format.data(), fmt, 16);
    // The values wrap at 256 but none repeats within 128 bytes, so a read from a wrong offset
    // shows in the comparison.
    for (int i = 0; i < 128; ++i) samples.push_back(uint8_t(i * 5 + 1));
    PutId(file, "RIFF");
    // Filled in by the last line, once the whole length is known.
    Put32(file, 0);
    PutId(file, "WAVE");
    PutId(file, "LIST");
    listSizeAt = file.size();
    // Counts the list type and the text, 4 + 3, without the pad byte. A reader has to round 7 up
    // to 8 to land on the next header, at offset 28.
    Put32(file, 7);
    PutId(file, "INFO");
    file.insert(file.end(), {'a', 'b', 'c', 0});  // 7 bytes, then the pad byte
    PutId(file, "fmt ");
    fmtSizeAt = file.size();
    Put32(file, 16);
    file.insert(file.end(), format.begin(), format.end());
    PutId(file, "data");
    dataSizeAt = file.size();
    Put32(file, uint32_t(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    // The id and the size field itself are not counted: 188 bytes in all give 180.
    Set32(file, 4, uint32_t(file.size() - 8));
  }
};

class MmioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("mmio-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Write(const Bytes &bytes, const char *name = "take.wav") {
    const std::filesystem::path p = folder_ / name;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // a test opens it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
  }

  std::filesystem::path folder_;
};

// The steps every wave reader takes: RIFF/WAVE, "fmt ", ascend, "data".
TEST_F(MmioTest, ReadsAWaveFileChunkByChunk) {
  const WaveBytes wave;
  std::string path = Write(wave.file);
  // A program path: drive letter and backslashes.
  std::string programPath = "C:" + path;
  for (char &c : programPath)
    if (c == '/') c = '\\';
  MMIOINFO info{};
  HMMIO h = mmioOpen(programPath.data(), &info, MMIO_READ | MMIO_ALLOCBUF);
  ASSERT_NE(h, nullptr) << info.wErrorRet;

  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  ASSERT_EQ(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
  EXPECT_EQ(riff.ckid, FOURCC_RIFF);
  EXPECT_EQ(riff.cksize, wave.file.size() - 8);
  EXPECT_EQ(riff.dwDataOffset, 8u);
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 12);  // past the form type

  MMCKINFO chunk{};
  chunk.ckid = mmioStringToFOURCC("fmt", 0);
  ASSERT_EQ(mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);  // skips LIST and its pad
  EXPECT_EQ(chunk.cksize, 16u);
  char format[16];
  ASSERT_EQ(mmioRead(h, format, 16), 16);
  EXPECT_EQ(std::memcmp(format, wave.format.data(), 16), 0);
  // Moves to the end of the chunk, 36 + 16 = 52, where the "data" header begins.
  ASSERT_EQ(mmioAscend(h, &chunk, 0), MMSYSERR_NOERROR);

  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  ASSERT_EQ(chunk.cksize, wave.samples.size());
  Bytes data(chunk.cksize);
  ASSERT_EQ(mmioRead(h, reinterpret_cast<HPSTR>(data.data()), LONG(data.size())), LONG(data.size()));
  EXPECT_EQ(data, wave.samples);
  EXPECT_EQ(mmioRead(h, format, 16), 0);  // end of the file

  // Streamed playback seeks by byte offsets into the data.
  ASSERT_EQ(mmioSeek(h, LONG(chunk.dwDataOffset + 40), SEEK_SET), LONG(chunk.dwDataOffset + 40));
  // One stereo frame is 4 bytes, so byte 40 is the start of frame 10.
  char frame[4];
  ASSERT_EQ(mmioRead(h, frame, 4), 4);
  EXPECT_EQ(std::memcmp(frame, wave.samples.data() + 40, 4), 0);
  EXPECT_EQ(mmioSeek(h, -4, SEEK_END), LONG(wave.file.size() - 4));
  // The position is 184, so 1000 back would fall before the start of the file.
  EXPECT_EQ(mmioSeek(h, -1000, SEEK_CUR), -1);

  // Flags 0 take the chunk at the position.
  ASSERT_EQ(mmioSeek(h, 0, SEEK_SET), 0);
  MMCKINFO first{};
  ASSERT_EQ(mmioDescend(h, &first, nullptr, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(first.ckid, FOURCC_RIFF);
  EXPECT_EQ(first.fccType, mmioFOURCC('W', 'A', 'V', 'E'));

  EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(mmioClose(h, 0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(mmioRead(h, frame, 4), -1);
}

// The wave reader's steps (RIFF/WAVE, "fmt ", ascend, "data") up to the first failure.
std::vector<MMRESULT> ReaderSteps(HMMIO h) {
  std::vector<MMRESULT> results;
  MMCKINFO riff{}, chunk{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  results.push_back(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF));
  if (results.back() != MMSYSERR_NOERROR) return results;
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  results.push_back(mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK));
  if (results.back() != MMSYSERR_NOERROR) return results;
  results.push_back(mmioAscend(h, &chunk, 0));
  if (results.back() != MMSYSERR_NOERROR) return results;
  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  results.push_back(mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK));
  return results;
}

// Damaged files end in the documented errors, never in a crash or a hang.
TEST_F(MmioTest, BrokenChunkSizesGiveErrors) {
  const MMRESULT ok = MMSYSERR_NOERROR, notFound = MMIOERR_CHUNKNOTFOUND;
  struct Case {
    const char *what;
    void (*damage)(WaveBytes &);
    std::vector<MMRESULT> steps;
  } cases[] = {
      {"intact", [](WaveBytes &) {}, {ok, ok, ok, ok}},
      {"LIST size points past the end", [](WaveBytes &w) { Set32(w.file, w.listSizeAt, 0x7fffff00); }, {ok, notFound}},
      {"LIST size of 0xffffffff", [](WaveBytes &w) { Set32(w.file, w.listSizeAt, 0xffffffff); }, {ok, notFound}},
      {"fmt size beyond any position", [](WaveBytes &w) { Set32(w.file, w.fmtSizeAt, 0xfffffff0); },
       {ok, ok, MMIOERR_CANNOTSEEK}},
      {"fmt size past the end", [](WaveBytes &w) { Set32(w.file, w.fmtSizeAt, 0x00100000); }, {ok, ok, ok, notFound}},
      {"RIFF size too small for its chunks", [](WaveBytes &w) { Set32(w.file, 4, 4); }, {ok, notFound}},
      {"cut inside a chunk header", [](WaveBytes &w) { w.file.resize(w.fmtSizeAt + 2); }, {ok, notFound}},
      {"not a RIFF file", [](WaveBytes &w) { w.file[3] = 'X'; }, {notFound}},
      {"empty file", [](WaveBytes &w) { w.file.clear(); }, {notFound}},
  };
  // A "fmt " size of 0x00100000 still lets the ascend succeed, to 36 + 1048576 = 1048612, past the
  // end; the search for "data" fails there. A RIFF size of 4 covers just the form type and leaves
  // no room for chunks.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WaveBytes wave;
    c.damage(wave);
    std::string path = Write(wave.file);
    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READ);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ReaderSteps(h), c.steps);
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
  }
}

TEST_F(MmioTest, DataChunkLongerThanTheFileGivesAShortRead) {
  WaveBytes wave;
  // Only the stated size grows; 128 bytes still follow the header, and that is what the read
  // returns.
  Set32(wave.file, wave.dataSizeAt, 100000);
  std::string path = Write(wave.file);
  HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READ);
  ASSERT_NE(h, nullptr);
  MMCKINFO chunk{};
  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  // With no parent given, the search begins at the position, which must be a chunk header: LIST
  // starts at 12.
  ASSERT_EQ(mmioSeek(h, 12, SEEK_SET), 12);
  ASSERT_EQ(mmioDescend(h, &chunk, nullptr, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(chunk.cksize, 100000u);
  Bytes data(chunk.cksize);
  EXPECT_EQ(mmioRead(h, reinterpret_cast<HPSTR>(data.data()), LONG(data.size())), LONG(wave.samples.size()));
  mmioClose(h, 0);
}

// One info record serves all three failed opens, so each has to store its own error over the last
// one.
TEST_F(MmioTest, OpenFailuresReportTheirError) {
  MMIOINFO info{};
  std::string missing = (folder_ / "none.wav").string();
  EXPECT_EQ(mmioOpen(missing.data(), &info, MMIO_READ), nullptr);
  EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_FILENOTFOUND));
  std::string folder = folder_.string();
  EXPECT_EQ(mmioOpen(folder.data(), &info, MMIO_READ), nullptr);
  EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_CANNOTOPEN));
  std::string path = Write(WaveBytes().file);
  EXPECT_EQ(mmioOpen(path.data(), &info, MMIO_WRITE | MMIO_CREATE), nullptr);
  EXPECT_EQ(info.wErrorRet, UINT(MMSYSERR_NOTSUPPORTED));
  EXPECT_EQ(mmioStringToFOURCC("fmt", MMIO_TOUPPER), mmioFOURCC('F', 'M', 'T', ' '));
}

}  // namespace
