/*
 * Builds and reads the fixed header of a program file, and cuts folder and title out of a path.
 * EqpPreview checks the magic and size before it calls EqpTag and EqpComment, which take no size
 * and need a full header from their caller.
 */
#include "eqp_header.h"

#include <win32/window_text.h>

#include <algorithm>
#include <cstring>

namespace plugin {

namespace {

// A tag of 20 bytes fills its field without a terminating zero, so the search stops at the field's
// end.
std::string BoundedText(const uint8_t* field, size_t size) {
  const uint8_t* end = std::find(field, field + size, 0);
  return std::string(reinterpret_cast<const char*>(field), static_cast<size_t>(end - field));
}

}  // namespace

void WriteEqpHeader(uint8_t* header, const std::string& tag, const std::string& comment, size_t tagMax) {
  // Zeroing first supplies the padding and terminators, as the copies below write only the text
  // bytes.
  std::memset(header, 0, kEqpHeaderSize);
  std::memcpy(header, "TEQP", 4);
  std::memcpy(header + kEqpTagOffset, tag.data(), std::min({tag.size(), tagMax, kEqpTagSize}));
  std::memcpy(header + kEqpCommentOffset, comment.data(), W32TextFitLength(comment.data(), comment.size(), kEqpCommentMax));
}

bool HasEqpMagic(const uint8_t* header, size_t size) {
  // The size is tested first, so a short buffer is never compared.
  return size >= kEqpHeaderSize && std::memcmp(header, "TEQP", 4) == 0;
}

std::string EqpTag(const uint8_t* header) { return BoundedText(header + kEqpTagOffset, kEqpTagSize); }

std::string EqpComment(const uint8_t* header) { return BoundedText(header + kEqpCommentOffset, kEqpCommentMax); }

std::string EqpPreview(const uint8_t* header, size_t size, const char* separator) {
  if (!HasEqpMagic(header, size)) return {};
  std::string comment = EqpComment(header);
  if (comment.empty()) comment = "No Comment";
  return EqpTag(header) + separator + "<" + comment + ">";
}

std::string EqpFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return {};
  // "C:\a.eqp" gives "C:\", while "C:\eq\a.eqp" gives "C:\eq".
  if (slash == 0 || path[slash - 1] == ':') return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

std::string EqpFileTitle(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last extension goes: "hall.v2.eqp" becomes "hall.v2".
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace plugin
