// Bytes from a White equalizer's serial line: the reply framing takes them,
// each complete frame is checked and applied as the answer to every kind of
// read the plug-in sends (objects, channels, outputs, names), and the model
// that results is looked at as the host would; the same bytes also go
// through the discovery framing.
#include <white_convert.h>
#include <white_protocol.h>

namespace {

const uint16_t kReads[] = {white::kRoute,        white::kCreateObject,   white::kObjectChannel, white::kObjectType,
                           white::kObjectParam,  white::kMemoryName,     white::kChannelGain,   white::kChannelDelay,
                           white::kOutputMute,   white::kRecreateObject, white::kObjectOut,     white::kLimiterRelease,
                           white::kLimiterThreshold, white::kLimiterKnee, white::kLimiterEnable, white::kOutputPolarity,
                           white::kDeviceOption, white::kMasterGain,     white::kMasterMute,    white::kDelayBypass};

void LookAt(white::WhiteModel& model) {
  white::DspUsage(model, 1.0);
  for (int c = 0; c < white::kChannels; ++c) {
    for (int h = -1; h <= white::kHighEdge; ++h) {
      const int object = white::HandleObject(model.image, c, h);
      if (object < 0) continue;
      const white::DspObject& o = model.image.objects[object];
      white::FilterKind(model.image, static_cast<uint32_t>(object));
      white::QIndexToBandwidth(static_cast<int>(o.params[1] % 2000));
      white::GainFromDevice(o.ParamFloat(2), 0);
      white::StepFrequency(static_cast<int>(o.params[0] % 30000), (h & 1) != 0);
    }
    white::ChannelGainToDb(model.image.channels[c].gain, c);
    white::DelaySamplesToMs(model.image.channels[c].delay);
  }
  for (int m = 0; m < 4; ++m) white::BuildRequest({white::kMemoryName, white::kWrite, m, 0, model.memoryNames[m], 0}, model, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  white::WhiteModel model;
  white::ClearModel(model.image);
  model.channelCount = size ? data[0] % 7 : 6;
  white::ReplyFramer framer;
  int n = 0;
  for (size_t i = 0; i < size; ++i) {
    if (!framer.Take(data[i])) continue;
    if (white::CheckReply(framer.Frame(), framer.Length()) != white::ReplyCheck::kOk) continue;
    for (uint16_t command : kReads) {
      white::WhiteMessage read{command, white::kRead, n % 110 - 5, n % 4, {}, 0};
      white::ApplyReply(framer.Frame(), framer.Length(), read, model);
    }
    ++n;
  }
  LookAt(model);
  white::DiscoveryFramer discovery;
  std::vector<white::DiscoveredUnit> found;
  std::vector<uint8_t> answer;
  for (size_t i = 0; i < size; ++i) discovery.Take(data[i], &found, &answer);
  return 0;
}
