// Reference registers: their ".ref" files and group files byte by byte, the
// round trips, and what a damaged or foreign file does to a register.
#include "ref_file_writer.h"
#include "ref_group.h"
#include "ref_register.h"
#include "temp_folder_test.h"
#include "octave_tables.h"
#include "weighting_curve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Saves registers and groups to a temporary folder, checks the bytes at fixed offsets, and loads
// them back to compare. Other tests feed in images that are damaged, old or built by hand and
// check what the register keeps. The host stands in for the application: its transfer flag must
// suit the trace before a load, its curve pointer decides whether a weighting name can be
// resolved, and its message list collects what the user would be told.
class Host : public CRefRegisterHost {
public:
  bool IsTransferMode() override { return transfer; }
  void ShowMessage(const char* text) override { messages.push_back(text); }
  WeightingCurve* FindWeightingCurve(const char* name) override {
    // A null curve makes every lookup fail, so a test withdraws the curve by clearing the pointer.
    return curve && std::strcmp(name, curveName) == 0 ? curve : nullptr;
  }
  bool transfer = false;
  std::vector<std::string> messages;
  WeightingCurve* curve = nullptr;
  const char* curveName = "Pink";
};

uint16_t U16(const std::string& b, size_t at) {
  // The bytes go through uint8_t first: where char is signed, 0x80 would otherwise widen to a
  // negative number and spoil the high byte. The low byte comes first, so 00 05 reads as 0x500.
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16); }
float F32(const std::string& b, size_t at) {
  uint32_t bits = U32(b, at);
  float v;
  // Copies the bit pattern, so the comparison is with the exact stored float and not with a
  // converted integer.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

class RefRegisters : public TempFolderTest {
protected:
  std::string Bytes(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the data is on file before a
    // reader opens it.
    std::ofstream(Path(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A captured trace: mode 1 spectrum or 2 transfer, FFT size (0xFFFF banded).
  static void Capture(CRefRegister& reg, int16_t mode, uint16_t fft, const char* comment = "stage left") {
    RefHeader h;
    h.sampleRate = 48000;
    h.fftSize = fft;
    h.channelMode = mode;
    h.yOffset = -3.5f;
    std::snprintf(h.comment, sizeof h.comment, "%s", comment);
    h.flags = kRefFlagFlipped;
    h.windowType = 2;
    h.averageDepth = 16;
    h.delayMs = 1.25f;
    h.fullScaleDb = 90.0f;
    if (fft == 0xFFFF) {
      h.bandFftSize = 0x8000;
      h.bandBins = 241;
    }
    // The arrays must match the header: 1024 gives 513 bins, 256 gives 129.
    const int bins = fft == 0xFFFF ? 241 : fft / 2 + 1;
    std::vector<double> m(bins), p(bins), c(bins);
    for (int i = 0; i < bins; ++i) {
      // Steps of a quarter, whole degrees and 0.5 are exact in a 4-byte float. The doubles
      // therefore survive the trip through the file unchanged and can be compared for equality.
      m[i] = -20.0 + 0.25 * i;
      p[i] = i % 360 - 180.0;
      c[i] = 0.5;
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(reg.SetData(1, h, "None", nullptr, m.data(), p.data(), c.data()), 1);
  }
  Host host;
};
}  // namespace

TEST_F(RefRegisters, FilesAreWrittenByteExactAndReadBackEqual) {
  struct Case {
    const char* what;
    int16_t mode;
    uint16_t fft;
    int bins;
    std::vector<std::string> chunks;
  };
  const Case cases[] = {
      {"spectrum", 1, 1024, 513, {"4.5D"}},
      {"transfer", 2, 512, 257, {"4.5D", "4.5P", "5.0E"}},
      {"banded transfer", 2, 0xFFFF, 241, {"4.5D", "4.5P", "5.0E"}},
  };
  for (const Case& c : cases) {
    CRefRegister reg;
    Capture(reg, c.mode, c.fft);
    // The host's mode has to match the trace, or loading it back would be refused.
    host.transfer = c.mode != 1;
    ASSERT_EQ(reg.refsave(Path("t.ref").c_str(), host), 1) << c.what;
    const std::string b = Bytes("t.ref");
    // Each chunk has a 4-byte tag and a 4-byte size ahead of its floats.
    const size_t chunkSize = 8 + static_cast<size_t>(c.bins) * 4;
    // Lead, header block and weighting name make 244 bytes; the spectrum case adds 8 + 513 * 4,
    // giving 2304.
    ASSERT_EQ(b.size(), 28 + 136 + 80 + c.chunks.size() * chunkSize) << c.what;
    // The explicit length keeps the zero bytes inside the literal, which would otherwise end the
    // string.
    EXPECT_EQ(b.substr(0, 16), std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF" "VEL\0REF\0", 16)) << c.what;
    EXPECT_EQ(U16(b, 16), 1);
    EXPECT_EQ(U16(b, 18), 10);
    EXPECT_EQ(U16(b, 22), 0xFFFF);
    EXPECT_EQ(U32(b, 24), 28u);
    EXPECT_EQ(b.substr(28, 4), "REFH");
    EXPECT_EQ(U32(b, 32), 128u);
    EXPECT_EQ(U16(b, 36), 0x500);
    EXPECT_EQ(U16(b, 38), 4);
    EXPECT_EQ(U32(b, 40), 48000u);
    EXPECT_EQ(U16(b, 44), c.fft);
    EXPECT_EQ(U16(b, 46), static_cast<uint16_t>(c.mode));
    EXPECT_EQ(F32(b, 48), -3.5f);
    EXPECT_STREQ(b.c_str() + 52, "stage left");
    // Offsets written as 28 + n count from the start of the header block, whose tag is at 28.
    EXPECT_EQ(U16(b, 28 + 104), kRefFlagFlipped);
    EXPECT_EQ(F32(b, 28 + 112), 1.25f);
    // The band count is stored as 0 for a trace that is not banded.
    EXPECT_EQ(U16(b, 28 + 126), c.fft == 0xFFFF ? 241 : 0);
    // "None" with the flag set: "N" with bit 7.
    EXPECT_EQ(static_cast<uint8_t>(b[164]), 0xCE) << c.what;
    EXPECT_EQ(b.substr(165, 4), std::string("one\0", 4));
    for (size_t k = 0; k < c.chunks.size(); ++k) {
      const size_t at = 244 + k * chunkSize;
      EXPECT_EQ(b.substr(at, 4), c.chunks[k]) << c.what;
      EXPECT_EQ(U32(b, at + 4), static_cast<uint32_t>(c.bins) * 4) << c.what;
    }
    // Value 3 of the magnitude chunk: -20 + 0.25 * 3 = -19.25.
    EXPECT_EQ(F32(b, 244 + 8 + 4 * 3), -19.25f);

    CRefRegister back;
    ASSERT_EQ(back.Load(Path("t.ref").c_str(), host), 1) << c.what;
    // Compares the whole header, including the bytes after the comment's terminator.
    EXPECT_EQ(std::memcmp(&back.trace, &reg.trace, sizeof(RefHeader)), 0) << c.what;
    EXPECT_EQ(back.bins, c.bins);
    EXPECT_EQ(back.magnitude, reg.magnitude) << c.what;
    // A spectrum file has only the magnitude chunk, so there is no phase or coherence to compare.
    if (c.mode != 1) {
      EXPECT_EQ(back.phase, reg.phase) << c.what;
      EXPECT_EQ(back.coherence, reg.coherence) << c.what;
    }
    EXPECT_STREQ(back.GetWeightingName(), "None");
    EXPECT_EQ(back.path, Path("t.ref"));
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(RefRegisters, DamagedForeignOrWrongModeFilesKeepTheRegister) {
  RefImage good;
  good.fft = 1024;
  good.mode = 2;
  good.values = {1.0f, 2.0f};
  // The temporary vector lives until the end of the statement, by which time the string has copied
  // its bytes.
  const std::string valid(reinterpret_cast<const char*>(good.Bytes().data()), good.Bytes().size());
  RefImage lyingBands = good;
  lyingBands.fft = 0xFFFF;
  // The chunks are sized for 300 bins as well, so the band count is the only thing out of order in
  // this image.
  lyingBands.bandBins = 300;
  RefImage odd = good;
  odd.bytesPerValue = 3;
  const std::vector<uint8_t> lying = lyingBands.Bytes(), oddBytes = odd.Bytes();
  struct Case {
    const char* what;
    std::string bytes;
    bool transferMode;
    const char* message;
  };
  const Case cases[] = {
      {"truncated in the coherence", valid.substr(0, valid.size() - 10), true, nullptr},
      {"truncated in the header", valid.substr(0, 100), true, nullptr},
      {"another kind of file", "RIFF....WAVEfmt " + valid.substr(16), true, nullptr},
      {"banded with 300 bins", std::string(lying.begin(), lying.end()), true, nullptr},
      {"three bytes per value", std::string(oddBytes.begin(), oddBytes.end()), true, nullptr},
      {"transfer trace in spectrum mode", valid, false, "The selected file is not a 2-Channel reference trace."},
  };
  for (const Case& c : cases) {
    CRefRegister reg;
    // The register starts with a valid trace, 129 bins commented "kept", that each failed load
    // must leave alone. The file cut 10 bytes short matters most: it breaks off only in the last
    // chunk, after magnitude and phase were complete.
    Capture(reg, c.transferMode ? 2 : 1, 256, "kept");
    host.transfer = c.transferMode;
    host.messages.clear();
    WriteBytes("bad.ref", c.bytes);
    // Starts as the opposite of the expected result, so the check below passes only if Load sets
    // it in both directions.
    bool told = !c.message;
    EXPECT_EQ(reg.Load(Path("bad.ref").c_str(), host, &told), 0) << c.what;
    EXPECT_EQ(told, c.message != nullptr) << c.what;  // an unexplained failure is the caller's to report
    EXPECT_TRUE(reg.HoldsTrace()) << c.what;
    EXPECT_STREQ(reg.trace.comment, "kept") << c.what;
    EXPECT_EQ(reg.bins, 129);
    if (c.message) {
      ASSERT_EQ(host.messages.size(), 1u) << c.what;
      // Finding the text at position 0 tests for a prefix; the message may go on after it.
      EXPECT_EQ(host.messages[0].rfind(c.message, 0), 0u) << host.messages[0];
    } else {
      EXPECT_TRUE(host.messages.empty()) << c.what;
    }
  }
}

TEST_F(RefRegisters, OlderVersionsLoadButOnlyGroupsStoreThemAgain) {
  RefImage old;
  // At this version the image has no weighting name, and the chunk list below leaves out phase and
  // coherence. The loader has to supply them: phase 0, coherence 1 and the name "None".
  old.version = 0x100;
  old.fft = 64;
  old.mode = 2;
  old.chunks = {"REFD"};
  old.values = {4.0f};
  old.Write(Path("old.ref"));
  host.transfer = true;
  CRefRegister reg;
  ASSERT_EQ(reg.Load(Path("old.ref").c_str(), host), 1);
  EXPECT_EQ(reg.magnitude[0], 4.0);
  EXPECT_EQ(reg.phase[5], 0.0);
  EXPECT_EQ(reg.coherence[5], 1.0);
  EXPECT_STREQ(reg.GetWeightingName(), "None");
  EXPECT_EQ(reg.refsave(Path("again.ref").c_str(), host), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Traces from previous versions cannot be saved.\n");
  // The refusal must come before the file is created, so that no empty file is left behind.
  EXPECT_FALSE(std::filesystem::exists(Path("again.ref")));
  // Into a group it goes as a current image.
  FILE* f = std::fopen(Path("image").c_str(), "wb");
  ASSERT_EQ(reg.WriteToGroup(f), 1);
  // Closing flushes the buffered image, which is read back by name next.
  std::fclose(f);
  EXPECT_EQ(U16(Bytes("image"), 36), 0x500);

  // An old smoothed transfer trace gets its note once per group.
  old.mode = 3;
  old.Write(Path("smooth.ref"));
  int noteShown = 0;
  f = std::fopen(Path("smooth.ref").c_str(), "rb");
  ASSERT_EQ(reg.ReadFromGroup(f, &noteShown, host), 1);
  // The same image is read twice with one noteShown. The first read sets it and the second stays
  // silent, so the total is 2 with the refusal from above.
  std::rewind(f);
  ASSERT_EQ(reg.ReadFromGroup(f, &noteShown, host), 1);
  std::fclose(f);
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(noteShown, 1);
}

TEST_F(RefRegisters, WeightingFlagBindsOrSubtractsTheCurve) {
  // A curve named Pink exists only in the second half.
  CRefRegister reg;
  Capture(reg, 2, 256);
  // Overwrites only the name and leaves the curve unbound, the state in which the file's flag
  // stays clear.
  std::strcpy(reg.name, "Pink");  // named, but its curve was not available
  host.transfer = true;
  ASSERT_EQ(reg.refsave(Path("pink.ref").c_str(), host), 1);
  EXPECT_EQ(static_cast<uint8_t>(Bytes("pink.ref")[164]), 'P');  // flag clear

  COctaveTables tables;
  RefImage curveFile;
  curveFile.comment = "Pink";
  curveFile.Write(Path("curve.ref"));
  WeightingCurve pink;
  ASSERT_TRUE(pink.Load(Path("curve.ref").c_str(), &tables));
  // The host only borrows the address of this local curve; it is cleared again below, before the
  // curve goes out of scope.
  host.curve = &pink;
  CRefRegister back;
  ASSERT_EQ(back.Load(Path("pink.ref").c_str(), host), 1);
  // A name stored without the flag, whose curve can now be found, binds that curve and sets the
  // subtract mark.
  EXPECT_EQ(back.curve, &pink);
  EXPECT_EQ(back.subtractMark, 1);

  // Bound to a curve it is saved with the flag; without the curve the name is lost.
  back.subtractMark = 0;
  ASSERT_EQ(back.refsave(Path("bound.ref").c_str(), host), 1);
  EXPECT_EQ(static_cast<uint8_t>(Bytes("bound.ref")[164]), 'P' | 0x80);
  host.curve = nullptr;
  // This file has the flag set but its curve cannot be found: the load still succeeds, with the
  // name reset to "None" and no mark.
  ASSERT_EQ(back.Load(Path("bound.ref").c_str(), host), 1);
  EXPECT_STREQ(back.GetWeightingName(), "None");
  EXPECT_EQ(back.subtractMark, 0);
}

TEST_F(RefRegisters, GroupFilesHoldBothBanksAndTheirTables) {
  // Static registers outlive the test, which is why both sets are freed at the end.
  static CRefRegister banks[2][CRefRegister::kBankSize];
  RefGroupTables tables;
  ASSERT_EQ(WriteRefGroup(Path("empty.rgp").c_str(), "nothing", banks, tables), 1);
  // With no traces the file is just its head: 10 bytes of tag and numbers, 80 of comment, 40 slot
  // flags, 10 shown slots, 10 showing flags and 2 active entries.
  EXPECT_EQ(Bytes("empty.rgp").size(), 152u);

  Capture(banks[0][1], 1, 1024, "A2");
  Capture(banks[1][11], 2, 0xFFFF, "transfer C4");
  tables.shownSlot[0][0] = 1;
  tables.shownSlot[1][2] = 3;
  tables.showing[1][2] = 1;
  tables.active[0] = 2;
  tables.active[1] = 0;
  ASSERT_EQ(WriteRefGroup(Path("g.rgp").c_str(), std::string(100, 'd').c_str(), banks, tables), 1);
  const std::string b = Bytes("g.rgp");
  EXPECT_EQ(b.substr(0, 4), "4.5G");
  EXPECT_EQ(U16(b, 4), 0x500);
  EXPECT_EQ(U16(b, 6), 5);
  EXPECT_EQ(U16(b, 8), 4);
  EXPECT_EQ(std::strlen(b.c_str() + 10), 79u);
  // The slot flags of bank 0 start at 90 and those of bank 1 at 110, so slots [0][1] and [1][11]
  // are bytes 91 and 121.
  EXPECT_EQ(b[91], 1);
  EXPECT_EQ(b[110 + 11], 1);
  EXPECT_EQ(b[90] + b[92] + b[110], 0);
  EXPECT_EQ(b[130], 1);
  // Both tables are stored bank by bank with five entries each: [1][2] is 130 + 5 + 2 here and 140
  // + 5 + 2 for the showing flag.
  EXPECT_EQ(b[135 + 2], 3);
  EXPECT_EQ(b[145 + 2], 1);
  EXPECT_EQ(b[150], 2);
  EXPECT_EQ(b[151], 0);
  // The images follow the head without gaps: 152 + 2304 + 3160 = 5616 bytes.
  EXPECT_EQ(b.size(), 152u + (244 + 8 + 513 * 4) + (244 + 3 * (8 + 241 * 4)));

  static CRefRegister loaded[2][CRefRegister::kBankSize];
  // The file's flag for this slot is 0, so reading the bank must not touch the trace put here.
  Capture(loaded[0][5], 1, 256, "absent in the file: kept");
  RefGroupReader reader;
  ASSERT_EQ(reader.Open(Path("g.rgp").c_str()), 1);
  std::vector<int> seen;
  for (int bank = 0; bank < 2; ++bank) {
    // Bank 0 holds the spectrum and bank 1 the transfer trace, so the host's mode is switched
    // before each read.
    host.transfer = bank == 1;
    // The callback gets the index of each loaded slot; with the bank folded in, the two traces
    // show up as 1 and 111.
    reader.ReadBank(bank, loaded[bank], host, nullptr, [&](int index) { seen.push_back(bank * 100 + index); });
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 111}));
  EXPECT_EQ(loaded[0][1].magnitude, banks[0][1].magnitude);
  EXPECT_EQ(loaded[1][11].coherence, banks[1][11].coherence);
  EXPECT_STREQ(loaded[0][5].trace.comment, "absent in the file: kept");
  EXPECT_EQ(reader.tables.shownSlot[1][2], 3);
  EXPECT_EQ(reader.tables.active[0], 2);
  for (auto& bank : banks)
    for (CRefRegister& reg : bank) reg.Free();
  for (auto& bank : loaded)
    for (CRefRegister& reg : bank) reg.Free();
}

TEST_F(RefRegisters, DamagedGroupFilesAreRefusedOrBroughtIntoRange) {
  std::string head(152, '\0');
  head.replace(0, 4, "REFG");
  // High byte of the version at offset 4, which makes it 0x200 under the older tag.
  head[5] = 0x02;
  head[130] = 7;           // shown slot beyond the group
  head[140] = 9;           // showing flag not 0/1
  head[150] = 5;           // no reference 5
  head[151] = static_cast<char>(-7);
  head[90] = 1;            // claims an image that is not there
  WriteBytes("odd.rgp", head);
  RefGroupReader reader;
  ASSERT_EQ(reader.Open(Path("odd.rgp").c_str()), 1);
  // Values out of range do not make Open fail: the slot falls back to 0, any nonzero showing flag
  // becomes 1, and both bad active entries become -1.
  EXPECT_EQ(reader.tables.shownSlot[0][0], 0);
  EXPECT_EQ(reader.tables.showing[0][0], 1);
  EXPECT_EQ(reader.tables.active[0], -1);
  EXPECT_EQ(reader.tables.active[1], -1);
  static CRefRegister bank[CRefRegister::kBankSize];
  // The file ends right after its head, so the claimed image cannot be read: the slot stays empty
  // and the callback must not run.
  reader.ReadBank(0, bank, host, nullptr, [](int) { ADD_FAILURE() << "nothing to load"; });
  EXPECT_FALSE(bank[0].HoldsTrace());
  reader.Close();

  // In turn: the newer tag with version 0x100 in a head of full length, an unknown tag, and a head
  // cut to 60 of its 152 bytes.
  for (const std::string& bad : {std::string("4.5G\x00\x01", 6) + std::string(146, '\0'), std::string("XXXX", 4) + head.substr(4),
                                 head.substr(0, 60)}) {
    WriteBytes("bad.rgp", bad);
    EXPECT_EQ(reader.Open(Path("bad.rgp").c_str()), 0);
  }
  EXPECT_EQ(reader.Open(Path("missing.rgp").c_str()), 0);
}
