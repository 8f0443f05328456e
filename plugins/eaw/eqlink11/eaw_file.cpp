/*
 * Packs a whole model into a fixed-size program file and unpacks it again. The offsets are chained
 * from the header size, and the channel records are delegated to the model's own read and write
 * functions. Reading checks the file before it touches the model, then clamps what was read.
 */
#include "eaw_file.h"

#include <eqp_header.h>

namespace eaw {

namespace {
constexpr size_t kInputsAt = plugin::kEqpHeaderSize;
// With a 104-byte header the outputs start at 104 + 2 * 68 = 240, the globals at 240 + 8 * 84 =
// 912 and 916, and the file ends at 920.
constexpr size_t kOutputsAt = kInputsAt + kInputs * kInputSize;
constexpr size_t kLimiterLinkAt = kOutputsAt + kOutputs * kOutputSize;
constexpr size_t kSecondGlobalAt = kLimiterLinkAt + 4;
static_assert(kSecondGlobalAt + 4 == kFileSize);

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

std::vector<uint8_t> WriteEawFile(const EawModel& model, const std::string& comment) {
  std::vector<uint8_t> file(kFileSize, 0);
  plugin::WriteEqpHeader(file.data(), kFileTag, comment);
  for (int c = 0; c < kInputs; ++c) WriteInput(model.inputs[c], file.data() + kInputsAt + kInputSize * c);
  for (int k = 0; k < kOutputs; ++k) WriteOutput(model.outputs[k], file.data() + kOutputsAt + kOutputSize * k);
  Put32(file.data() + kLimiterLinkAt, model.limiterLink);
  Put32(file.data() + kSecondGlobalAt, model.secondGlobal);
  return file;
}

FileCheck ReadEawFile(const uint8_t* bytes, size_t size, EawModel* model, std::string* comment) {
  // Size is tested first so that the tag is not read from a short buffer. Longer files pass, and
  // their extra bytes are ignored.
  if (size < kFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileTag)
    return FileCheck::kNotThisDevice;
  for (int c = 0; c < kInputs; ++c) ReadInput(bytes + kInputsAt + kInputSize * c, &model->inputs[c]);
  for (int k = 0; k < kOutputs; ++k) ReadOutput(bytes + kOutputsAt + kOutputSize * k, &model->outputs[k]);
  model->limiterLink = Get32(bytes + kLimiterLinkAt);
  model->secondGlobal = Get32(bytes + kSecondGlobalAt);
  ClampModel(model);
  *comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

}  // namespace eaw
