// Reading the unit: the whole read that also finds and types it, the
// configurations, the memories.
#include <unanswered_memory.h>
#include <tqlog.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CMyeq.h"

using namespace dp2xx;

// Flattens the current channel only: filter and channel gains go to zero gain, the edges to the
// ends of the band, and the mute is lifted. The filters' frequencies and q stay. The channel is
// then copied to m_unitProgram, so model and unit program agree on it, and m_programPending stays
// set until a whole read succeeds.
void CMyeq::ResetModel() {
  m_programPending = true;
  m_unit.name[0] = '\0';
  ChannelRecord& channel = Current();
  for (int f = 0; f < channel.filterCount; ++f) Filter(m_minorDevice, f).gain = kZeroGain;
  channel.gain = kChannelZeroGain;
  // The index for a frequency depends on the edge's form, so it is looked up for each edge and not
  // held as a constant.
  channel.highPass.freq = static_cast<int16_t>(NearestScaleIndex(20.0f, channel.highPass.form));
  channel.lowPass.freq = static_cast<int16_t>(NearestScaleIndex(20000.0f, channel.lowPass.form));
  channel.muted = 0;
  m_unitProgram.channel[m_minorDevice] = channel;
  m_unitProgram.filters[m_minorDevice] = m_model.filters[m_minorDevice];
}

namespace {
// The numbers the name table holds.
bool IsConfigNumber(int number) { return number >= 1 && number <= CMyeq::kConfigNumbers; }
}  // namespace

// A reply that names a configuration the table cannot hold counts as failed.
void CMyeq::ReadConfigurations() {
  // A reference into the protocol's state: each answered RequestConfig overwrites it, so number,
  // total and name must be copied before the next request.
  ConfigRecord& config = m_protocol.State().config;
  // The names are read only while the count is 0; later calls ask just for the configuration in
  // use.
  if (m_configCount == 0) {
    if (!m_protocol.RequestConfig(0) || !IsConfigNumber(config.number)) return;
    m_configCount = config.total;
    // The unit counts from 1 and m_configuration from 0, so number 3 is kept as 2; m_configNames
    // is indexed by the unit's number itself.
    m_configuration = config.number - 1;
    std::snprintf(m_configNames[config.number], sizeof m_configNames[0], "%s", config.name);
    // The loop ends at the table's last number even when the unit reports a larger total. A name
    // that isn't answered leaves its entry as it was.
    for (int n = 1; n <= m_configCount && IsConfigNumber(n); ++n)
      if (m_protocol.RequestConfig(n))
        std::snprintf(m_configNames[n], sizeof m_configNames[0], "%s", config.name);
    return;
  }
  if (m_protocol.RequestConfig(0) && IsConfigNumber(config.number)) m_configuration = config.number - 1;
}

const char* CMyeq::ConfigName(int number) const { return IsConfigNumber(number) ? m_configNames[number] : ""; }

// Tells whether the read may go on. A mismatch that involves the MX8600 stops it; between other
// types the user is told, the host is asked to reconfigure, and the read continues with the
// detected type.
bool CMyeq::CheckUnitType() {
  const int detected = m_unit.type;
  if (detected == m_unitType) return true;
  if (detected == kTypeMX8600 || m_unitType == kTypeMX8600) return false;
  char text[300];
  std::snprintf(text, sizeof text,
                "The unit detected is a %s but the Tessra device is configured as a %s.\n"
                "Please reconfigure the Tessra device to a %s.",
                TypeOf(detected).name, TypeOf(m_unitType).name, TypeOf(detected).name);
  ShowMessage(text, 48);
  m_configureFromUnit = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
  m_rereadMs = kRereadMs;
  return true;
}

// Looks at records with flag bit 1 set and stops at the first one the unit lacks, so one check
// shows at most one message.
void CMyeq::CheckMinorDevices() {
  WORD count = 0;
  MinorDevice* records = nullptr;
  if (!m_host || m_host->GetMinorDevices(m_cookie, &count, &records) != S_OK || !records) return;
  for (WORD i = 0; i < count; ++i) {
    const int id = records[i].id;
    if (!(records[i].flags & 1) || id >= dp2xx::kChannels) continue;
    const bool missing = IsInputChannel(id) ? id >= m_unit.inputs : id - kMaxInputs >= m_unit.outputs;
    if (!missing) continue;
    ShowMessage("The unit has been configured to eliminate an\ninput or output that appears in the drop-down list. "
                "\nPlease remove the item from the list.",
                48);
    m_configureFromUnit = true;
    m_host->ConfigureDevice(m_cookie);
    m_rereadMs = kRereadMs;
    return;
  }
}

// Returns 1 only after a whole read. Hello comes first because the number of channels to read is
// taken from its answer. A failure part way leaves the channels already read in m_model, while
// m_unitProgram is copied only at the end.
int CMyeq::DoRequestProgram() {
  if (m_local) return 0;
  m_rereadMs = kPollMs;
  if (IsActive() != S_OK) return 0;
  m_helloAnswered = m_protocol.RequestHello(m_unitId) != 0;
  if (!m_helloAnswered) return ReadUnanswered();
  m_unit = m_protocol.State().info;
  ReadConfigurations();
  if (!CheckUnitType()) return 0;
  CheckMinorDevices();
  for (int c = 0; c < m_unit.inputs; ++c)
    if (!m_protocol.GetChannel(c, &m_model.channel[c])) return ReadUnanswered();
  for (int o = 0; o < m_unit.outputs; ++o)
    if (!m_protocol.GetChannel(kMaxInputs + o, &m_model.channel[kMaxInputs + o])) return ReadUnanswered();
  const int channel = m_minorDevice;
  bool allFlatAtThousand = true;
  for (int f = 0; f < m_model.channel[channel].filterCount; ++f) {
    // The model's filter is put in the protocol's state first, so whatever the reply does not set
    // keeps its value when the record is copied back. Filters are numbered from 1 on the wire.
    m_protocol.State().filter = Filter(channel, f);
    if (!m_protocol.RequestParametric(channel, f + 1)) return ReadUnanswered();
    FilterRecord& filter = Filter(channel, f);
    filter = m_protocol.State().filter;
    if (IndexToGain(filter.gain) != 0.0f || std::fabs(IndexToFreq(filter.freq, filter.form) - 1000.0f) > 0.01f)
      allFlatAtThousand = false;
  }
  m_rereadMs = kPollMs;
  m_unansweredReads = 0;
  m_unitProgram = m_model;
  // Kept before the flag is set: the host is notified with 1 when the program becomes valid and
  // with 0 on later reads.
  const bool wasValid = m_programValid;
  m_programValid = true;
  m_programPending = false;
  m_recallRead.SettingsRead(*this);
  NotifyHostIfEnabled(wasValid ? 0 : 1);
  // With no filters the loop never clears the flag, hence the test of the count.
  if (allFlatAtThousand && m_model.channel[channel].filterCount > 0) DistributeFilters();
  RefreshSystemControl();
  return 1;
}

// Returns 0 in every case, so callers can return its result. Failures count only once a program is
// valid, and a whole read resets them; the failure that reaches kLostReads gives the program up,
// earlier ones ask for a retry after kRetryMs.
int CMyeq::ReadUnanswered() {
  if (!m_programValid) return 0;
  if (++m_unansweredReads < kLostReads) {
    m_rereadMs = kRetryMs;
    return 0;
  }
  _log(128, "CMyeq: the unit has stopped answering\n");
  m_programValid = false;
  m_programPending = true;
  NotifyHostIfEnabled(1);
  return 0;
}

// The input flag picks the side through its first channel, 0 or kMaxInputs. m_memory changes only
// when the name was answered, and form 0 marks the memory as locked.
int CMyeq::ReadMemoryName(int number, bool input) {
  BusyScope idle(m_host, 0);
  m_protocol.State().memory.number = number;
  if (!m_protocol.RequestMemoryName(input ? 0 : kMaxInputs, number)) return 0;
  const MemoryRecord& read = m_protocol.State().memory;
  m_memory.form = read.form;
  m_memory.nameValid = read.nameValid;
  std::memcpy(m_memory.name, read.name, sizeof m_memory.name);
  m_memoryLocked = read.form == 0;
  return 1;
}

void CMyeq::TellMemoryRefused(const char* what, int number) {
  ShowMessage(plugin::UnansweredMemoryText("Memory", number, what, TypeOf(UnitType()).name), 48);
}

// The program takes the memory's name only when the unit acknowledged the store.
int CMyeq::StoreMemory(int number, bool input) {
  // SendStoreMemory takes the name from the protocol's state, so it is put there first;
  // m_memory.number changes only after the acknowledge.
  m_protocol.State().memory = m_memory;
  m_protocol.State().memory.number = number;
  if (!UnitAnswers() || !m_protocol.SendStoreMemory(input ? 0 : kMaxInputs, number)) {
    TellMemoryRefused("stored", number);
    return 0;
  }
  m_memory.number = number;
  m_programName = m_memory.name;
  m_rereadMs = kRereadMs;
  TakeSnapshot();
  return 1;
}

int CMyeq::RecallMemoryNumber(int number, bool input) {
  if (!UnitAnswers()) {
    TellMemoryRefused("recalled", number);
    return 0;
  }
  if (!m_protocol.SendRecallMemory(input ? 0 : kMaxInputs, number)) {
    TellMemoryRefused("recalled", number);
    return 0;
  }
  // The exchange is answered before it returns.
  m_recallRead.Sent();
  m_recallRead.Answered();
  m_memory.number = number;
  // The name is not read here: m_memory must already hold that of the memory being recalled.
  m_programName = m_memory.name;
  // The model still has the settings from before the recall; the reread fetches the new ones.
  m_rereadMs = kRereadMs;
  TakeSnapshot();
  return 1;
}
