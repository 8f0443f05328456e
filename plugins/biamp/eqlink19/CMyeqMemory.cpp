// EQ program files: both channel records under the common header, written
// with every result checked and read back only when whole and fitting the
// configured unit; a recalled program is sent to the unit setting by setting.
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>

#include "CMyeq.h"
#include "biamp_file.h"
#include "biamp_wire.h"

using namespace biamp;

namespace {
const plugin::ProgramFileForm kFiles = {
    .dialogs = {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_BIAMP_COMMENT, IDC_BIAMP_PREVIEW, " "},
    .largest = kFileSize,
    .kind = kFileTag,
    .storeAnswersOne = true};
}  // namespace

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment);
  return StoreProgramAs(path, WriteBiampFile(m_model, name), name) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  biamp::Model model;
  std::string comment;
  if (!ReadProgramFrom(path, kFiles, [&](const std::vector<uint8_t>& bytes) {
        return ReadBiampFile(bytes.data(), bytes.size(), m_unitType, &model, &comment);
      }))
    return 0;
  m_model = model;
  m_programName = ProgramNameOf(path, comment);
  TakeSnapshot();

  // Every setting goes out, whether or not the unit is found; the queue's priorities put mutes and
  // switches first.
  m_sendingProgram = true;
  const auto filters = [this](int c) {
    for (uint32_t i = 0; i < m_model.channel[c].filterCount; ++i) QueueMessage(kWriteFilter, c, static_cast<int>(i));
  };
  const auto settings = [this](int c) {
    for (int id : {kEqBypassOn, kDelayBypassOn, kSetLimiter, kSetCompressor, kSetLeveler, kSetInputGain, kSetOutputGain})
      QueueMessage(id, c);
  };
  QueueMessage(kMuteOn, 0);
  QueueMessage(kSetDynamics, 0);
  settings(0);
  QueueMessage(kSetDelay, 0);
  QueueMessage(kSetFilterCount, 0);
  filters(0);
  if (TwoChannels()) {
    QueueMessage(kMuteOn, 1);
    QueueMessage(kSetDynamics, 1);
    QueueMessage(kCrossoverBypassOn, 0);
    QueueMessage(kCrossoverBypassOn, 1);
    settings(1);
    for (int c = 0; c < kChannels; ++c)
      for (int e = 0; e < 4; ++e) {
        QueueMessage(kInvertOn, c, e);
        QueueMessage(kSetMatrixGain, c, e);
      }
    QueueMessage(kSetDelay, 1);
    QueueMessage(kSetFilterCount, 1);
    filters(1);
    for (int c = 0; c < kChannels; ++c)
      for (int index : {kCdHorn, kLowPass, kHighPass, kCrossover}) QueueMessage(kWriteFilter, c, index);
  }
  m_sendingProgram = false;
  return 1;
}
