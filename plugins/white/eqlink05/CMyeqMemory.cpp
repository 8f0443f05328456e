// The unit's 15 memories, the modified state against the last recalled or
// stored settings, and EQ program files.
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <note_once.h>
#include <tqlog.h>
#include <unit_name.h>
#include <win32/kernel.h>
#include <win32/controls.h>
#include <win32/user.h>
#include <win32/window_text.h>

#include <algorithm>

#include "CMyeq.h"
#include "white_dialog_ids.h"
#include "white_file.h"

using namespace white;

namespace {

const plugin::ProgramFileForm kFiles = {
    {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_WHITE_EQP_COMMENT, IDC_WHITE_EQP_PREVIEW, " "}, kFileSize, kFileTag};

}  // namespace

void CMyeq::ShowLoadTimeNote() { plugin::ShowNoteUntilDeclined(&m_noLoadTimeNote); }


// Memories are numbered from 1 here, while memoryNames counts from 0, so memory 1 has its name in
// memoryNames[0]. Returns 0 with nothing queued when the number is out of range or there is
// neither a found unit nor local mode. Otherwise the full read is queued behind the recall, so
// that the model is filled again with the settings the recall brought in.
int CMyeq::RecallMemory(int number) {
  if (number < 1 || number > kMemories) return 0;
  if (!m_detected && !m_local) {
    TellMemoryRefused("recalled", number);
    return 0;
  }
  QueueMessage(kRecallMemory, kWrite, number);
  m_recallRead.Sent();
  m_programName = W32CutText(m_model.memoryNames[number - 1], plugin::kEqpCommentMax);
  TakeSnapshot();
  ShowLoadTimeNote();
  ResetDevice();
  RequestAllParameters();
  RequestMemoryNames();
  return 1;
}

int CMyeq::StoreMemory(int number, const std::string& name) {
  if (number < 1 || number > kMemories) return 0;
  if (!m_detected && !m_local) {
    TellMemoryRefused("stored", number);
    return 0;
  }
  // The shortened name goes to both the model and the message, so that the two agree.
  const std::string kept = plugin::UnitName(name, kMemoryNameMax);
  // Must run before m_programName is overwritten below: it records the name in use until now, and
  // DropUnansweredWrites hands the same member to m_pendingStore if the unit never answers.
  if (!m_local) m_pendingStore.Sent(number, m_programName);
  // The two messages count differently: for memory 3 the name is written with index 2 and the
  // store is sent with number 3.
  QueueMessage(kMemoryName, kWrite, number - 1, 0, kept);
  QueueMessage(kStoreMemory, kWrite, number);
  m_model.memoryNames[number - 1] = kept;
  m_programName = kept;
  TakeSnapshot();
  return 1;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment);
  return StoreProgramAs(path, WriteWhiteFile(m_model.image, name), name) ? 1 : 0;
}

// The file is read into a local image first, so a file that fails to read or check returns 0 and
// leaves the model, the program name and the queue untouched.
int CMyeq::RecallFromFile(const std::string& path) {
  WhiteImage image;
  std::string comment;
  if (!ReadProgramFrom(path, kFiles, [&](const std::vector<uint8_t>& bytes) {
        return ReadWhiteFile(bytes.data(), bytes.size(), &image, &comment) == FileCheck::kOk;
      }))
    return 0;
  ShowLoadTimeNote();
  // The old delays have to be saved before the image is replaced, because the two loops below
  // compare old with new. A delay going from 500 to 100 is queued in the first loop, one going
  // from 100 to 500 in the second, and an unchanged one also in the second.
  int32_t before[kChannels];
  for (int c = 0; c < kChannels; ++c) before[c] = m_model.image.channels[c].delay;
  m_model.image = image;
  m_programName = ProgramNameOf(path, comment);
  TakeSnapshot();

  QueueMessage(kDeleteObject, kWrite, -1);
  QueueMessage(kDeviceOption, kWrite);
  for (int c = 0; c < kChannels; ++c) {
    QueueMessage(kChannelGain, kWrite, c);
    // Delays that shrink go first, so that the unit's delay budget holds on the way.
    if (m_model.image.channels[c].delay < before[c]) QueueMessage(kChannelDelay, kWrite, c);
    QueueMessage(kDelayBypass, kWrite, c);
  }
  for (int c = 0; c < kChannels; ++c)
    if (m_model.image.channels[c].delay >= before[c]) QueueMessage(kChannelDelay, kWrite, c);
  // Outputs follow the inputs in channel numbering. The clamp keeps an odd channelCount from
  // addressing channels past the last output.
  for (int c = kInputs; c < kInputs + std::clamp(m_model.channelCount, 0, kOutputs); ++c) {
    QueueMessage(kOutputMute, kWrite, c);
    QueueMessage(kOutputPolarity, kWrite, c);
    QueueMessage(kRoute, kWrite, c, 0);
    QueueMessage(kRoute, kWrite, c, 1);
    QueueMessage(kLimiterEnable, kWrite, c);
    QueueMessage(kLimiterThreshold, kWrite, c);
    QueueMessage(kLimiterKnee, kWrite, c);
    QueueMessage(kLimiterRelease, kWrite, c);
  }
  static constexpr int kParams[3] = {0, 1, 2};
  for (int i = 0; i < kObjects; ++i)
    if (m_model.image.objects[i].inUse) QueueNewObject(i, kParams);
  QueueMessage(kMasterGain, kWrite);
  QueueMessage(kMasterMute, kWrite);
  // With no unit found nothing was queued: the unit found later is read whole anyway.
  if (m_detected || m_local) m_rereadPending = true;
  return 1;
}

// Runs once the names have been read again after a loss. A name the unit does not list gives way
// to kNoMemory, with a new snapshot; a name that is listed leaves the snapshot alone, so a
// modified state survives.
void CMyeq::NameOnlyWhatTheUnitHolds() {
  const auto& names = m_model.memoryNames;
  if (std::find(names.begin(), names.end(), m_programName) != names.end()) return;
  m_programName = kNoMemory;
  TakeSnapshot();
}

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }
