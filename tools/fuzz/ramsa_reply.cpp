// Bytes from a WZ-DM35's serial line while the plug-in reads the program:
// the block receiver takes them (checks, nibbles, overlong blocks); a whole
// image it assembles is then read through every channel's filter values, as
// the host and the dialogs ask for them, and its channel settings.
#include <ramsa_channel.h>
#include <ramsa_protocol.h>

#include <cstring>

namespace {

class FuzzEditor : public ramsa::ImageEditor {
public:
  ramsa::RamsaImage& EditImage() override { return image; }
  void QueueWrite(size_t, int) override {}
  ramsa::RamsaImage image;
};

void ReadEveryValue(ramsa::RamsaImage& image) {
  FuzzEditor editor;
  editor.image = image;
  for (int c = 0; c < ramsa::kChannels; ++c) {
    ramsa::CRamsaChannel channel(editor, c);
    for (int h = -1; h <= ramsa::kLowPassHandle; ++h) {
      float value = 0;
      unsigned code = 0;
      int type = 0;
      channel.GetFreq(h, &value);
      channel.GetGain(h, &value);
      channel.GetQ(h, &value);
      channel.FreqText(h);
      channel.GainText(h);
      channel.BandwidthText(h);
      channel.FilterTypeCode(h, &code);
      channel.GetFilterTypeIndex(h, &type);
      channel.StepFreq(h, (h & 1) != 0);
    }
    for (int p = 0; p <= static_cast<int>(ramsa::Param::kMute); ++p) {
      channel.ParamText(static_cast<ramsa::Param>(p));
      channel.StepParam(static_cast<ramsa::Param>(p), (p & 1) != 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ramsa::ImageReceiver receiver;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == ramsa::kEot) {
      if (receiver.Nibbles() == ramsa::kImageNibbles) {
        ramsa::RamsaImage image;
        std::memcpy(image.bytes, receiver.Image(), ramsa::kImageSize);
        ReadEveryValue(image);
      }
      receiver.Reset();
      continue;
    }
    receiver.Take(data[i]);
  }
  return 0;
}
