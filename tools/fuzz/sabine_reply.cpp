// Bytes from a GRAPHI-Q's serial line: the receiver cuts frames at their end
// byte; each frame is checked, decoded for the log, and its data taken as the
// reply it names (channel records, memory names, "I am here.").
#include <sabine_protocol.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sabine::SabineReceiver receiver;
  sabine::SabineImage image;
  sabine::ResetChannel(&image.channel[0], 0);
  sabine::ResetChannel(&image.channel[1], 1);
  char names[sabine::kMemories][sabine::kMemoryNameMax + 1] = {};
  for (size_t i = 0; i < size; ++i) {
    std::vector<uint8_t> frame;
    if (!receiver.Take(data[i], &frame)) continue;
    sabine::DescribeFrame(frame.data(), frame.size(), data[0] & 1);
    if (sabine::CheckFrame(frame.data(), frame.size()) != sabine::FrameCheck::kOk) continue;
    const uint8_t* body = frame.data() + 5;
    const size_t n = sabine::FrameDataSize(frame.size());
    sabine::SabineChannel& channel = image.channel[n > 0 && body[0] == 1 ? 1 : 0];
    uint8_t range = 0;
    int group = 0;
    uint32_t unit = 0;
    int channels = 0;
    switch (sabine::FrameCode(frame.data())) {
      case sabine::kInfoFbx: sabine::TakeFbxInfo(body, n, &channel); break;
      case sabine::kInfoEq: sabine::TakeEqInfo(body, n, &channel, &range); break;
      case sabine::kInfoGlobal: sabine::TakeGlobalInfo(body, n, &channel); break;
      case sabine::kInfoPreset: sabine::TakePresetNames(body, n, names, &group); break;
      case sabine::kIAmHere: sabine::ReadHello(frame.data(), frame.size(), &unit, &channels); break;
      default: break;
    }
  }
  return 0;
}
