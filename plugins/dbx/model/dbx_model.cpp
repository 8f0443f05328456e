/*
 * Turns the linked blocks of a program image into per-channel objects, then resolves a filter
 * handle to the exact image words behind it. Rebuild fills the channel objects and has to run
 * after the image changes, because every lookup goes through the block numbers stored there.
 * Getters and edits start with Find, which describes one filter as an Element of block and word
 * positions. Edits then turn text or a step into a table index, store it in the image and queue a
 * command naming the same block and word. The current channel and section decide what a handle
 * means.
 */
#include "dbx_model.h"

#include <algorithm>
#include <cstdio>

#include "dbx_catalogue.h"
#include "dbx_element.h"

namespace dbx {

namespace {

constexpr int kWalkLimit = kBlocks;  // a chain visits at most every block once

}  // namespace

// The current channel survives a reset. Section 0 with the automatic flag set lets the next
// Rebuild pick a section for that channel. Outputs start unmuted on the 480 and muted on the 240.
void DeviceModel::Reset() {
  m_image.Reset();
  for (auto& in : m_inputs) in = InputChannel{};
  for (auto& out : m_outputs) {
    out = OutputChannel{};
    out.muted = m_traits.is480 ? 0 : 1;
  }
  m_section = 0;
  m_autoSection = true;
}

// Clearing the flag makes BuildInput on the 480 keep this code. The choice ends when BuildOutput
// rebuilds the current channel as an output with a parametric block, since that sets the flag
// again.
void DeviceModel::ChooseSection(int code) {
  m_section = code;
  m_autoSection = false;
}

// The shared-crossover count comes last because it compares the crossover blocks that BuildOutput
// has just stored.
void DeviceModel::Rebuild() {
  for (int n = 0; n < m_traits.inputs; ++n) BuildInput(n);
  for (int n = 0; n < m_traits.outputs; ++n) BuildOutput(n);
  CountSharedOutputs();
}

// Where a chain forks, several blocks can name the current one as their neighbour. The
// highest-numbered one whose own channel is not above the wanted channel wins, and the direct link
// is the fallback. If blocks 5 and 9 both hang on the current block with channels 0 and 1, channel
// 0 goes to 5 and channel 1 to 9.
int DeviceModel::Follow(int current, int channel, bool downstream) const {
  const int link = downstream ? m_image.Next(current) : m_image.Previous(current);
  // A block linked to itself, or to a number outside the image, ends the chain.
  if (link == current || link >= kBlocks) return kNoBlock;
  int chosen = link;
  for (int j = 0; j < kBlocks; ++j) {
    if (j == current) continue;
    const bool linked = j == link || (downstream ? m_image.Previous(j) : m_image.Next(j)) == current;
    const int own = downstream ? m_image.InputChannel(j) : m_image.OutputChannel(j);
    if (linked && own <= channel) chosen = j;
  }
  return chosen;
}

void DeviceModel::BuildInput(int n) {
  InputChannel& in = m_inputs[n];
  // The source is saved across the clearing because only the 480 derives it from the image. On the
  // 240, or when no input block is found, the earlier value has to survive.
  const int source = in.source;
  in = InputChannel{};
  in.source = source;
  for (int b = 0; b < kBlocks; ++b) {
    if (SlotOfType(m_traits, m_image.Type(b)) == Slot::kInput && m_image.InputChannel(b) == n) {
      in.input = static_cast<uint8_t>(b);
      break;
    }
  }
  if (in.input == kNoBlock) return;
  // On the 480 the type of the input block encodes the source: types 0 to 3 become sources 1 to 4,
  // and a higher type becomes 0.
  if (m_traits.is480) in.source = m_image.Type(in.input) <= 3 ? m_image.Type(in.input) + 1 : 0;
  // The walk goes on while a slot is still empty. House, show and notch count only on the 480;
  // waiting for them on the 240 would walk the chain further for nothing.
  auto open = [&] {
    if (in.graphic == kNoBlock || in.parametric == kNoBlock || in.delay == kNoBlock) return true;
    return m_traits.is480 && (in.house == kNoBlock || in.show == kNoBlock || in.notch == kNoBlock);
  };
  int current = in.input;
  // The step limit stops the walk when the links form a loop that never fills the remaining slots.
  for (int steps = 0; steps < kWalkLimit && open(); ++steps) {
    const int next = Follow(current, n, true);
    if (next == kNoBlock) break;
    const auto b = static_cast<uint8_t>(next);
    switch (SlotOfType(m_traits, m_image.Type(next))) {
      case Slot::kGraphic: in.graphic = b; break;
      case Slot::kHouse: in.house = b; break;
      case Slot::kShow: in.show = b; break;
      case Slot::kParametric: in.parametric = b; break;
      case Slot::kNotch: in.notch = b; break;
      case Slot::kDelay: in.delay = b; break;
      default: break;
    }
    current = next;
  }
  // Only the current channel may change the shown section, so rebuilding the other inputs leaves
  // it alone.
  if (m_channel != n) return;
  if (m_traits.is480) {
    if (m_section != 0 && !m_autoSection) return;
    // Later assignments override earlier ones, so the priority is parametric, graphic, show,
    // house, notch. An input with graphic and notch blocks ends on code 2. With none of these
    // blocks the old code stays.
    if (in.notch != kNoBlock) m_section = 7;
    if (in.house != kNoBlock) m_section = 3;
    if (in.show != kNoBlock) m_section = 4;
    if (in.graphic != kNoBlock) m_section = 2;
    if (in.parametric != kNoBlock) m_section = 5;
    m_autoSection = true;
  } else if (m_section == 0) {
    // The 240 picks a section only while none is set, and its parametric section has code 3, not
    // 5.
    if (in.graphic != kNoBlock) m_section = 2;
    if (in.parametric != kNoBlock) m_section = 3;
  }
}

void DeviceModel::BuildOutput(int n) {
  OutputChannel& out = m_outputs[n];
  // Only the block slots are cleared. The mute state is not derived here and must outlive a
  // rebuild, so assigning a fresh OutputChannel would lose it.
  out.crossover = out.parametric = out.dynamics = out.delay = out.output = kNoBlock;
  for (int b = 0; b < kBlocks; ++b) {
    if (SlotOfType(m_traits, m_image.Type(b)) == Slot::kOutput && m_image.OutputChannel(b) == n) {
      out.output = static_cast<uint8_t>(b);
      out.physical = m_image.Type(b) - 114;
      break;
    }
  }
  if (out.output == kNoBlock) return;
  int current = out.output;
  // Outputs are walked upstream, from the output block back towards the input, and the walk stops
  // early once all four slots are filled.
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    if (out.crossover != kNoBlock && out.parametric != kNoBlock && out.dynamics != kNoBlock &&
        out.delay != kNoBlock)
      break;
    const int previous = Follow(current, n, false);
    if (previous == kNoBlock) break;
    const auto b = static_cast<uint8_t>(previous);
    switch (SlotOfType(m_traits, m_image.Type(previous))) {
      case Slot::kCrossover: out.crossover = b; break;
      case Slot::kOutParametric: out.parametric = b; break;
      case Slot::kDynamics: out.dynamics = b; break;
      case Slot::kOutDelay: out.delay = b; break;
      default: break;
    }
    current = previous;
  }
  // Channel numbers run through the inputs first, so output n is channel n plus the input count.
  const int channel = n + m_traits.inputs;
  if (m_channel != channel || out.parametric == kNoBlock) return;
  if (m_traits.is480) {
    if (m_section == 0 || m_autoSection) m_section = 10;
    m_autoSection = true;
  } else if (m_section == 0) {
    m_section = 7;
  }
}

// Position is the number of earlier outputs on the same crossover block. Crossovers 9, 9 and 12 on
// outputs 0 to 2 give positions 0, 1 and 0. FindOn uses it to look up which crossover points
// belong to the output, and an output without a crossover gets 0.
void DeviceModel::CountSharedOutputs() {
  for (int n = 0; n < m_traits.outputs; ++n) {
    int position = 0;
    const int block = m_outputs[n].crossover;
    for (int m = 0; m < n && IsBlock(block); ++m) position += m_outputs[m].crossover == block;
    m_outputs[n].position = static_cast<uint8_t>(position);
  }
}

// Section codes mean different blocks on the two models: code 3 is house on the 480 and parametric
// on the 240. Outputs ignore the code and give their parametric block. An empty slot comes back as
// kNoBlock, so callers test with IsBlock.
int DeviceModel::CurrentSectionBlock() const {
  if (IsInput(m_channel)) {
    const InputChannel& in = m_inputs[m_channel];
    switch (m_section) {
      case 2: return in.graphic;
      case 3: return m_traits.is480 ? in.house : in.parametric;
      case 4: return m_traits.is480 ? in.show : kNoBlock;
      case 5: return m_traits.is480 ? in.parametric : kNoBlock;
      case 7: return m_traits.is480 ? in.notch : kNoBlock;
      default: return kNoBlock;
    }
  }
  if (IsOutput(m_channel)) return m_outputs[m_channel - m_traits.inputs].parametric;
  return kNoBlock;
}

int DeviceModel::FilterCount() const {
  const int block = CurrentSectionBlock();
  if (!IsBlock(block)) return 0;
  switch (SlotOfType(m_traits, m_image.Type(block))) {
    case Slot::kGraphic:
    case Slot::kHouse:
    case Slot::kShow: return 31;
    case Slot::kParametric: return 9;
    case Slot::kNotch: return NotchCount(m_image.Type(block));
    case Slot::kOutParametric: return 4;
    default: return 0;
  }
}

// The element is cleared first, so words a filter lacks keep their default; callers test for a
// negative gainWord to see that there is no gain. The word layouts here are repeated in
// EdgeLimits, ReadBackNeighbour and FlattenAll and must change together with them.
bool DeviceModel::FindOn(int channel, int handle, Element* e) const {
  *e = Element{};
  if (IsInput(channel)) {
    // Input filters live in the shown section of the current channel.
    if (channel != m_channel) return false;
    const InputChannel& in = m_inputs[m_channel];
    // On an input the lower edge handle means the high-pass in the input block, which only the 480
    // offers.
    if (handle == kLowerEdge) {
      if (!m_traits.is480 || !IsBlock(in.input)) return false;
      e->kind = Element::kHighPass;
      e->block = in.input;
      e->freqWord = m_image.Type(in.input) == 84 ? 6 : 1;
      return true;
    }
    // FilterCount is 0 without a section block, so passing this test also proves that the block
    // below exists.
    if (handle < 0 || handle >= FilterCount()) return false;
    e->block = CurrentSectionBlock();
    e->band = handle;
    const Slot slot = SlotOfType(m_traits, m_image.Type(e->block));
    if (slot == Slot::kGraphic || slot == Slot::kHouse || slot == Slot::kShow) {
      e->kind = Element::kGraphic;
      e->gainWord = handle + (m_traits.is480 ? 4 : 3);
    } else if (slot == Slot::kNotch) {
      e->kind = Element::kNotch;
      // Each notch takes three words after word 0, so handle 2 uses words 7, 8 and 9.
      e->freqWord = 3 * handle + 1;
      e->widthWord = 3 * handle + 2;
      e->gainWord = 3 * handle + 3;
    } else if (m_traits.is480) {
      e->kind = handle == 0 || handle == 8 ? Element::kShelf : Element::kBell;
      e->freqWord = 3 * handle + 3;
      e->widthWord = 3 * handle + 4;
      e->gainWord = 3 * handle + 5;
      e->adaptive = m_image.Word(e->block, 1) == 1;
    } else {
      // The 240 stores gain before width, the reverse of the 480. Handle 1 has frequency, gain and
      // width in words 5, 6 and 7, while on the 480 frequency, width and gain are in 6, 7 and 8.
      e->kind = handle == 0 || handle == 8 ? Element::kShelf : Element::kBell;
      e->freqWord = 3 * handle + 2;
      e->gainWord = 3 * handle + 3;
      e->widthWord = 3 * handle + 4;
    }
    return true;
  }
  if (!IsOutput(channel)) return false;
  const OutputChannel& out = m_outputs[channel - m_traits.inputs];
  if (handle == kLowerEdge || handle == kUpperEdge) {
    if (!IsBlock(out.crossover)) return false;
    const uint8_t type = m_image.Type(out.crossover);
    // The map byte holds the lower edge's point in its high nibble and the upper edge's in its low
    // nibble, counted from 1. A byte of 0x12 puts the lower edge at point 1 and the upper at point
    // 2; 0 means no such edge.
    const uint8_t map = EdgeMapByte(m_traits, type, out.position);
    const bool upper = handle == kUpperEdge;
    const int p = upper ? (map & 0x0F) : (map >> 4);
    if (p == 0) return false;
    e->kind = Element::kEdge;
    e->block = out.crossover;
    e->upper = upper;
    e->point = p;
    e->family = FamilyOf(m_traits, type);
    const int b = out.crossover;
    if (m_traits.is480 && e->family == CrossoverFamily::kBandPass) {
      // Each band has five words, the first holding the switches: bit 1 for the upper filter, bit
      // 2 for the lower. Band 2 starts at word 5, with its frequencies in words 6 and 7 and its
      // orders in 8 and 9. A filter switched off has no edge.
      if (!(m_image.Word(b, 5 * p - 5) & (upper ? 1 : 2))) return false;
      e->freqWord = upper ? 5 * p - 4 : 5 * p - 3;
      e->orderWord = upper ? 5 * p - 2 : 5 * p - 1;
    } else if (m_traits.is480) {
      // Each point has six words, and both edges at a point share one shape word. Point 2 has the
      // upper frequency in word 6, the lower in 8, the shape in 9 and the orders in 10 and 11.
      e->freqWord = upper ? 6 * p - 6 : 6 * p - 4;
      e->orderWord = upper ? 6 * p - 2 : 6 * p - 1;
      e->shapeWord = 6 * p - 3;
    } else if (e->family == CrossoverFamily::kBandPass) {
      if (!(m_image.Word(b, 0) & (upper ? 1 : 2))) return false;
      e->shapeWord = upper ? 1 : 4;
      e->freqWord = upper ? 2 : 5;
      e->orderWord = upper ? 3 : 6;
    } else {
      // Here each edge has its own shape, frequency and order in a row: for point 1 the upper edge
      // uses words 0 to 2 and the lower 3 to 5.
      e->shapeWord = upper ? 6 * p - 6 : 6 * p - 3;
      e->freqWord = upper ? 6 * p - 5 : 6 * p - 2;
      e->orderWord = upper ? 6 * p - 4 : 6 * p - 1;
    }
    return true;
  }
  if (!IsBlock(out.parametric) || handle < 0 || handle > 3) return false;
  e->block = out.parametric;
  e->band = handle;
  e->freqWord = 3 * handle + 3;
  if (m_traits.is480) {
    // One word sets both properties: 2 and 3 make the two end bands shelves, 1 and 3 make the
    // widths adaptive.
    const int type = m_image.Word(out.parametric, 1);
    e->widthWord = 3 * handle + 4;
    e->gainWord = 3 * handle + 5;
    e->kind = (handle == 0 || handle == 3) && (type == 2 || type == 3) ? Element::kShelf : Element::kBell;
    e->adaptive = type == 1 || type == 3;
  } else {
    // The 240 has a bit for each end band: 2 makes the first band a shelf, 1 the last.
    const int shelves = m_image.Word(out.parametric, 2);
    e->gainWord = 3 * handle + 4;
    e->widthWord = 3 * handle + 5;
    e->kind = (handle == 0 && (shelves & 2)) || (handle == 3 && (shelves & 1)) ? Element::kShelf : Element::kBell;
  }
  return true;
}

bool DeviceModel::HasEdge(int handle) const {
  Element e;
  return (handle == kLowerEdge || handle == kUpperEdge) && Find(handle, &e);
}

// The 240 keeps room for "out" at opposite ends. An upper edge stores the index itself and is out
// from 121; a lower edge stores the index plus one and is out at 0, so word 50 means index 49. The
// 480 has no out value and is only capped at 120.
int DeviceModel::EdgeFrequencyIndex(const Element& e) const {
  const int word = m_image.Word(e.block, e.freqWord);
  if (m_traits.is480) return std::min(word, 120);
  if (e.upper) return word >= 121 ? -1 : word;
  return word == 0 ? -1 : std::min(word - 1, 120);
}

void DeviceModel::WriteEdgeFrequency(const Element& e, int index) {
  const int value = m_traits.is480 || e.upper ? index : index + 1;
  m_image.SetWord(e.block, e.freqWord, static_cast<uint16_t>(value));
  m_sink.QueueCommand(148, e.block, e.freqWord);
}

// Gives the index range an edge may move in without crossing the frequency that bounds it.
void DeviceModel::EdgeLimits(const Element& e, int* lo, int* hi) const {
  *lo = 0;
  *hi = 120;
  const int b = e.block;
  auto index480 = [&](int word) { return std::min<int>(m_image.Word(b, word), 120); };
  if (m_traits.is480 && e.family == CrossoverFamily::kSharedPoint) {
    const int points = CrossoverPoints(m_traits, m_image.Type(b));
    const int k = e.point;
    if (e.upper) {
      // Edges of the same kind stay in order from point to point. An upper edge at point 2 of 3
      // lies between words 0 and 12, the upper frequencies of points 1 and 3.
      if (k > 1) *lo = index480(6 * (k - 1) - 6);
      if (k < points) *hi = index480(6 * (k + 1) - 6);
    } else {
      if (k > 1) *lo = index480(6 * (k - 1) - 4);
      if (k < points) *hi = index480(6 * (k + 1) - 4);
    }
    return;
  }
  if (m_traits.is480) {  // band-pass: the same band's other filter, when on
    const int k = e.point;
    const int filters = m_image.Word(b, 5 * k - 5);
    if (e.upper && (filters & 2)) *lo = index480(5 * k - 3);
    if (!e.upper && (filters & 1)) *hi = index480(5 * k - 4);
    return;
  }
  // 240: the other filter of the same band (in the band-pass family only when on).
  Element other = e;
  // The side has to be flipped along with the word, because EdgeFrequencyIndex decodes upper and
  // lower words differently.
  other.upper = !e.upper;
  if (e.family == CrossoverFamily::kBandPass) {
    if (!(m_image.Word(b, 0) & (e.upper ? 2 : 1))) return;
    other.freqWord = e.upper ? 5 : 2;
  } else {
    other.freqWord = e.upper ? 6 * e.point - 2 : 6 * e.point - 5;
  }
  const int otherIndex = EdgeFrequencyIndex(other);
  // A neighbour that is out sets no limit.
  if (otherIndex < 0) return;
  if (e.upper) *lo = otherIndex;
  else *hi = otherIndex;
}

bool DeviceModel::GetFreq(int handle, float* hz) const {
  Element e;
  if (!Find(handle, &e)) return false;
  switch (e.kind) {
    case Element::kGraphic: *hz = kIsoBandTable.At(e.band); return true;
    case Element::kHighPass: {
      const int index = std::min<int>(m_image.Word(e.block, e.freqWord), 37);
      // Index 0 is the off position. Failing here is what makes FrequencyText show "Off".
      if (index == 0) return false;
      *hz = kHighPassTable.At(index);
      return true;
    }
    case Element::kEdge: {
      const int index = EdgeFrequencyIndex(e);
      if (index < 0) return false;
      *hz = kFrequencyTable.At(index);
      return true;
    }
    default: *hz = kFrequencyTable.At(m_image.Word(e.block, e.freqWord)); return true;
  }
}

bool DeviceModel::GetGain(int handle, float* db) const {
  Element e;
  if (!Find(handle, &e) || e.gainWord < 0) return false;
  *db = (e.kind == Element::kNotch ? kNotchDepthTable : kGainTable).At(m_image.Word(e.block, e.gainWord));
  return true;
}

// The result is not always octaves: shelves and edges give their slope, and the high-pass a fixed
// 12.
bool DeviceModel::GetBandwidth(int handle, float* octaves) const {
  Element e;
  if (!Find(handle, &e)) return false;
  switch (e.kind) {
    case Element::kGraphic: *octaves = 0.33f; return true;
    case Element::kShelf: *octaves = kShelfSlopeTable.At(m_image.Word(e.block, e.widthWord)); return true;
    case Element::kEdge: *octaves = EdgeSlopeOf(e); return true;
    case Element::kHighPass: *octaves = 12.0f; return true;
    default: break;
  }
  // Constant-Q conversion depends on the gain, so the gain is read first; it stays 0 if the lookup
  // fails.
  float gain = 0;
  GetGain(handle, &gain);
  const int width = m_image.Word(e.block, e.widthWord);
  if (e.kind == Element::kNotch) *octaves = static_cast<float>(ConstantQBandwidth(kNotchWidthTable.At(width), gain));
  else if (e.adaptive) *octaves = static_cast<float>(AdaptiveQBandwidth(kQTable.At(width)));
  else *octaves = static_cast<float>(ConstantQBandwidth(kQTable.At(width), gain));
  return true;
}

std::string DeviceModel::FrequencyText(int handle) const {
  Element e;
  if (!Find(handle, &e)) return " ";
  if (e.kind == Element::kEdge) return EdgeFrequencyText(e);
  float hz = 0;
  if (GetFreq(handle, &hz)) return dbx::FrequencyText(hz);
  return "Off";
}

// The image is changed before the command is queued, so the model already holds the value when the
// sink hears of it. The constant true lets step functions chain this after Step.
bool DeviceModel::SetWordIndex(const Element& e, int word, int index) {
  m_image.SetWord(e.block, word, static_cast<uint16_t>(index));
  m_sink.QueueCommand(148, e.block, word);
  return true;
}

bool DeviceModel::SetFreq(int handle, const std::string& text) {
  Element e;
  if (!Find(handle, &e) || e.kind == Element::kGraphic) return false;
  if (e.kind == Element::kHighPass) {
    const int index = BeginsWithWord(text, "off") ? 0 : NearestIndex(kHighPassTable, TextToNumber(text));
    return SetWordIndex(e, e.freqWord, index);
  }
  if (e.kind != Element::kEdge) return SetWordIndex(e, e.freqWord, NearestIndex(kFrequencyTable, TextToNumber(text)));
  return SetEdgeFrequency(e, text);
}

bool DeviceModel::SetEdgeFrequency(const Element& e, const std::string& text) {
  if (!m_traits.is480 && BeginsWithWord(text, "out")) {
    m_image.SetWord(e.block, e.freqWord, e.upper ? 121 : 0);
    m_sink.QueueCommand(148, e.block, e.freqWord);
    m_sink.ModelMoved();
    return true;
  }
  int lo = 0, hi = 120;
  EdgeLimits(e, &lo, &hi);
  // The nearest table entry is sought only within the limits, so text beyond a neighbour lands on
  // the neighbour's frequency.
  WriteEdgeFrequency(e, NearestIndexIn(kFrequencyTable, TextToNumber(text), lo, hi));
  ReadBackNeighbour(e);
  m_sink.ModelMoved();
  return true;
}

void DeviceModel::ReadBackNeighbour(const Element& e) {
  if (!m_traits.is480 || e.family != CrossoverFamily::kSharedPoint) return;
  const int points = CrossoverPoints(m_traits, m_image.Type(e.block));
  // An upper edge reads back the lower frequency of the point before it, a lower edge the upper
  // frequency of the point after it. Upper at point 2 asks for word 2, lower at point 1 for word
  // 6.
  if (e.upper && e.point > 1) m_sink.QueueCommand(149, e.block, 6 * e.point - 10);
  if (!e.upper && e.point < points) m_sink.QueueCommand(149, e.block, 6 * e.point);
}

bool DeviceModel::SetGain(int handle, const std::string& text) {
  Element e;
  if (!Find(handle, &e) || e.gainWord < 0) return false;
  const Table& table = e.kind == Element::kNotch ? kNotchDepthTable : kGainTable;
  return SetWordIndex(e, e.gainWord, NearestIndex(table, TextToNumber(text)));
}

// Inverse of GetBandwidth. The tiny floor keeps zero or negative input out of the conversions to
// Q, and edges take the raw text instead.
bool DeviceModel::SetBandwidth(int handle, const std::string& text) {
  Element e;
  if (!Find(handle, &e)) return false;
  const float value = std::max(TextToNumber(text), 0.000001f);
  switch (e.kind) {
    case Element::kShelf: return SetWordIndex(e, e.widthWord, NearestIndex(kShelfSlopeTable, value));
    case Element::kEdge: return SetEdgeOrder(e, text);
    case Element::kGraphic:
    case Element::kHighPass: return false;
    default: break;
  }
  float gain = 0;
  GetGain(handle, &gain);
  if (e.kind == Element::kNotch)
    return SetWordIndex(e, e.widthWord,
                        NearestIndex(kNotchWidthTable, static_cast<float>(ConstantQFromBandwidth(value, gain))));
  const double q = e.adaptive ? AdaptiveQFromBandwidth(value) : ConstantQFromBandwidth(value, gain);
  return SetWordIndex(e, e.widthWord, NearestIndex(kQTable, static_cast<float>(q)));
}

namespace {

// index moved one step within [lo, hi]; false when it would leave it.
bool Step(int* index, int delta, int lo, int hi) {
  const int next = *index + delta;
  // A refused step leaves the index as it was, and the callers' && then skips the write.
  if (next < lo || next > hi) return false;
  *index = next;
  return true;
}

}  // namespace

bool DeviceModel::StepFreq(int handle, bool up, bool allowOff) {
  Element e;
  if (!Find(handle, &e) || e.kind == Element::kGraphic) return false;
  if (e.kind == Element::kHighPass) {
    // A stored word above the table is capped first, so stepping down from 50 gives 36. Stepping
    // down from 1 reaches 0 and turns the filter off.
    int index = std::min<int>(m_image.Word(e.block, e.freqWord), 37);
    const bool stepped = Step(&index, up ? 1 : -1, 0, 37) && SetWordIndex(e, e.freqWord, index);
    m_sink.ModelMoved();
    return stepped;
  }
  if (e.kind != Element::kEdge) {
    int index = std::min<int>(m_image.Word(e.block, e.freqWord), 120);
    return Step(&index, up ? 1 : -1, 0, 120) && SetWordIndex(e, e.freqWord, index);
  }
  return StepEdgeFrequency(e, up, allowOff);
}

bool DeviceModel::StepEdgeFrequency(const Element& e, bool up, bool allowOff) {
  const int index = EdgeFrequencyIndex(e);
  int lo = 0, hi = 120;
  EdgeLimits(e, &lo, &hi);
  bool stepped = false;
  if (index < 0) {
    // Out (240): back in at the end it left from.
    if (allowOff && up != e.upper) {
      WriteEdgeFrequency(e, e.upper ? hi : lo);
      stepped = true;
    }
  } else if (up ? index < hi : index > lo) {
    WriteEdgeFrequency(e, index + (up ? 1 : -1));
    stepped = true;
  } else if (allowOff && !m_traits.is480 && (e.upper ? up && index == 120 : !up && index == 0)) {
    m_image.SetWord(e.block, e.freqWord, e.upper ? 121 : 0);
    m_sink.QueueCommand(148, e.block, e.freqWord);
    stepped = true;
  }
  // Runs even when the step was refused, so the neighbour and the windows are refreshed either
  // way.
  ReadBackNeighbour(e);
  m_sink.ModelMoved();
  return stepped;
}

bool DeviceModel::StepGain(int handle, bool up) {
  Element e;
  if (!Find(handle, &e) || e.gainWord < 0) return false;
  int index = m_image.Word(e.block, e.gainWord);
  // Notch depth has 15 steps, the other gains 49.
  const int hi = e.kind == Element::kNotch ? 14 : 48;
  return Step(&index, up ? 1 : -1, 0, hi) && SetWordIndex(e, e.gainWord, index);
}

bool DeviceModel::StepBandwidth(int handle, bool up) {
  Element e;
  if (!Find(handle, &e)) return false;
  if (e.kind == Element::kEdge) return StepEdgeOrder(e, up);
  // Up lowers the index for bells and notches but raises it for shelves, whose word indexes a
  // slope table. The highest index is 17 for bells, 4 for shelves and 3 for notches.
  int hi = 17, delta = up ? -1 : 1, word = e.widthWord;
  switch (e.kind) {
    case Element::kShelf:
      hi = 4;
      delta = up ? 1 : -1;
      break;
    case Element::kNotch: hi = 3; break;
    case Element::kGraphic:
    case Element::kHighPass: return false;
    default: break;
  }
  int index = m_image.Word(e.block, word);
  return Step(&index, delta, 0, hi) && SetWordIndex(e, word, index);
}

// Names follow the section code and not the blocks present, and a handle above the section's count
// is not refused. Edge handles are tested first, since 32 and 33 would otherwise be named as
// numbered bands.
std::string DeviceModel::FilterName(int handle) const {
  char text[64];
  if (handle < 0) return "No Filter Selected";
  if (handle == kLowerEdge) return "High Pass Filter";
  if (handle == kUpperEdge) return "Low Pass Filter";
  if (IsInput(m_channel)) {
    const int parametric = m_traits.is480 ? 5 : 3;
    const char* format = nullptr;
    if (m_section == 2) format = "Graphic EQ %d";
    else if (m_traits.is480 && m_section == 3) format = "House EQ %d";
    else if (m_traits.is480 && m_section == 4) format = "Show EQ %d";
    else if (m_traits.is480 && m_section == 7) format = "Notch EQ %d";
    else if (m_section == parametric) {
      if (handle == 0) return "Low Shelf (EQ 1)";
      if (handle == 8) return "High Shelf (EQ 9)";
      format = "Parametric EQ %d";
    }
    if (!format) return "No Filter Selected";
    std::snprintf(text, sizeof text, format, handle + 1);
    return text;
  }
  if (!IsOutput(m_channel)) return "No Filter Selected";
  const OutputChannel& out = m_outputs[m_channel - m_traits.inputs];
  if (IsBlock(out.parametric)) {
    bool low = false, high = false;
    if (m_traits.is480) {
      const int type = m_image.Word(out.parametric, 1);
      low = high = type == 2 || type == 3;
    } else {
      const int shelves = m_image.Word(out.parametric, 2);
      low = (shelves & 2) != 0;
      high = (shelves & 1) != 0;
    }
    if (handle == 0 && low) return "Low Shelf (EQ 1)";
    if (handle == 3 && high) return "High Shelf (EQ 4)";
  }
  std::snprintf(text, sizeof text, "Parametric EQ %d", handle + 1);
  return text;
}

bool DeviceModel::SendFilter(int handle) {
  Element e;
  if (!Find(handle, &e)) return false;
  // An edge is sent by setting it to its own displayed frequency, which also applies the limits
  // and the neighbour read-back.
  if (e.kind == Element::kEdge) return SetFreq(handle, FrequencyText(handle));
  if (e.kind == Element::kGraphic || e.kind == Element::kNotch || e.kind == Element::kHighPass) {
    m_sink.QueueCommand(145, e.block, 0);
    return true;
  }
  // The three words are adjacent but ordered differently per model, so the lowest is taken as the
  // start. Band 1 of a 240 input sends words 5, 6 and 7.
  const int first = std::min({e.freqWord, e.gainWord, e.widthWord});
  for (int w = first; w < first + 3; ++w) m_sink.QueueCommand(148, e.block, w);
  return true;
}

bool DeviceModel::FlattenAll() {
  // Only the image changes here. The edits are gathered first and each block is then queued once
  // as a whole, and blocks the channel lacks are skipped.
  auto set = [this](int block, int word, int value) {
    if (IsBlock(block)) m_image.SetWord(block, word, static_cast<uint16_t>(value));
  };
  auto write = [this](int block) {
    if (IsBlock(block)) m_sink.QueueCommand(145, block, 0);
  };
  const bool is480 = m_traits.is480;
  if (IsInput(m_channel)) {
    const InputChannel& in = m_inputs[m_channel];
    const int firstBand = is480 ? 4 : 3;
    for (int block : {static_cast<int>(in.graphic), static_cast<int>(in.house), static_cast<int>(in.show)})
      for (int band = 0; band < 31; ++band) set(block, firstBand + band, kGainZero);
    if (is480) {
      for (int i = 0; i < 9; ++i) {
        set(in.parametric, 3 * i + 5, kGainZero);
        // The inner bands' formula 12 * i + 8 would also give 8 and 104 for the end bands, so only
        // the width really differs: 2 for shelves, 3 for bells. Band 3 goes to index 44.
        const bool shelf = i == 0 || i == 8;
        set(in.parametric, 3 * i + 3, shelf ? (i == 0 ? 8 : 104) : 12 * i + 8);
        set(in.parametric, 3 * i + 4, shelf ? 2 : 3);
      }
      // Notches only lose their depth; their frequency and width stay.
      if (IsBlock(in.notch))
        for (int i = 0; i < NotchCount(m_image.Type(in.notch)); ++i) set(in.notch, 3 * i + 3, 12);
      for (int block : {in.graphic, in.house, in.show, in.parametric, in.notch}) write(block);
    } else {
      for (int i = 0; i < 9; ++i) {
        set(in.parametric, 3 * i + 3, kGainZero);
        const bool shelf = i == 0 || i == 8;
        set(in.parametric, 3 * i + 2, shelf ? (i == 0 ? 8 : 104) : 12 * i + 8);
        set(in.parametric, 3 * i + 4, shelf ? 2 : 3);
      }
      write(in.graphic);
      write(in.parametric);
    }
    return true;
  }
  if (!IsOutput(m_channel)) return false;
  const int block = m_outputs[m_channel - m_traits.inputs].parametric;
  if (!IsBlock(block)) return false;
  for (int i = 0; i < 4; ++i) {
    // Find cannot fail here, as the parametric block exists and i stays within 0 to 3. It supplies
    // the model's word order and tells whether an end band is a shelf.
    Element e;
    Find(i, &e);
    set(block, e.gainWord, kGainZero);
    // A shelf keeps its frequency and width. Bells are spread 24 entries apart, band 2 landing on
    // index 56.
    if (e.kind == Element::kShelf) continue;
    set(block, e.freqWord, 24 * i + 8);
    set(block, e.widthWord, 3);
  }
  write(block);
  return true;
}

// Bit n stands for output n, counted from 0, so muting outputs 0 and 2 gives 5.
uint8_t DeviceModel::MuteBits() const {
  uint8_t bits = 0;
  for (int n = 0; n < m_traits.outputs; ++n)
    if (m_outputs[n].muted) bits = static_cast<uint8_t>(bits | (1 << n));
  return bits;
}

}  // namespace dbx
