/*
 * Decodes a template's init data into a vector of records, then answers for one control which
 * properties they hold. ReadDlgInit copies each record's bytes, so ControlPropertiesOf works from
 * the vector alone. Only the stream form is parsed into a property set; the other known forms
 * leave the caller with defaults.
 */
#include "DialogInitData.h"

#include <tqlog.h>
#include <win32/resources.h>

#include <cstring>

namespace afx_internal {
namespace {

constexpr WORD kLoadFromStream = 0x0376;
constexpr WORD kLoadFromStorage = 0x0377;
constexpr WORD kInitNew = 0x0378;
constexpr WORD kLoadFromStreamEx = 0x037A;
constexpr WORD kLoadFromStorageEx = 0x037B;

// Splits at the first '=' of a line, so "A=x=y" stores "x=y" under A. A name that occurs twice
// keeps its last value, and "A=" stores an empty one.
void ParsePropertyText(UINT id, const std::string& text, CPropertySet* set) {
  size_t at = 0;
  while (at < text.size()) {
    // The explicit length 2 keeps the NUL in the separator set; without it the literal would end
    // after '\n'.
    size_t end = text.find_first_of(std::string("\n\0", 2), at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t equals = line.find('=');
    if (equals == 0 || equals == std::string::npos) {
      _log(1, "dialog init data: control %u: \"%s\" is no Name=Value entry; skipped\n", id, line.c_str());
      continue;
    }
    (*set)[line.substr(0, equals)] = line.substr(equals + 1);
  }
}

}  // namespace

bool ReadDlgInit(HINSTANCE instance, LPCTSTR templateName, std::vector<DlgInitRecord>* records) {
  records->clear();
  if (templateName == nullptr) return false;
  HRSRC found = ::FindResource(instance, templateName, RT_DLGINIT);
  HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
  const BYTE* p = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
  if (p == nullptr) return false;
  size_t size = ::SizeofResource(instance, found);
  size_t at = 0;
  while (at + 2 <= size) {
    DlgInitRecord r;
    std::memcpy(&r.id, p + at, 2);
    // The closing zero id needs only its two bytes, so it is tested before the full 8-byte record
    // header is required.
    if (r.id == 0) return true;
    DWORD length = 0;
    if (at + 8 > size) break;
    std::memcpy(&r.message, p + at + 2, 2);
    std::memcpy(&length, p + at + 4, 4);
    at += 8;
    // Compared with what remains rather than as at + length, which a huge length could wrap. at is
    // at most size here.
    if (length > size - at) break;
    r.data.assign(reinterpret_cast<const char*>(p + at), length);
    at += length;
    records->push_back(std::move(r));
  }
  if (at == size) return true;  // ended without the closing zero, but whole
  _log(1, "dialog init data: a record runs past the end of the data; the rest is ignored\n");
  return false;
}

bool ControlPropertiesOf(const std::vector<DlgInitRecord>& records, UINT id, CPropertySet* set) {
  for (const DlgInitRecord& r : records) {
    if (r.id != id) continue;
    switch (r.message) {
      case kLoadFromStream:
        set->clear();
        ParsePropertyText(id, r.data, set);
        return true;
      case kInitNew:
        return false;
      case kLoadFromStorage:
      case kLoadFromStreamEx:
      case kLoadFromStorageEx:
        _log(1, "dialog init data: control %u: stored form 0x%04x is not kept here; defaults used\n", id,
             r.message);
        return false;
      default:
        // Goes on to the next record, since a later one with this id may still carry properties.
        break;  // a list or combo box string of the same id
    }
  }
  return false;
}

}  // namespace afx_internal
