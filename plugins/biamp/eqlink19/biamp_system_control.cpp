/*
 * Builds the pages of the System Control window as tables of rows, each row a set of functions
 * that read, compare, store or step one setting for a channel. A store first changes the device's
 * model and then queues a message that names the setting, the channel and sometimes an index. The
 * message carries no value: BuildCommand takes that from the model, so the model has to be changed
 * first. Typed values are turned into unit codes before they are compared or stored.
 */
#include "biamp_system_control.h"

#include <afx/ModuleState.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "biamp_tables.h"
#include "biamp_wire.h"

namespace biamp {
namespace {

// The mask keeps the index inside the two channel records, but it also maps channel 2 to 0, so
// whether a channel exists has to be asked with Present.
ChannelRecord& Channel(CMyeq& d, int c) { return d.EditModel().channel[c & 1]; }
const ChannelRecord& Channel(const CMyeq& d, int c) { return d.Model().channel[c & 1]; }
bool Present(const CMyeq& d, int c) { return c < d.Outputs(); }

// Both ends are included: Range(1231, 1241) gives eleven ids.
std::vector<int> Range(int first, int last, int stride = 1) {
  std::vector<int> ids;
  for (int id = first; id <= last; id += stride) ids.push_back(id);
  return ids;
}

// Any selector other than the limiter's or compressor's gives the leveler code. The result is a
// reference into the model, used both to read and to store.
uint8_t& ThresholdCode(CMyeq& d, int c, int which) {
  ChannelRecord& r = Channel(d, c);
  return which == kLimiterThreshold ? r.limiter : which == kCompressorThreshold ? r.compressor : r.leveler;
}

}  // namespace

CBiampPage::CBiampPage(UINT templateId, CMyeq& device, std::vector<int> secondChannelIds)
    : CTablePage(templateId, device, {}), m_secondChannelIds(std::move(secondChannelIds)) {}

// Does nothing until the page has its window. The listed controls are then enabled or greyed
// together, according to whether the unit has two channels.
void CBiampPage::UpdateEnables() {
  if (!m_hWnd) return;
  for (int id : m_secondChannelIds) ::EnableWindow(::GetDlgItem(m_hWnd, id), m_device.TwoChannels());
}

// Wraps the caller's functions into one row. They are captured by value because the row is used
// long after the page constructor's locals are gone. A channel the unit does not have shows 0,
// never counts as changed and ignores its spin.
void CBiampPage::AddNumberRow(int firstId, int firstSpin, std::function<float(const CMyeq&, int)> shown,
                              std::function<int(float)> code, std::function<int(const CMyeq&, int)> current,
                              std::function<void(CMyeq&, int, int)> store, std::function<void(CMyeq&, int, bool)> step,
                              int columns) {
  Row row{Row::kFloat, firstId, columns, firstSpin};
  row.getFloat = [=](const CMyeq& d, int c) { return Present(d, c) ? shown(d, c) : 0.0f; };
  // Compares codes, not readings, so a typed value that rounds to the stored code is no change.
  // With 1000 Hz stored as code 288, typing 1003 gives 288 again, since the next reading is 1015.
  row.floatDiffers = [=](const CMyeq& d, int c, float v) { return Present(d, c) && code(v) != current(d, c); };
  row.setFloat = [=](CMyeq& d, int c, float v) { store(d, c, code(v)); };
  row.step = [=](CMyeq& d, int c, bool up) {
    if (Present(d, c)) step(d, c, up);
  };
  AddRow(std::move(row));
}

// One accessor serves reading and writing, hence the const_cast in getInt, which only reads
// through it. Only bit 0 of the field counts, and a store leaves exactly 0 or 1.
void CBiampPage::AddSwitchRow(int firstId, std::function<uint32_t&(CMyeq&, int)> field, int id) {
  Row row{Row::kCheck, firstId, 2};
  row.getInt = [=](const CMyeq& d, int c) {
    return Present(d, c) && (field(const_cast<CMyeq&>(d), c) & 1) ? 1 : 0;
  };
  row.setInt = [=](CMyeq& d, int c, int value) {
    if (!Present(d, c)) return;
    // The field is set before the message is queued because ResolveSwitch picks the on or off
    // command from the model. That is why callers can pass just the "on" id of a pair.
    field(d, c) = value ? 1 : 0;
    d.QueueMessage(id, c, 0);
  };
  AddRow(std::move(row));
}

// The ids handed to the base class are the second channel's controls. In each row the second
// column's id is one above the first's, so 1100 and 1101 are the input gains of channels 0 and 1.
CGeneralPage::CGeneralPage(CMyeq& device)
    : CBiampPage(kTemplate, device,
                 {1101, 1103, 1105, 1107, 1111, 1113, 1115, 1117, 1121, 1123, 1125, 1131, 1133, 1135, 1141, 1143, 1145,
                  1147, 1149}) {
  AddNumberRow(
      1100, 1102, [](const CMyeq& d, int c) { return InputGainOfCode(Channel(d, c).inputGain); }, InputGainToCode,
      [](const CMyeq& d, int c) { return static_cast<int>(Channel(d, c).inputGain); },
      [](CMyeq& d, int c, int code) {
        Channel(d, c).inputGain = static_cast<uint8_t>(code);
        d.QueueMessage(kSetInputGain, c, 0);
      },
      [](CMyeq& d, int c, bool up) { d.StepInputGain(c, up); });
  AddNumberRow(
      1104, 1106, [](const CMyeq& d, int c) { return OutputGainOfCode(Channel(d, c).outputGain); }, OutputGainToCode,
      [](const CMyeq& d, int c) { return static_cast<int>(Channel(d, c).outputGain); },
      [](CMyeq& d, int c, int code) {
        Channel(d, c).outputGain = static_cast<uint8_t>(code);
        d.QueueMessage(kSetOutputGain, c, 0);
      },
      [](CMyeq& d, int c, bool up) { d.StepOutputGain(c, up); });
  // The delay field is wider than the one-byte gain codes: its codes run to 65215, and
  // BuildCommand sends them as two bytes.
  AddNumberRow(
      1110, 1112, [](const CMyeq& d, int c) { return static_cast<float>(DelayOfCode(static_cast<int>(Channel(d, c).delay))); },
      [](float ms) { return DelayToCode(ms); }, [](const CMyeq& d, int c) { return static_cast<int>(Channel(d, c).delay); },
      [](CMyeq& d, int c, int code) {
        Channel(d, c).delay = static_cast<uint32_t>(code);
        d.QueueMessage(kSetDelay, c, 0);
      },
      [](CMyeq& d, int c, bool up) { d.StepDelay(c, up); });
  AddSwitchRow(1114, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).delayBypass; }, kDelayBypassOn);
  AddSwitchRow(1116, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).mute; }, kMuteOn);
  const struct {
    int first, spin, which, id;
  } thresholds[] = {{1120, 1122, kLevelerThreshold, kSetLeveler},
                    {1130, 1132, kCompressorThreshold, kSetCompressor},
                    {1140, 1142, kLimiterThreshold, kSetLimiter}};
  for (const auto& t : thresholds) {
    // Copied out of the table because the row functions outlive this loop and its local array.
    const int which = t.which, id = t.id;
    AddNumberRow(
        t.first, t.spin, [which](const CMyeq& d, int c) { return ThresholdOfCode(ThresholdCode(const_cast<CMyeq&>(d), c, which)); },
        ThresholdToCode, [which](const CMyeq& d, int c) { return static_cast<int>(ThresholdCode(const_cast<CMyeq&>(d), c, which)); },
        [which, id](CMyeq& d, int c, int code) {
          ThresholdCode(d, c, which) = static_cast<uint8_t>(code);
          d.QueueMessage(id, c, 0);
        },
        [which](CMyeq& d, int c, bool up) { d.StepThreshold(c, which, up); });
  }
  // These five bypass switches share one message: BuildCommand gathers all five fields into a
  // single flags byte, so changing one sends the state of the others too.
  AddSwitchRow(1124, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).levelerBypass; }, kSetDynamics);
  AddSwitchRow(1134, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).compressorBypass; }, kSetDynamics);
  AddSwitchRow(1144, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).limiterBypass; }, kSetDynamics);
  AddSwitchRow(1146, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).softGateBypass; }, kSetDynamics);
  AddSwitchRow(1148, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).gainManagerBypass; }, kSetDynamics);
}

namespace {

// An edge's slope list: its order as the list position (crossover lists start at 6 dB).
void AddSlopeRow(plugin::CTablePage<CMyeq>::Row& row, int index, int offset) {
  // Gives -1, no list position, for a missing channel or for a crossover on a one-output unit.
  // With offset 1, order 2 (12 dB) is position 1, and a stored order of 0 also comes out as -1.
  row.getInt = [=](const CMyeq& d, int c) {
    if (!Present(d, c) || (index == kCrossover && !d.TwoChannels())) return -1;
    return static_cast<int>(Channel(d, c).filters[index].order) - offset;
  };
  row.setInt = [=](CMyeq& d, int c, int position) {
    if (!Present(d, c)) return;
    Channel(d, c).filters[index].order = static_cast<uint8_t>(position + offset);
    d.QueueMessage(kWriteFilter, c, index);
  };
}

}  // namespace

// The id list is built by a function called on the spot, because the base class needs it before
// the constructor body runs. Ids 1231 to 1241 cover the whole crossover and CD horn block, first
// column included, so a one-output unit has all of it greyed.
CFiltersPage::CFiltersPage(CMyeq& device)
    : CBiampPage(kTemplate, device, [] {
        std::vector<int> ids = {1201, 1203, 1205, 1211, 1213, 1215, 1221};
        for (int id : Range(1231, 1241)) ids.push_back(id);
        return ids;
      }()) {
  const char* const kEdgeSlopes[] = {"Bypass", "6 dB", "12 dB", "18 dB", "24 dB"};
  // Shared by the high-pass, low-pass and crossover rows. The record index is captured by value in
  // each row, and it also goes out as the message's value so that the right filter is written.
  const auto frequencyRow = [this](int first, int spin, int index) {
    AddNumberRow(
        first, spin, [index](const CMyeq& d, int c) { return FrequencyOfCode(Channel(d, c).filters[index].freq); },
        FrequencyToCode, [index](const CMyeq& d, int c) { return static_cast<int>(Channel(d, c).filters[index].freq); },
        [index](CMyeq& d, int c, int code) {
          Channel(d, c).filters[index].freq = static_cast<uint16_t>(code);
          d.QueueMessage(kWriteFilter, c, index);
        },
        [index](CMyeq& d, int c, bool up) { d.StepFilterFreq(c, index, up); });
  };
  // Both edge filters exist on one-output units too, so only their second column is in the greyed
  // list. Their slope list starts with "Bypass", so the position equals the order and the offset
  // is 0.
  for (const auto& [slopeId, freqId, spinId, index] :
       {std::tuple{1200, 1202, 1204, kHighPass}, std::tuple{1210, 1212, 1214, kLowPass}}) {
    Row slope{Row::kList, slopeId, 2};
    slope.entries.assign(std::begin(kEdgeSlopes), std::end(kEdgeSlopes));
    AddSlopeRow(slope, index, 0);
    AddRow(std::move(slope));
    frequencyRow(freqId, spinId, index);
  }
  AddSwitchRow(1220, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).eqBypass; }, kEqBypassOn);

  Row shape{Row::kList, 1231, 1};
  shape.entries = {"Butterworth", "Linkwitz-Riley"};
  // One list stands for both channels and shows channel 0's shape. Anything but Butterworth shows
  // as the second entry.
  shape.getInt = [](const CMyeq& d, int) {
    return d.TwoChannels() ? (Channel(d, 0).filters[kCrossover].shape == kButterworth ? 0 : 1) : -1;
  };
  shape.setInt = [](CMyeq& d, int, int position) {
    if (!d.TwoChannels()) return;
    // Both channels get the same shape, each with its own filter write, so the two halves of the
    // crossover stay matched. Position 0 or 1 plus 1 gives the shape codes 1 and 2.
    for (int c = 0; c < kChannels; ++c) {
      Channel(d, c).filters[kCrossover].shape = static_cast<uint8_t>(position + 1);
      d.QueueMessage(kWriteFilter, c, kCrossover);
    }
  };
  AddRow(std::move(shape));
  Row slope{Row::kList, 1232, 2};
  slope.entries = {"6 dB", "12 dB", "18 dB", "24 dB"};
  AddSlopeRow(slope, kCrossover, 1);
  AddRow(std::move(slope));
  frequencyRow(1234, 1236, kCrossover);
  // The crossover is bypassed by a field of its own, not by order 0 as the edge filters are, so
  // its slope is kept while it is out.
  AddSwitchRow(1238, [](CMyeq& d, int c) -> uint32_t& { return Channel(d, c).filters[kCrossover].bypass; },
               kCrossoverBypassOn);
  // The CD horn has a single column and lives in channel 0's record. GainToCode limits it to codes
  // 0 to 144, that is 0 to 18 dB, so a typed cut becomes 0.
  AddNumberRow(
      1240, 1241, [](const CMyeq& d, int) { return d.TwoChannels() ? GainOfCode(Channel(d, 0).filters[kCdHorn].gain) : 0.0f; },
      [](float db) { return GainToCode(db, kCdHornFilter); },
      [](const CMyeq& d, int) { return static_cast<int>(Channel(d, 0).filters[kCdHorn].gain); },
      [](CMyeq& d, int, int code) {
        if (!d.TwoChannels()) return;
        Channel(d, 0).filters[kCdHorn].gain = static_cast<int16_t>(code);
        d.QueueMessage(kWriteFilter, 0, kCdHorn);
      },
      [](CMyeq& d, int, bool up) {
        if (d.TwoChannels()) d.StepFilterGain(0, kCdHorn, up);
      },
      1);
}

// The base class runs first, so the check below sees the shape and order just taken from the page.
// An odd Linkwitz-Riley order is raised to the next even one, for example 3 (18 dB) to 4 (24 dB),
// and that channel's filter is queued again. Even orders queue nothing further.
void CFiltersPage::ApplyToModel() {
  CBiampPage::ApplyToModel();
  if (!m_device.TwoChannels()) return;
  for (int c = 0; c < kChannels; ++c) {
    FilterRecord& x = Channel(m_device, c).filters[kCrossover];
    if (x.shape == kLinkwitzRiley && (x.order & 1)) {
      ++x.order;
      m_device.QueueMessage(kWriteFilter, c, kCrossover);
    }
  }
}

CGainMatrixPage::CGainMatrixPage(CMyeq& device)
    : CBiampPage(kTemplate, device, {1301, 1303, 1305, 1307, 1311, 1313, 1315, 1317, 1321, 1323, 1325, 1327}) {
  // An entry is 2 x matrix + input, so entry 3 is matrix 1, input 1. Its gain fields are 1306 and
  // 1307 and its spins 1316 and 1317, one per channel.
  for (int entry = 0; entry < 4; ++entry) {
    AddNumberRow(
        1300 + 2 * entry, 1310 + 2 * entry,
        [entry](const CMyeq& d, int c) { return MatrixGainOfCode(Channel(d, c).matrixGain[entry]); }, MatrixGainToCode,
        [entry](const CMyeq& d, int c) { return static_cast<int>(Channel(d, c).matrixGain[entry]); },
        [entry](CMyeq& d, int c, int code) {
          Channel(d, c).matrixGain[entry] = static_cast<uint8_t>(code);
          d.QueueMessage(kSetMatrixGain, c, entry);
        },
        [entry](CMyeq& d, int c, bool up) { d.StepMatrixGain(c, entry / 2, entry & 1, up); });
  }
  // AddSwitchRow does not fit here: it needs a 32-bit field, while the invert flags are single
  // bytes, and it queues value 0, where this message must name the matrix entry.
  for (int entry = 0; entry < 4; ++entry) {
    Row invert{Row::kCheck, 1320 + 2 * entry, 2};
    invert.getInt = [entry](const CMyeq& d, int c) { return Present(d, c) && Channel(d, c).matrixInvert[entry] ? 1 : 0; };
    invert.setInt = [entry](CMyeq& d, int c, int value) {
      if (!Present(d, c)) return;
      Channel(d, c).matrixInvert[entry] = value ? 1 : 0;
      d.QueueMessage(kInvertOn, c, entry);
    };
    AddRow(std::move(invert));
  }
}

// The window.

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CDeviceControlDlg(device, {kTemplate, IDC_BIAMP_TABS, IDC_BIAMP_SC_CONFIG, "Biamp"}),
      m_general(device),
      m_filters(device),
      m_matrix(device) {
  AddPage("General", &m_general);
  AddPage("Filters", &m_filters);
  // Decided once, when the window is built. The page object exists either way as a member, but it
  // is applied only if it was added here.
  if (device.TwoChannels()) AddPage("Gain Matrix", &m_matrix);
}

void CSystemControlDlg::ApplyPages() {
  // Every added page is applied, not just the visible one. ApplyToModel is virtual, so the Filters
  // page also corrects its crossover order on each pass.
  for (int p = 0; p < PageCount(); ++p) Page(p)->ApplyToModel();
}

void CSystemControlDlg::AfterWrites() { m_device.ReadBackSoon(); }

}  // namespace biamp
