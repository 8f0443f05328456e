// System-exclusive replies of the four-channel equalizer: the classifier, the
// taking-in of a channel dump, and the model walked over what it accepted.
#include <ashly_wire.h>
#include <channel_record.h>
#include <value_tables.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ashly::ClassifyReply(data, size) != ashly::Reply::Channel) return 0;
  ashly::Channel channel;
  ashly::TakeChannelReply(data, size, &channel);
  for (int h = 0; h < 30; ++h) {
    const ashly::Element element = ashly::ElementOf(channel.model, h);
    ashly::IndexToFreq(element, channel.FreqIndex(h));
    ashly::IndexToGain(element, channel.GainIndex(h));
    if (element == ashly::Element::Bell) ashly::Bandwidth(channel.BandwidthIndex(h));
    channel.ElementIn(h);
  }
  const ashly::Layout& layout = ashly::LayoutOf(channel.model);
  ashly::PanelGain(channel.At(layout.panelGain));
  ashly::RatioText(channel.model, channel.At(layout.ratio));
  ashly::DelaySamplesToMs(channel.Delay());
  ashly::WriteMessage(channel, 0);
  return 0;
}
