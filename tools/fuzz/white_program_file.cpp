// EQ program files offered to the White plug-in: what passes the checks is
// looked at through every handle and written back.
#include <white_convert.h>
#include <white_file.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  white::WhiteModel model;
  std::string comment;
  if (white::ReadWhiteFile(data, size, &model.image, &comment) != white::FileCheck::kOk) return 0;
  white::DspUsage(model, 0.0);
  for (int c = 0; c < white::kChannels; ++c) {
    for (int h = -1; h <= white::kHighEdge; ++h) {
      const int object = white::HandleObject(model.image, c, h);
      if (object >= 0) white::FilterKind(model.image, static_cast<uint32_t>(object));
    }
  }
  white::WriteWhiteFile(model.image, comment);
  return 0;
}
