// The settings of the inputs that the System Control window shows: section
// switches, levels, mixer levels, the 480's high-pass, Boom and Zizz, and the
// input delay, each written into the image and queued to the processor.
#include <algorithm>
#include <cctype>

#include "dbx_model.h"
#include "dbx_tables.h"

namespace dbx {

namespace {

// A null table marks the delay, whose value is a count and not an index into a table.
struct Place {
  int block = kNoBlock;
  int word = 0;
  const Table* table = nullptr;
};

}  // namespace

// Slots that are not switchable sections give kNoBlock, which the callers refuse.
static int SectionBlock(const InputChannel& in, Slot section) {
  switch (section) {
    case Slot::kGraphic: return in.graphic;
    case Slot::kHouse: return in.house;
    case Slot::kShow: return in.show;
    case Slot::kParametric: return in.parametric;
    case Slot::kNotch: return in.notch;
    case Slot::kDelay: return in.delay;
    default: return kNoBlock;
  }
}

// Word 0 is a bypass flag, so 0 in the image is reported as on; SetSectionOn turns it round in the
// same way when writing.
bool DeviceModel::GetSectionOn(int n, Slot section, int* value) const {
  if (n < 0 || n >= m_traits.inputs) return false;
  const int block = SectionBlock(m_inputs[n], section);
  if (block == kNoBlock || block >= kBlocks) return false;
  *value = m_image.Word(block, 0) == 0 ? 1 : 0;
  return true;
}

bool DeviceModel::SetSectionOn(int n, Slot section, int value) {
  if (n < 0 || n >= m_traits.inputs) return false;
  const int block = SectionBlock(m_inputs[n], section);
  if (block == kNoBlock || block >= kBlocks) return false;
  m_image.SetWord(block, 0, value ? 0 : 1);
  m_sink.QueueCommand(148, block, 0);
  return true;
}

// Where a value lives; block kNoBlock when the processor lacks it.
static Place Locate(const ModelTraits& traits, const InputChannel& in, DeviceModel::InputValue what) {
  using V = DeviceModel::InputValue;
  Place p;
  // A 480 input with source 0 has a mixer, and its words move: the mixer levels take 1 to 4, the
  // level 5 and the high-pass 6. Without it the level is word 0 and the high-pass word 1.
  const bool mixer = traits.is480 && in.source == 0;
  switch (what) {
    case V::kLevel:
      p = {in.input, mixer ? 5 : 0, &kLevelTable};
      break;
    case V::kMixer1:
    case V::kMixer2:
    case V::kMixer3:
    case V::kMixer4: {
      // Relies on the four mixer values being consecutive in the enumeration, so kMixer3 gives 2
      // and word 3.
      const int i = static_cast<int>(what) - static_cast<int>(V::kMixer1);
      // The 240 has the first two mixer levels whatever its source; the 480 has all four, but only
      // with the mixer. Otherwise p keeps kNoBlock.
      if (traits.is480 ? mixer : i < 2) p = {in.input, 1 + i, &kLevelTable};
      break;
    }
    case V::kHighPass:
      if (traits.is480) p = {in.input, mixer ? 6 : 1, &kHighPassTable};
      break;
    case V::kBoom:
    case V::kZizz:
      // These two are kept in the graphic EQ's block, so an input without one has neither.
      if (traits.is480) p = {in.graphic, what == V::kBoom ? 35 : 36, &kBoomZizzTable};
      break;
    case V::kDelay:
      p = {in.delay, traits.is480 ? 2 : 1, nullptr};
      break;
  }
  // Any number outside the image becomes kNoBlock, so callers need only one test.
  if (p.block >= kBlocks) p.block = kNoBlock;
  return p;
}

bool DeviceModel::GetInputText(int n, InputValue what, std::string* text) const {
  if (n < 0 || n >= m_traits.inputs) return false;
  const Place p = Locate(m_traits, m_inputs[n], what);
  if (p.block == kNoBlock) return false;
  if (!p.table) {
    *text = DelayText(DelayCount(p.block), 48);
    return true;
  }
  const int index = m_image.Word(p.block, p.word);
  // Index 0 has a name instead of a number: Off for the high-pass, -Inf for levels. The mixer
  // levels are shown without decimals, by a range test that depends on the enumeration's order.
  if (what == InputValue::kHighPass)
    *text = index == 0 ? "Off" : dbx::FrequencyText(p.table->At(index));
  else if (p.table == &kLevelTable && index == 0)
    *text = "-Inf";
  else
    *text = Format(what >= InputValue::kMixer1 && what <= InputValue::kMixer4 ? "%.0f" : "%.1f", p.table->At(index));
  return true;
}

// The index is a place in the value's table or, for the delay, the count itself, which WriteDelay
// stores.
void DeviceModel::WriteInputIndex(int n, InputValue what, int block, int word, int index) {
  if (what == InputValue::kDelay) {
    WriteDelay(block, index);
    return;
  }
  m_image.SetWord(block, word, static_cast<uint16_t>(index));
  m_sink.QueueCommand(148, block, word);
  if (what == InputValue::kHighPass) m_sink.ModelMoved();
  (void)n;
}

bool DeviceModel::SetInputText(int n, InputValue what, const std::string& text) {
  if (n < 0 || n >= m_traits.inputs) return false;
  const Place p = Locate(m_traits, m_inputs[n], what);
  if (p.block == kNoBlock) return false;
  int index;
  // The words for index 0 are tested before the text is read as a number; any other text takes the
  // nearest table entry, so the value stored may differ from the one typed.
  if (!p.table)
    index = DelayCountFromText(text, 48, m_traits.is480 ? 32767 : 48000);
  else if (what == InputValue::kHighPass && BeginsWithWord(text, "off"))
    index = 0;
  else if (p.table == &kLevelTable && (BeginsWithWord(text, "inf") || BeginsWithWord(text, "-inf")))
    index = 0;
  else
    index = NearestIndex(*p.table, TextToNumber(text));
  WriteInputIndex(n, what, p.block, p.word, index);
  return true;
}

bool DeviceModel::StepInput(int n, InputValue what, bool up) {
  if (n < 0 || n >= m_traits.inputs) return false;
  const Place p = Locate(m_traits, m_inputs[n], what);
  if (p.block == kNoBlock) return false;
  const int current = p.table ? m_image.Word(p.block, p.word) : DelayCount(p.block);
  // The delay limits are the same as in SetInputText and must stay so, or a spin could reach
  // values that typing cannot.
  const int last = p.table ? p.table->count - 1 : (m_traits.is480 ? 32767 : 48000);
  // At an end the step is clamped, so the same value is written and queued again and the result is
  // still true, unlike StepEdgeOrder.
  WriteInputIndex(n, what, p.block, p.word, std::clamp(current + (up ? 1 : -1), 0, last));
  return true;
}

}  // namespace dbx
