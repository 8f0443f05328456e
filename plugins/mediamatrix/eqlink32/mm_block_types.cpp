/*
 * Turns the text of a type file into BlockType records. LoadBlockTypes reads a bounded amount of
 * the file and passes it to ParseBlockTypes, which cuts it into lines, gathers the keys of each
 * section through a SectionReader and derives the filter ids once the section is complete. Bad
 * input does not stop the reading: a value that cannot be read leaves the field's default, and
 * cuts are added to the problems list. The finished list is in reverse file order, which decides
 * what FindBlockType returns when two sections share a type character.
 */
#include "mm_block_types.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <strings.h>

#include <win32/crt.h>

namespace mm {

// The alphabet has 35 characters, so position 10 is 'a', 33 is 'y' because x is left out, and 35
// gives '?'.
char GetIdChar(int position) {
  if (position < 0 || position >= static_cast<int>(kIdAlphabet.size())) return '?';
  return kIdAlphabet[static_cast<size_t>(position)];
}

bool IsValidUnitId(char id) {
  // The cast keeps tolower defined for characters above 127, which may be negative as char.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(id)));
  return lower != '\0' && kIdAlphabet.find(lower) != std::string_view::npos;
}

// All 31 places are filled, whatever the filter count. From '5' the ids run 5, 6, 7, 8, 9, a and
// on; from 'a' the 25th is 'z' and the rest are '?'. A first character outside the alphabet, upper
// case included, makes them all '?'.
void BlockType::DeriveFilterIds() {
  auto derive = [this](char first, std::array<char, kMaxFilters>& ids) {
    const size_t at = kIdAlphabet.find(first);
    for (int k = 0; k < kMaxFilters; ++k)
      ids[static_cast<size_t>(k)] = at == std::string_view::npos ? '?' : GetIdChar(static_cast<int>(at) + k);
  };
  derive(firstFrequency, frequencyIds);
  derive(firstWidth, widthIds);
  derive(firstLevel, levelIds);
  derive(firstBypass, bypassIds);
}

BlockType NoDeviceType() {
  BlockType type;
  type.name = "No Device";
  type.DeriveFilterIds();
  return type;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) { return IsBlank(c) || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The file's lines as a reader with a 255-character buffer sees them: a longer line comes in pieces.
std::vector<std::string_view> SplitLines(std::string_view text, std::vector<std::string>* problems) {
  // The lines are views into the text, which must outlive them.
  std::vector<std::string_view> lines;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The newline stays part of its line; the last line may have none.
    end = end == std::string_view::npos ? text.size() : end + 1;
    ++number;
    std::string_view line = text.substr(start, end - start);
    if (line.size() > kMaxLine + 1 || (line.size() == kMaxLine + 1 && line.back() != '\n'))
      problems->push_back("line " + std::to_string(number) + " is longer than 255 characters");
    // A line of 600 characters with its newline comes as pieces of 255, 255 and 91.
    while (line.size() > kMaxLine) {
      lines.push_back(line.substr(0, kMaxLine));
      line.remove_prefix(kMaxLine);
    }
    lines.push_back(line);
    start = end;
  }
  return lines;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Text after the number is ignored, so "12 ms" gives 12. Without a number the answer is false and
// out is left alone.
bool ReadInt(const std::string& value, long* out) {
  char* end = nullptr;
  const long v = std::strtol(value.c_str(), &end, 10);
  if (end == value.c_str()) return false;
  *out = v;
  return true;
}

bool ReadFloat(const std::string& value, float* out) {
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // Infinity, NaN and sizes above a million are refused, which keeps the caller's default.
  if (end == value.c_str() || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
  *out = static_cast<float>(v);
  return true;
}

// Works on the caller's BlockType by reference, so values land there directly and Problem shows
// the name as it is at that moment.
class SectionReader {
public:
  SectionReader(BlockType& type, std::vector<std::string>* problems) : m_type(type), m_problems(problems) {}

  // The key must already be lower-cased, since it is compared exactly. Unknown keys are passed
  // over without a problem.
  void Take(const std::string& key, const std::string& value) {
    BlockType& t = m_type;
    struct CharKey {
      const char* key;
      char* field;
    };
    const CharKey chars[] = {{"c_type", &t.typeChar},
                             {"c_eqtype", &t.eqTypeChar},
                             {"c_eqbypasstype", &t.bypassTypeChar},
                             {"c_bypass", &t.bypassControl},
                             {"c_mute", &t.muteControl},
                             {"c_gain", &t.gainControl},
                             {"c_delay", &t.delayControl},
                             {"c_ipolarity", &t.invertControl},
                             {"c_firsteqfrequency", &t.firstFrequency},
                             {"c_firsteqwidth", &t.firstWidth},
                             {"c_firsteqlevel", &t.firstLevel},
                             {"c_firsteqbypass", &t.firstBypass},
                             {"c_symmetric", &t.symmetricControl}};
    for (const CharKey& c : chars)
      if (key == c.key) {
        // Just the first character of the value counts; an empty or blank one leaves the default.
        if (!value.empty() && !IsSpace(value[0])) *c.field = value[0];
        return;
      }
    struct IntKey {
      const char* key;
      int* field;
    };
    const IntKey ints[] = {{"isgraphiceq", &t.graphic},  {"haseqbypass", &t.hasEqBypass},
                           {"hasmute", &t.hasMute},      {"hasgain", &t.hasGain},
                           {"hasdelay", &t.hasDelay},    {"hasdelaybypass", &t.hasDelayBypass},
                           {"hasinvert", &t.hasInvert},  {"hassymmetric", &t.hasSymmetric}};
    for (const IntKey& i : ints)
      if (key == i.key) {
        long v = 0;
        if (ReadInt(value, &v)) *i.field = v != 0 ? 1 : 0;
        return;
      }
    long v = 0;
    if (key == "shortname") {
      size_t at = 0;
      while (at < value.size() && IsSpace(value[at])) ++at;
      size_t end = at;
      while (end < value.size() && !IsSpace(value[end])) ++end;
      t.shortName = value.substr(at, std::min(end - at, kMaxTypeName));
    } else if (key == "graphicwidth") {
      if (!ReadFloat(value, &t.graphicWidth)) Problem("graphicwidth is not a number");
    } else if (key == "maximumgain") {
      if (!ReadFloat(value, &t.maximumGain)) Problem("maximumgain is not a number");
    } else if (key == "maximumdelay") {
      // Clamped before the cast, so that 70000 becomes 65535 instead of wrapping to 4464.
      if (ReadInt(value, &v)) t.maximumDelay = static_cast<uint16_t>(std::clamp<long>(v, 0, 65535));
    } else if (key == "numeqs") {
      if (ReadInt(value, &v)) {
        // A count of 40 is reported and then cut to 31, which keeps filter indexes inside the id
        // arrays.
        if (v < 0 || v > kMaxFilters) Problem("numeqs " + std::to_string(v) + " is outside 0 to 31");
        t.filterCount = static_cast<int>(std::clamp<long>(v, 0, kMaxFilters));
      }
    } else if (key == "eqflags") {
      unsigned flags = 0;
      // Read as hexadecimal, and only the four FilterFlag bits are kept: "1F" gives 0x0F, "5"
      // gives frequency and level.
      if (std::sscanf(value.c_str(), "%x", &flags) == 1) t.filterFlags = static_cast<uint8_t>(flags & 0x0F);
    }
  }

  void Problem(const std::string& text) { m_problems->push_back("[" + m_type.name + "] " + text); }

private:
  BlockType& m_type;
  std::vector<std::string>* m_problems;
};

}  // namespace

std::vector<BlockType> ParseBlockTypes(std::string_view text, std::vector<std::string>* problems) {
  std::vector<std::string> ignored;
  if (!problems) problems = &ignored;
  std::vector<BlockType> sections;
  const std::vector<std::string_view> lines = SplitLines(text, problems);
  size_t i = 0;
  // Lines outside a section are skipped until one starts with '['. A section ends at an empty
  // line, so a header directly below the keys of another is taken as an unknown key.
  while (i < lines.size()) {
    const std::string_view header = lines[i++];
    if (header.empty() || header[0] != '[') continue;
    if (sections.size() >= kMaxBlockTypes) {
      problems->push_back("more than " + std::to_string(kMaxBlockTypes) + " block types; the rest are left out");
      break;
    }
    BlockType type;
    std::string_view name = header.substr(1);
    // With no ']' the name runs to the end of the line.
    name = name.substr(0, std::min({name.find(']'), name.find('\r'), name.find('\n')}));
    type.name = Trimmed(name);
    for (char& c : type.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    SectionReader reader(type, problems);
    if (type.name.size() > kMaxTypeName) {
      type.name.resize(kMaxTypeName);
      reader.Problem("the name is longer than 48 characters and was cut");
    }
    for (; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      if (!line.empty() && line[0] == ';') continue;
      size_t at = 0;
      while (at < line.size() && IsSpace(line[at])) ++at;
      if (at == line.size()) break;
      size_t keyEnd = at;
      while (keyEnd < line.size() && !IsBlank(line[keyEnd]) && line[keyEnd] != '\r' && line[keyEnd] != '\n') ++keyEnd;
      std::string key(line.substr(at, keyEnd - at));
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // One separator character is dropped and the rest of the line kept, line end included. The
      // check covers a key that ends the text with nothing behind it.
      const std::string value = keyEnd + 1 <= line.size() ? std::string(line.substr(keyEnd + 1)) : std::string();
      reader.Take(key, value);
    }
    // Done after the last key, because the "first" characters may stand anywhere in the section.
    type.DeriveFilterIds();
    sections.push_back(std::move(type));
  }
  // Sections A and B come out as B, A, "No Device".
  std::vector<BlockType> list(sections.rbegin(), sections.rend());
  list.push_back(NoDeviceType());
  return list;
}

std::vector<BlockType> LoadBlockTypes(const std::string& path, bool* found, std::vector<std::string>* problems) {
  FILE* file = w32_fopen_regular(path.c_str());
  if (found) *found = file != nullptr;
  if (!file) return {NoDeviceType()};
  // One byte more than the limit is asked for: getting it shows that the file is too large.
  std::string text(kMaxTypeFileSize + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  if (text.size() > kMaxTypeFileSize) {
    if (problems) problems->push_back("the file is larger than 256 KB");
    return {NoDeviceType()};
  }
  return ParseBlockTypes(text, problems);
}

// The pointer leads into the caller's list and holds only while that list is unchanged. Of two
// types with the same character the one later in the file is found, and '?' can match "No Device".
const BlockType* FindBlockType(const std::vector<BlockType>& types, char typeChar) {
  for (const BlockType& type : types)
    if (type.typeChar == typeChar) return &type;
  return nullptr;
}

}  // namespace mm
