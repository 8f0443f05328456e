// Builds compiled resource images record by record, for tests that need
// images the resource compiler would not make (several languages, damage).
#pragma once

#include <win32/types.h>

#include <string>
#include <vector>

struct TestResId {
  WORD ordinal = 0;
  std::u16string name;  // used when not empty
};

class ResImageBuilder {
 public:
  ResImageBuilder() { Add({0, u""}, {0, u""}, 0, {}); }

  ResImageBuilder &Add(const TestResId &type, const TestResId &name, WORD language, const std::vector<BYTE> &data) {
    const size_t start = bytes.size();
    Put32(static_cast<DWORD>(data.size()));
    Put32(0);  // header size, filled in below
    PutId(type);
    PutId(name);
    Pad(start);
    Put32(0);     // data version
    Put16(0x30);  // memory flags
    Put16(language);
    Put32(0);  // version
    Put32(0);  // characteristics
    const DWORD headerSize = static_cast<DWORD>(bytes.size() - start);
    for (int i = 0; i < 4; ++i) bytes[start + 4 + i] = static_cast<BYTE>(headerSize >> (8 * i));
    bytes.insert(bytes.end(), data.begin(), data.end());
    Pad(start);
    return *this;
  }

  std::vector<BYTE> bytes;

 private:
  void Put16(WORD v) {
    bytes.push_back(static_cast<BYTE>(v));
    bytes.push_back(static_cast<BYTE>(v >> 8));
  }
  void Put32(DWORD v) {
    Put16(static_cast<WORD>(v));
    Put16(static_cast<WORD>(v >> 16));
  }
  void PutId(const TestResId &id) {
    if (id.name.empty()) {
      Put16(0xFFFF);
      Put16(id.ordinal);
      return;
    }
    for (char16_t c : id.name) Put16(c);
    Put16(0);
  }
  void Pad(size_t start) {
    while ((bytes.size() - start) % 4) bytes.push_back(0);
  }
};
