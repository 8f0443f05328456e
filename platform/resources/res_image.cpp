/*
 * Turns the bytes of a compiled resource image into a list of entries whose data still points into
 * those bytes. ParseResImage walks the records in order, reads the type and name with ReadIdField,
 * and takes the fixed fields from the end of the header. Lengths are checked by subtracting from
 * the space left, so that oversized values cannot wrap around.
 */
#include "res_image.h"

#include "le_read.h"
#include "utf16.h"

namespace w32res {

namespace {

constexpr size_t kFixedTail = 16;  // data version, memory flags, language, version, characteristics
// The smallest header is 32 bytes: two sizes (8), a numeric type (4), a numeric name (4) and the
// fixed tail (16).
constexpr size_t kMinimumHeader = 8 + 4 + 4 + kFixedTail;

size_t AlignRecord(size_t offset, size_t recordStart) { return recordStart + (offset - recordStart + 3) / 4 * 4; }

// A type or name field: 0xFFFF and an id, or a NUL-terminated UTF-16 name,
// read from offset without passing limit. Moves offset past the field.
bool ReadIdField(const BYTE *image, size_t &offset, size_t limit, ResourceId &id) {
  if (limit - offset < 2) return false;
  if (ReadLe16(image + offset) == 0xFFFF) {
    if (limit - offset < 4) return false;
    id.named = false;
    id.ordinal = ReadLe16(image + offset + 2);
    offset += 4;
    return true;
  }
  size_t end = offset;
  for (;;) {
    if (limit - end < 2) return false;
    if (ReadLe16(image + end) == 0) break;
    end += 2;
  }
  // An empty name is refused, so a named id has at least one character.
  if (end == offset) return false;
  id.named = true;
  id.name = ReadUtf16(image + offset, (end - offset) / 2);
  offset = end + 2;
  return true;
}

}  // namespace

bool ParseResImage(const BYTE *image, size_t size, std::vector<ResourceEntry> &entries, std::string &error) {
  entries.clear();
  auto fail = [&](size_t at, const char *what) {
    entries.clear();
    error = std::string(what) + " (record at byte " + std::to_string(at) + ")";
    return false;
  };
  if (image == nullptr || size == 0) return fail(0, "empty image");

  size_t offset = 0;
  bool first = true;
  while (offset < size) {
    const size_t record = offset;
    if (size - record < 8) return fail(record, "truncated record header");
    const DWORD dataSize = ReadLe32(image + record);
    const DWORD headerSize = ReadLe32(image + record + 4);
    if (headerSize < kMinimumHeader || headerSize % 4 != 0 || headerSize > size - record)
      return fail(record, "bad header size");
    const size_t headerEnd = record + headerSize;
    const size_t tail = headerEnd - kFixedTail;

    ResourceEntry entry;
    size_t pos = record + 8;
    if (!ReadIdField(image, pos, tail, entry.type)) return fail(record, "bad resource type");
    if (!ReadIdField(image, pos, tail, entry.name)) return fail(record, "bad resource name");
    // The tail was located from the header size, and this confirms that the fields before it end
    // there. A numeric type and the name "AB" end at 8 + 4 + 6 = 18, padded to 20, so the header
    // must be 36 bytes.
    if (AlignRecord(pos, record) != tail) return fail(record, "header size does not match its fields");
    entry.dataVersion = ReadLe32(image + tail);
    entry.memoryFlags = ReadLe16(image + tail + 4);
    entry.language = ReadLe16(image + tail + 6);
    entry.version = ReadLe32(image + tail + 8);
    entry.characteristics = ReadLe32(image + tail + 12);
    if (dataSize > size - headerEnd) return fail(record, "data runs past the end of the image");
    entry.data = image + headerEnd;
    entry.size = dataSize;

    const bool marker = !entry.type.named && entry.type.ordinal == 0;
    if (first) {
      if (!marker || dataSize != 0 || entry.name.named || entry.name.ordinal != 0)
        return fail(record, "not a 32-bit resource image: the leading empty record is missing");
      first = false;
    } else if (!marker) {
      // Later records of type 0 are skipped, but their data is still stepped over.
      entries.push_back(std::move(entry));
    }
    // Padding after the last record may be absent: the offset then lands past size and the loop
    // ends.
    offset = AlignRecord(headerEnd + dataSize, record);
  }
  return true;
}

}  // namespace w32res
