// The MediaMatrix block types: which controls a block has, the type bytes and
// one-character control ids it answers under, how many filters it has and the
// ranges of its values. They come from the text file "mmtypes.txt" beside the
// plug-in: one "[name]" section per type, "key value" lines, a ";" line a
// comment, an empty line the end of a section. The reader is bounded: names,
// filter counts, line lengths, the number of sections and the size of the
// file are limited, and what it had to cut is told as a problem.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mm {

constexpr int kMaxFilters = 31;
constexpr size_t kMaxTypeName = 48;
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxBlockTypes = 100;
constexpr size_t kMaxTypeFileSize = 256 * 1024;
constexpr const char* kTypeFileName = "mmtypes.txt";

// The control-id alphabet: the digits, then the lower-case letters without x.
constexpr std::string_view kIdAlphabet = "0123456789abcdefghijklmnopqrstuvwyz";
// The character at a position of the alphabet; '?' at or beyond its end.
char GetIdChar(int position);
// True when the lower-cased character is in the alphabet.
bool IsValidUnitId(char id);

// Filter flags: what each filter of a type lets be set and read.
enum FilterFlag : uint8_t { kFlagFrequency = 1, kFlagWidth = 2, kFlagLevel = 4, kFlagBypass = 8 };

struct BlockType {
  std::string name;       // the section's name, trimmed and lower-cased, at most 48 characters
  std::string shortName;  // first word of "shortname"
  char typeChar = '?';    // "c_type": the type byte of gain, mute, delay, polarity and symmetric
  char eqTypeChar = '?';  // "c_eqtype": the type byte of the filters' frequency, width and level
  char bypassTypeChar = '?';  // "c_eqbypasstype": the type byte of every bypass
  int graphic = 0;
  float graphicWidth = 0;
  int hasEqBypass = 0, hasMute = 0, hasGain = 0, hasDelay = 0, hasDelayBypass = 0, hasInvert = 0, hasSymmetric = 0;
  float maximumGain = 12;   // dB
  uint16_t maximumDelay = 0;  // ms at full scale
  int filterCount = 0;        // 0..31
  uint8_t filterFlags = 0;
  char bypassControl = '?', muteControl = '?', gainControl = '?', delayControl = '?', delayBypassControl = '?',
       invertControl = '?', symmetricControl = '?';
  char firstFrequency = '?', firstWidth = '?', firstLevel = '?', firstBypass = '?';
  // The control ids of each filter, taken from the alphabet after the "first" ones.
  std::array<char, kMaxFilters> frequencyIds{}, widthIds{}, levelIds{}, bypassIds{};

  bool Has(FilterFlag flag) const { return (filterFlags & flag) != 0; }
  bool IsGraphic() const { return graphic != 0; }
  // Fills the four filter id arrays from the "first" characters.
  void DeriveFilterIds();
};

// The record every list ends with: "No Device", type '?', no controls.
BlockType NoDeviceType();

// The sections of a type file in list order (the file's last section first),
// followed by "No Device". problems gets a line for each thing the reader cut
// or left out.
std::vector<BlockType> ParseBlockTypes(std::string_view text, std::vector<std::string>* problems);
// The type file at path, read as ParseBlockTypes; only "No Device" when it
// cannot be opened (found false) or is larger than kMaxTypeFileSize (a problem).
std::vector<BlockType> LoadBlockTypes(const std::string& path, bool* found, std::vector<std::string>* problems);
// The first type in list order with that type character; null when none.
const BlockType* FindBlockType(const std::vector<BlockType>& types, char typeChar);

}  // namespace mm
