// The 104-byte header every EQ program file (".eqp") of every device plug-in
// begins with: the magic "TEQP", the device tag (zero-padded in 20 bytes) and
// the user's comment (at most 79 characters and a terminating zero).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plugin {

constexpr size_t kEqpHeaderSize = 104;
constexpr size_t kEqpTagOffset = 4;
constexpr size_t kEqpTagSize = 20;
constexpr size_t kEqpCommentOffset = 24;
constexpr size_t kEqpCommentMax = 79;

// Writes magic, tag (cut to tagMax bytes) and comment (cut to 79 characters)
// into header; every other byte of the header is zeroed.
void WriteEqpHeader(uint8_t* header, const std::string& tag, const std::string& comment, size_t tagMax = kEqpTagSize);
bool HasEqpMagic(const uint8_t* header, size_t size);
// The tag and comment as stored, bounded by their fields (a field without a
// terminating zero ends at the field's end).
std::string EqpTag(const uint8_t* header);
std::string EqpComment(const uint8_t* header);
// The open dialog's one-line preview: tag, separator and "<%s>" with the
// comment ("No Comment" for an empty one); empty when the bytes are not an EQ
// program header.
std::string EqpPreview(const uint8_t* header, size_t size, const char* separator = ", ");
// The folder to remember after storing or loading path: up to its last
// separator ('\\' or '/'), the separator kept after a drive colon or as root.
std::string EqpFolderOf(const std::string& path);
// The file name without folder and extension.
std::string EqpFileTitle(const std::string& path);

}  // namespace plugin
