// Crossover edges of any output as the System Control window edits them
// (frequency, slope, shape or band type), the type combo of the EQ panel
// (edge shapes, band types, output filter types, Q modes), and the shown
// section's bypass and the 480's section list.
#include <algorithm>

#include "dbx_element.h"
#include "dbx_model.h"
#include "dbx_tables.h"

namespace dbx {

// The place of a name in its list is the value stored in the image, so the order must stay: L-R is
// entry 2, the shape the order code below tests for. The lists are static, so the returned
// reference stays valid.
const std::vector<const char*>& DeviceModel::TypeNames(TypeList list) {
  static const std::vector<const char*> none;
  static const std::vector<const char*> shapes = {"Bessel", "Butterworth", "L-R"};
  static const std::vector<const char*> bandTypes = {"Wire", "Low Pass", "High Pass", "Band Pass"};
  static const std::vector<const char*> outputTypes = {"Constant Q", "Adaptive Q", "Const. Q + Shelf",
                                                       "Adapt. Q + Shelf"};
  static const std::vector<const char*> shelfTypes = {"L-Bell / H-Bell", "L-Bell / H-Shlf", "L-Shlf / H-Bell",
                                                      "L-Shlf / H-Shlf"};
  static const std::vector<const char*> qModes = {"Constant Q", "Adaptive Q"};
  switch (list) {
    case TypeList::kShapes: return shapes;
    case TypeList::kBandTypes: return bandTypes;
    case TypeList::kOutputTypes: return outputTypes;
    case TypeList::kShelfTypes: return shelfTypes;
    case TypeList::kQModes: return qModes;
    default: return none;
  }
}

// Takes an output number from 0 and turns it into a channel number by adding the inputs, so output
// 1 of the 240 is channel 3. Handles other than the two edges are refused. Use e only after true,
// since the search may have found something that is not an edge.
bool DeviceModel::FindEdge(int n, int handle, Element* e) const {
  if (n < 0 || n >= m_traits.outputs || (handle != kLowerEdge && handle != kUpperEdge)) return false;
  return FindOn(m_traits.inputs + n, handle, e) && e->kind == Element::kEdge;
}

// A negative index stands for an edge that is switched off and has no frequency to show.
std::string DeviceModel::EdgeFrequencyText(const Element& e) const {
  const int index = EdgeFrequencyIndex(e);
  return index < 0 ? "Out" : dbx::FrequencyText(kFrequencyTable.At(index));
}

// An edge without a shape word is treated as shape 0. The stored order is capped at 3, the last
// order index.
float DeviceModel::EdgeSlopeOf(const Element& e) const {
  const int shape = e.shapeWord >= 0 ? m_image.Word(e.block, e.shapeWord) : 0;
  return EdgeSlope(std::min<int>(m_image.Word(e.block, e.orderWord), 3), shape);
}

// On the 240 an L-R edge has only the order indices 0 and 1; in the other cases they run to 3.
// StepEdgeOrder repeats this limit, so change both together.
bool DeviceModel::SetEdgeOrder(const Element& e, const std::string& text) {
  const int shape = e.shapeWord >= 0 ? m_image.Word(e.block, e.shapeWord) : 0;
  const int maxOrder = !m_traits.is480 && shape == 2 ? 1 : 3;
  return SetWordIndex(e, e.orderWord, EdgeOrderFromText(text, shape, maxOrder));
}

bool DeviceModel::StepEdgeOrder(const Element& e, bool up) {
  const int shape = e.shapeWord >= 0 ? m_image.Word(e.block, e.shapeWord) : 0;
  const int hi = !m_traits.is480 && shape == 2 ? 1 : 3;
  const int index = m_image.Word(e.block, e.orderWord);
  const int next = index + (up ? 1 : -1);
  // At either end the step is refused, not clamped, so nothing is written or queued and the caller
  // sees false.
  if (next < 0 || next > hi) return false;
  return SetWordIndex(e, e.orderWord, next);
}

// On the 480 each band of a band-pass crossover takes five words and its type is the first: band 1
// has word 0, band 2 word 5. Other edges answer with their shape. Stored values past the end of
// the list are shown as its last entry.
bool DeviceModel::EdgeType(const Element& e, int* entry, TypeList* list) const {
  if (m_traits.is480 && e.family == CrossoverFamily::kBandPass) {
    *entry = std::min<int>(m_image.Word(e.block, 5 * e.point - 5), 3);
    *list = TypeList::kBandTypes;
  } else {
    *entry = std::min<int>(m_image.Word(e.block, e.shapeWord), 2);
    *list = TypeList::kShapes;
  }
  return true;
}

// Writes either a band type or a shape, by the same test as EdgeType, so that an entry is stored
// in the word it was read from.
bool DeviceModel::SetEdgeTypeOf(const Element& e, int entry) {
  if (m_traits.is480 && e.family == CrossoverFamily::kBandPass) {
    const int word = 5 * e.point - 5;
    m_image.SetWord(e.block, word, static_cast<uint16_t>(std::clamp(entry, 0, 3)));
    m_sink.QueueCommand(148, e.block, word);
    m_sink.QueueCommand(146, e.block, 0);
    return true;
  }
  const int shape = std::clamp(entry, 0, 2);
  const int old = m_image.Word(e.block, e.shapeWord);
  // L-R steps in 12 dB: the orders the shape governs are converted.
  auto convert = [&](int word) {
    // Going to L-R halves the order index, so 3 becomes 1, and 0 and 1 both become 0. Leaving it
    // turns 1 into 3 and 0 into 1, so a change there and back can raise an order: 2 becomes 1 and
    // then 3. Between the other shapes the order stays.
    const int order = m_image.Word(e.block, word);
    if (shape == 2 && old != 2) m_image.SetWord(e.block, word, static_cast<uint16_t>(order / 2));
    if (shape != 2 && old == 2) m_image.SetWord(e.block, word, static_cast<uint16_t>(std::min(2 * order + 1, 3)));
  };
  // On the 480 a point takes six words and its shape governs two orders, words 4 and 5 for point 1
  // and 10 and 11 for point 2, so both are converted whichever edge was edited.
  if (m_traits.is480) {
    convert(6 * e.point - 2);
    convert(6 * e.point - 1);
  } else {
    // On the 240 the shape governs a single order, kept two words after it.
    convert(e.shapeWord + 2);
  }
  // The shape is stored after the conversions, and the one command for the block follows when all
  // its words are in place; convert itself queues nothing.
  m_image.SetWord(e.block, e.shapeWord, static_cast<uint16_t>(shape));
  m_sink.QueueCommand(145, e.block, 0);
  return true;
}

bool DeviceModel::GetEdgeFreqText(int n, int handle, std::string* text) const {
  Element e;
  if (!FindEdge(n, handle, &e)) return false;
  *text = EdgeFrequencyText(e);
  return true;
}

// The edge is looked up anew at each call, so callers keep only the output number and the handle,
// never an Element that a change of crossover type could make stale.
bool DeviceModel::SetEdgeFreqText(int n, int handle, const std::string& text) {
  Element e;
  return FindEdge(n, handle, &e) && SetEdgeFrequency(e, text);
}

bool DeviceModel::StepEdgeFreq(int n, int handle, bool up, bool allowOff) {
  Element e;
  return FindEdge(n, handle, &e) && StepEdgeFrequency(e, up, allowOff);
}

bool DeviceModel::GetEdgeSlopeText(int n, int handle, std::string* text) const {
  Element e;
  if (!FindEdge(n, handle, &e)) return false;
  *text = Format("%.0f", EdgeSlopeOf(e));
  return true;
}

bool DeviceModel::SetEdgeSlopeText(int n, int handle, const std::string& text) {
  Element e;
  return FindEdge(n, handle, &e) && SetEdgeOrder(e, text);
}

bool DeviceModel::StepEdgeSlope(int n, int handle, bool up) {
  Element e;
  return FindEdge(n, handle, &e) && StepEdgeOrder(e, up);
}

bool DeviceModel::GetEdgeType(int n, int handle, int* entry, TypeList* list) const {
  *entry = -1;
  *list = TypeList::kNone;
  // The outputs are already set to -1 and kNone here, so a caller can read them even when no edge
  // is found.
  Element e;
  return FindEdge(n, handle, &e) && EdgeType(e, entry, list);
}

// A negative entry, such as the -1 of a combo box without a selection, is refused; one that is too
// large is capped further down.
bool DeviceModel::SetEdgeType(int n, int handle, int entry) {
  Element e;
  return entry >= 0 && FindEdge(n, handle, &e) && SetEdgeTypeOf(e, entry);
}

// For the 240 only, where one type in word 0 serves the whole crossover block; the 480 keeps a
// type per band, which EdgeType reads.
bool DeviceModel::GetBandPassType(int n, int* entry) const {
  *entry = -1;
  if (m_traits.is480 || n < 0 || n >= m_traits.outputs) return false;
  const int block = m_outputs[n].crossover;
  // IsBlock must come first, because Type does not check its index and 255 would read past the
  // image.
  if (!IsBlock(block) || FamilyOf(m_traits, m_image.Type(block)) != CrossoverFamily::kBandPass) return false;
  *entry = std::min<int>(m_image.Word(block, 0), 3);
  return true;
}

// The getter serves as the check for model, output and family; the value it reads is not used.
bool DeviceModel::SetBandPassType(int n, int entry) {
  int current = 0;
  if (entry < 0 || !GetBandPassType(n, &current)) return false;
  const int block = m_outputs[n].crossover;
  m_image.SetWord(block, 0, static_cast<uint16_t>(std::clamp(entry, 0, 3)));
  m_sink.QueueCommand(148, block, 0);
  return true;
}

// Edges are tested first because an output channel has them as well as its filters.
bool DeviceModel::GetFilterType(int handle, int* entry, TypeList* list) const {
  *entry = -1;
  *list = TypeList::kNone;
  Element e;
  if (!Find(handle, &e)) return false;
  if (e.kind == Element::kEdge) return EdgeType(e, entry, list);
  // One type covers the output's filter block, in word 1 on the 480 and word 2 on the 240.
  if (IsOutput(m_channel)) {
    *list = m_traits.is480 ? TypeList::kOutputTypes : TypeList::kShelfTypes;
    *entry = std::min<int>(m_image.Word(e.block, m_traits.is480 ? 1 : 2), 3);
    return true;
  }
  // Section 5 is the parametric one in SectionCodes; its filters share a Q mode in word 1.
  if (m_traits.is480 && m_section == 5 && (e.kind == Element::kBell || e.kind == Element::kShelf)) {
    *list = TypeList::kQModes;
    *entry = std::min<int>(m_image.Word(e.block, 1), 1);
    return true;
  }
  return false;
}

bool DeviceModel::SetFilterType(int handle, int entry) {
  int current = 0;
  TypeList list = TypeList::kNone;
  Element e;
  if (entry < 0 || !GetFilterType(handle, &current, &list) || !Find(handle, &e)) return false;
  if (e.kind == Element::kEdge) return SetEdgeTypeOf(e, entry);
  // The word and the last entry must match what GetFilterType reads for the same list: word 2 for
  // the shelf types, word 1 for the others.
  const int word = list == TypeList::kShelfTypes ? 2 : 1;
  const int last = list == TypeList::kQModes ? 1 : 3;
  m_image.SetWord(e.block, word, static_cast<uint16_t>(std::min(entry, last)));
  m_sink.QueueCommand(148, e.block, word);
  return true;
}

// The unit goes with the text: octaves for bells, notches and graphic bands, dB/oct for edges,
// shelves and the high-pass. A handle that is not found gives a blank and leaves the unit at Oct.
std::string DeviceModel::BandwidthText(int handle, std::string* unit) const {
  *unit = "Oct";
  Element e;
  if (!Find(handle, &e)) return " ";
  switch (e.kind) {
    case Element::kGraphic: return "0.33";
    case Element::kHighPass: *unit = "dB/oct"; return "12";
    case Element::kEdge: *unit = "dB/oct"; return Format("%.0f", EdgeSlopeOf(e));
    // For a shelf the width word is an index into the slope table, not a bandwidth.
    case Element::kShelf: *unit = "dB/oct"; return SlopeText(kShelfSlopeTable.At(m_image.Word(e.block, e.widthWord)));
    default: break;
  }
  float octaves = 0;
  GetBandwidth(handle, &octaves);
  return Format("%.2f", octaves);
}

// Any value other than 0 in word 0 counts as bypassed and is reported as 1. This is the opposite
// sense to GetSectionOn, which reports 1 for a word of 0.
bool DeviceModel::GetSectionBypassed(int* bypassed) const {
  const int block = CurrentSectionBlock();
  if (!IsBlock(block)) return false;
  *bypassed = m_image.Word(block, 0) != 0 ? 1 : 0;
  return true;
}

bool DeviceModel::ToggleSectionBypass() {
  int bypassed = 0;
  if (!GetSectionBypassed(&bypassed)) return false;
  const int block = CurrentSectionBlock();
  m_image.SetWord(block, 0, bypassed ? 0 : 1);
  m_sink.QueueCommand(148, block, 0);
  return true;
}

// The codes of the sections this input has, in rising order. Empty on the 240 and for an output
// channel.
std::vector<int> DeviceModel::SectionCodes() const {
  std::vector<int> codes;
  if (!m_traits.is480 || !IsInput(m_channel)) return codes;
  const InputChannel& in = m_inputs[m_channel];
  // A section the input lacks has no valid block number and is left out below; code 6 is not used
  // here.
  const std::pair<int, uint8_t> sections[] = {{2, in.graphic}, {3, in.house}, {4, in.show}, {5, in.parametric},
                                              {7, in.notch}};
  for (const auto& [code, block] : sections)
    if (IsBlock(block)) codes.push_back(code);
  return codes;
}

}  // namespace dbx
