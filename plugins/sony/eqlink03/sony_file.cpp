/*
 * Turns the image into an EQ program file and back as one block copy behind the shared header, so
 * both directions must agree on the header size and the image layout.
 */
#include "sony_file.h"

#include <eqp_header.h>

#include <cstring>

namespace sony {

std::vector<uint8_t> WriteSonyFile(const SonyImage& image, const std::string& comment) {
  std::vector<uint8_t> file(kFileSize, 0);
  plugin::WriteEqpHeader(file.data(), kFileTag, comment);
  std::memcpy(file.data() + plugin::kEqpHeaderSize, image.bytes, kImageSize);
  return file;
}

FileCheck ReadSonyFile(const uint8_t* bytes, size_t size, SonyImage* image, std::string* comment) {
  // Size is tested first, so the body copy below stays inside the buffer; a longer file is
  // accepted and its excess ignored.
  if (size < kFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileTag)
    return FileCheck::kNotThisDevice;
  std::memcpy(image->bytes, bytes + plugin::kEqpHeaderSize, kImageSize);
  // Delays beyond the unit's range would not fit their six-digit field.
  for (int c = 0; c < kInputs; ++c)
    if (image->U32(kInputDelay + 4 * c) > kMaxDelay) image->SetU32(kInputDelay + 4 * c, kMaxDelay);
  for (int k = 0; k < kOutputs; ++k)
    if (image->U32(OutputAt(k) + kOutputDelay) > kMaxDelay) image->SetU32(OutputAt(k) + kOutputDelay, kMaxDelay);
  *comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

}  // namespace sony
