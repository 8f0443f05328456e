// The settings of the outputs that the System Control window and the EQ
// panel show: mutes, section switches, delay, level, phase shift, invert and
// the compressor or dynamics block, each written into the image and queued
// to the processor.
#include <algorithm>
#include <cctype>

#include "dbx_model.h"
#include "dbx_tables.h"

namespace dbx {

namespace {

using O = DeviceModel::OutputValue;
using S = DeviceModel::OutputSwitch;

// Where one output value lives: its block, the word inside it, the table that word indexes and the
// text shown when the block is absent. The delay and the ratio carry a null table, so code that
// goes through table must branch them off first.
struct Place {
  int block = kNoBlock;
  int word = 0;
  const Table* table = nullptr;  // none: the delay (two words) or the ratio labels
  const char* missing = "";
};

// Works from the block numbers held in the channel. A number that fails IsBlock becomes kNoBlock,
// so callers need a single comparison before they touch the image. Peakstop has no block on the
// 480, which makes reading, typing and stepping it fail there.
Place Locate(const ModelTraits& traits, const OutputChannel& out, O what) {
  Place p;
  switch (what) {
    case O::kDelay: p = {out.delay, traits.is480 ? 2 : 1, nullptr, "0.00"}; break;
    case O::kLevel: p = {out.output, 1, &kOutputLevelTable, "0.0"}; break;
    case O::kShift: p = {out.output, 2, &kShiftTable, "0"}; break;
    case O::kOverEasy: p = {out.dynamics, 2, &kOverEasyTable, "5"}; break;
    case O::kThreshold: p = {out.dynamics, 3, &kThresholdTable, "-10"}; break;
    case O::kRatio: p = {out.dynamics, 4, nullptr, "2.4:1"}; break;
    case O::kMakeUp: p = {out.dynamics, 5, &kMakeUpTable, "0.0"}; break;
    case O::kPeakstop: p = {traits.is480 ? kNoBlock : out.dynamics, 6, &kPeakstopTable, "0.0"}; break;
  }
  if (!IsBlock(p.block)) p.block = kNoBlock;
  return p;
}

int LargestDelay(const ModelTraits& traits) { return traits.is480 ? 16383 : 35071; }

}  // namespace

// Joins the two delay words. A count of 1000 is stored on the 480 as 232 and 3, giving 3 * 256 +
// 232. Otherwise the low word holds the full 1000, and OR-ing in 3 * 256 only repeats bits it
// already has.
int DeviceModel::DelayCount(int block) const {
  const bool is480 = m_traits.is480;
  const int low = m_image.Word(block, is480 ? 2 : 1), high = m_image.Word(block, is480 ? 3 : 2);
  return ((high & 255) << 8) | (is480 ? low & 255 : low);
}

// Must keep the layouts that DelayCount reads. Both words are set before the single command 145,
// which names the block and no word.
void DeviceModel::WriteDelay(int block, int count) {
  const bool is480 = m_traits.is480;
  m_image.SetWord(block, is480 ? 2 : 1, static_cast<uint16_t>(is480 ? count & 255 : count));
  m_image.SetWord(block, is480 ? 3 : 2, static_cast<uint16_t>(count >> 8));
  m_sink.QueueCommand(145, block, 0);
}

bool DeviceModel::GetMuted(int n, int* value) const {
  if (n < 0 || n >= m_traits.outputs) return false;
  *value = m_outputs[n].muted ? 1 : 0;
  return true;
}

// The mute is kept in the channel record instead of the image. Command 184 is queued with zero
// arguments, so it does not name the output that changed.
bool DeviceModel::SetMuted(int n, int value) {
  if (n < 0 || n >= m_traits.outputs) return false;
  m_outputs[n].muted = value ? 1 : 0;
  m_sink.QueueCommand(184, 0, 0);
  return true;
}

// physical counts from 1 while the result counts from 0: a physical of 3 gives 2. A physical of 0
// or above the output count falls back to n.
int DeviceModel::MuteTarget(int n) const {
  if (n < 0 || n >= m_traits.outputs) return n;
  const int physical = m_outputs[n].physical;
  return physical >= 1 && physical <= m_traits.outputs ? physical - 1 : n;
}

// Besides the block and word, hands back in missing the value that GetOutputSwitch reports when
// the block is absent. Invert shares the output block with level and shift, and the limiter shares
// the dynamics block, so only the word tells them apart.
static int SwitchBlock(const OutputChannel& out, S which, int* word, int* missing) {
  *word = 0;
  switch (which) {
    case S::kParametric: *missing = 1; return out.parametric;
    case S::kDelay: *missing = 0; return out.delay;
    case S::kLevelShift: *missing = 1; return out.output;
    case S::kInvert: *word = 3; *missing = 0; return out.output;
    case S::kDynamics: *missing = 0; return out.dynamics;
    case S::kLimiter: *word = 1; *missing = 0; return out.dynamics;
  }
  *missing = 0;
  return kNoBlock;
}

// Section switches read 1 when word 0 is 0 (the section is on); invert and
// the limiter read 1 when their word is non-zero.
static bool SwitchIsFlag(S which) { return which == S::kInvert || which == S::kLimiter; }

// For an absent block this returns false but still sets value to the default; only an n out of
// range leaves it untouched.
bool DeviceModel::GetOutputSwitch(int n, OutputSwitch which, int* value) const {
  if (n < 0 || n >= m_traits.outputs) return false;
  int word = 0, missing = 0;
  const int block = SwitchBlock(m_outputs[n], which, &word, &missing);
  *value = missing;
  if (!IsBlock(block)) return false;
  const int stored = m_image.Word(block, word);
  *value = SwitchIsFlag(which) ? (stored != 0 ? 1 : 0) : (stored == 0 ? 1 : 0);
  return true;
}

bool DeviceModel::SetOutputSwitch(int n, OutputSwitch which, int value) {
  if (n < 0 || n >= m_traits.outputs) return false;
  int word = 0, missing = 0;
  const int block = SwitchBlock(m_outputs[n], which, &word, &missing);
  if (!IsBlock(block)) return false;
  const bool on = value != 0;
  // Mirrors the reading in GetOutputSwitch: a section turned on stores 0, but invert or the
  // limiter turned on stores 1.
  m_image.SetWord(block, word, SwitchIsFlag(which) ? (on ? 1 : 0) : (on ? 0 : 1));
  m_sink.QueueCommand(148, block, word);
  return true;
}

bool DeviceModel::GetOutputText(int n, OutputValue what, std::string* text) const {
  if (n < 0 || n >= m_traits.outputs) return false;
  const Place p = Locate(m_traits, m_outputs[n], what);
  *text = p.missing;
  // The fallback text is already set here, so a caller can show it despite the false result, for
  // example 2.4:1 for the ratio.
  if (p.block == kNoBlock) return false;
  const int index = m_image.Word(p.block, p.word);
  switch (what) {
    case O::kDelay: *text = DelayText(DelayCount(p.block), 96); break;
    // A stored word above 24 shows the last label; the tables get the same limit from At().
    case O::kRatio: *text = kRatioLabels[std::min(index, 24)]; break;
    case O::kLevel: *text = index == 0 ? "-Inf" : Format("%.1f", p.table->At(index)); break;
    case O::kShift: {
      // Invert moves the shown phase down by 180: index 18 holds -90 and shows as -270.
      const bool inverted = m_image.Word(p.block, 3) != 0;
      *text = Format("%.0f", p.table->At(index) - (inverted ? 180.0f : 0.0f));
      break;
    }
    case O::kOverEasy:
    case O::kPeakstop: *text = index == 0 ? "Off" : Format("%.0f", p.table->At(index)); break;
    case O::kThreshold: *text = Format("%.0f", p.table->At(index)); break;
    case O::kMakeUp: *text = Format("%.1f", p.table->At(index)); break;
  }
  return true;
}

// The ratio is refused because it has labels and no table to snap to; StepOutput changes it. While
// invert is on, a typed shift gets 180 added back, so -270 becomes -90 and stores index 18.
bool DeviceModel::SetOutputText(int n, OutputValue what, const std::string& text) {
  if (n < 0 || n >= m_traits.outputs || what == O::kRatio) return false;
  const Place p = Locate(m_traits, m_outputs[n], what);
  if (p.block == kNoBlock) return false;
  if (what == O::kDelay) {
    WriteDelay(p.block, DelayCountFromText(text, 96, LargestDelay(m_traits)));
    return true;
  }
  int index;
  // The words must be tested before the number. Text without a number reads as 0, so "-inf" would
  // otherwise store 0 dB, index 117.
  if (what == O::kLevel && (BeginsWithWord(text, "inf") || BeginsWithWord(text, "-inf")))
    index = 0;
  else if ((what == O::kOverEasy || what == O::kPeakstop) && BeginsWithWord(text, "off"))
    index = 0;
  else if (what == O::kShift)
    index = NearestIndex(*p.table, TextToNumber(text) + (m_image.Word(p.block, 3) != 0 ? 180.0f : 0.0f));
  else
    index = NearestIndex(*p.table, TextToNumber(text));
  m_image.SetWord(p.block, p.word, static_cast<uint16_t>(index));
  m_sink.QueueCommand(148, p.block, p.word);
  return true;
}

bool DeviceModel::StepOutput(int n, OutputValue what, bool up) {
  if (n < 0 || n >= m_traits.outputs) return false;
  const Place p = Locate(m_traits, m_outputs[n], what);
  if (p.block == kNoBlock) return false;
  if (what == O::kDelay) {
    const int count = DelayCount(p.block);
    const int next = count + (up ? 1 : -1);
    if (next < 0 || next > LargestDelay(m_traits)) return false;
    WriteDelay(p.block, next);
    return true;
  }
  const int last = what == O::kRatio ? 24 : p.table->count - 1;
  // A stored word past the end counts as the last entry, so one step down always lands inside the
  // range.
  const int index = std::min<int>(m_image.Word(p.block, p.word), last);
  const int next = index + (up ? 1 : -1);
  // Steps can reach index 0, which a typed number cannot where the table starts at 1. A step past
  // either end writes and queues nothing.
  if (next < 0 || next > last) return false;
  m_image.SetWord(p.block, p.word, static_cast<uint16_t>(next));
  m_sink.QueueCommand(148, p.block, p.word);
  return true;
}

}  // namespace dbx
