// Builds ".ref" images byte by byte for the tests of readers.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// Builds the bytes of a ".ref" trace file from a few settable fields, independently of the code
// that saves registers. Bytes lays the file out front to back: a 28-byte lead, a 136-byte header
// block, an 80-byte weighting name if the version has one, then one tagged chunk per entry in
// chunks. Write stores that result, and WriteCurveFiles relies on the field defaults to make its
// curves.
struct RefImage {
  uint16_t version = 0x500;
  uint16_t bytesPerValue = 4;
  uint32_t rate = 48000;
  uint16_t fft = 0xFFFF;
  int16_t mode = 2;
  std::string comment;
  uint16_t bandBins = 241;
  std::vector<std::string> chunks = {"4.5D", "4.5P", "5.0E"};
  std::vector<float> values;  // magnitude values (phase and coherence get zeros)

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b;
    auto u8 = [&](unsigned v) { b.push_back(static_cast<uint8_t>(v)); };
    auto u16 = [&](unsigned v) { u8(v & 0xFF); u8((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    auto text = [&](const char* t, size_t n) {
      // Short text is padded with zeros up to n; text of n or more characters is cut and gets no
      // terminator.
      for (size_t i = 0; i < n; ++i) u8(i < std::strlen(t) ? static_cast<unsigned char>(t[i]) : 0);
    };
    for (unsigned v : {0x01u, 0x23u, 0x45u, 0x67u, 0x89u, 0xABu, 0xCDu, 0xEFu}) u8(v);
    text("VEL", 4);
    text("REF", 4);
    u16(1); u16(10); u16(0); u16(0xFFFF); u32(28);
    text("REFH", 4);
    u32(128); u16(version); u16(bytesPerValue); u32(rate); u16(fft); u16(static_cast<uint16_t>(mode));
    u32(0);  // y offset
    text(comment.c_str(), 80);
    for (int i = 0; i < 20; ++i) u8(0);  // flags .. level offset
    u16(0x8000); u16(bandBins);
    for (int i = 0; i < 8; ++i) u8(0);
    // Below 0x500 this block is absent, so the chunks start at byte 164 instead of 244.
    if (version >= 0x500) text("None", 80);
    // An fft of 64 gives 33 bins; 0xFFFF means banded, and bandBins counts.
    const int bins = fft == 0xFFFF ? bandBins : fft / 2 + 1;
    for (const std::string& tag : chunks) {
      text(tag.c_str(), 4);
      u32(static_cast<uint32_t>(bins) * bytesPerValue);
      for (int i = 0; i < bins; ++i) {
        float v = (tag == "4.5D" || tag == "REFD") && i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // Other widths get zeros of the right length, so the chunk size still agrees with its
        // data.
        if (bytesPerValue == 4) u32(bits);
        else for (int k = 0; k < bytesPerValue; ++k) u8(0);
      }
    }
    return b;
  }
  void Write(const std::string& path) const {
    std::vector<uint8_t> b = Bytes();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
};

// Weighting-curve files (transfer traces at fixed points per octave), one per
// name, named by their comments, written into a folder.
inline void WriteCurveFiles(const std::string& folder, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    RefImage curve;
    curve.comment = name;
    curve.Write(folder + "/" + name + ".ref");
  }
}
