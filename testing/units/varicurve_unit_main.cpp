// varicurve_unit: a simulated Varicurve on a pseudo-terminal that the program
// opens as a raw MIDI device, so that the eqlink33 plug-in can be tried in
// the program without hardware.
//
//   varicurve_unit --link DIR/midiC0D0 [--build NAME] [--channel C] [--model 920|926]
//
// --channel is the unit's MIDI channel (1..16, default 1; the device
// configured as "MIDI C"), --model its type (FCS-920 or FCS-926, the
// default). It runs until interrupted and shows each message the program
// sends it.
#include <kaunits/midi_line.h>
#include <kaunits/unit_program.h>
#include <kaunits/varicurve_unit.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("varicurve_unit",
                               "varicurve_unit --link DIR/midiC0D0 [--build NAME] [--channel C] [--model 920|926]",
                               {{"eqlink33", "Varicurve", "MIDI {--channel}", {}}});
  int channel = 1, model = 926;
  if (!program.OnMidi().Parse(argc, argv,
                              {{"--channel", &channel, 1, 16, "the MIDI channel"}, {"--model", &model, 920, 926, "the model"}}))
    return 2;
  if (model != 920 && model != 926) {
    std::fprintf(stderr, "varicurve_unit: the model is 920 or 926\n");
    return 2;
  }
  kaunits::VaricurveUnit unit(model == 920 ? varicurve::kTypeFcs920 : varicurve::kTypeFcs926,
                              static_cast<uint8_t>(channel - 1));
  // The six filters of each channel spread over the band, so that each has a handle of its own.
  for (varicurve::ChannelProgram& half : unit.Active().channel)
    for (int k = 0; k < 6; ++k) half.freq[k] = static_cast<int16_t>(40 + 30 * k);
  kaunits::MidiLineUnit line(unit);
  return program.Serve(line, "FCS-" + std::to_string(model) + ", MIDI channel " + std::to_string(channel),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
