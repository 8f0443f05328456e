// The mixer's sixteen memories (names, recall, store) and EQ program files.
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <unanswered_memory.h>
#include <unit_name.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "mackie_file.h"

using namespace mackie;

namespace {
constexpr size_t kProgramNameMax = 79;
const std::string kNoName;
}  // namespace

// Memories count from 1 while the array counts from 0, so memory 1 reads slot 0. A number out of
// range gives a reference to the constant kNoName, which is valid for any caller.
const std::string& CMyeq::MemoryName(int memory) const {
  return memory >= 1 && memory <= kMemories ? m_memoryNames[static_cast<size_t>(memory - 1)] : kNoName;
}

int CMyeq::RecallMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  if (!m_detected) {
    ShowMessage(plugin::UnansweredMemoryText("Memory", memory, "recalled", "DX8"), MB_ICONEXCLAMATION);
    return 0;
  }
  // SendQueued, on sending the recall, asks for a full refresh soon. The snapshot taken here holds
  // the old values under the new name, so kAwaited makes ProcessMessage take another once that
  // refresh has been read in.
  QueueMessage(kPresetRecall, 0, 0, static_cast<uint8_t>(memory));
  m_programName = MemoryName(memory);
  TakeSnapshot();
  m_recallRead = RecallRead::kAwaited;
  return 1;
}

int CMyeq::StoreMemory(int memory, const std::string& name) {
  if (memory < 1 || memory > kMemories) return 0;
  // Refused aloud while the mixer is not found; named only until it is found gone before answering again.
  if (!m_detected) {
    ShowMessage(plugin::UnansweredMemoryText("Memory", memory, "stored", "DX8"), MB_ICONEXCLAMATION);
    return 0;
  }
  // Kept so that DropChanges can put the name back if the mixer stops answering. ProcessMessage
  // clears it once no change is left in the queue.
  m_nameBeforeStore = m_programName;
  m_storing = memory;
  const std::string kept = plugin::UnitName(name, kNameSize);
  QueueMessage(kReceiveString, 0, 0, static_cast<uint8_t>(memory), kept);
  QueueMessage(kSaveToPreset, 0, 0, static_cast<uint8_t>(memory));
  m_memoryNames[static_cast<size_t>(memory - 1)] = kept;
  m_programName = kept;
  TakeSnapshot();
  return 1;
}

namespace {
const plugin::ProgramFileForm kFiles = {
    .dialogs = {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_MACKIE_COMMENT, IDC_MACKIE_PREVIEW, " "},
    .largest = kFileSize,
    .kind = kFileTag,
    .storeAnswersOne = true};
}  // namespace

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }

// Answers 1 even when the file could not be written. The program name, the snapshot and the last
// folder change on success alone.
int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string text = ProgramNameOf(path, comment);
  if (!StoreProgramFile(path, WriteMackieFile(m_image, text))) return 1;
  m_programName = text;
  TakeSnapshot();
  m_lastFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path) {
  // Read into a local image first, so a refused or cancelled file leaves the model untouched.
  Image image;
  std::string comment;
  if (!ReadProgramFrom(path, kFiles, [&](const std::vector<uint8_t>& bytes) {
        return ReadMackieFile(bytes.data(), bytes.size(), &image, &comment);
      }))
    return 0;
  m_image = image;
  m_programName = ProgramNameOf(path, comment, kProgramNameMax);
  TakeSnapshot();
  // The whole model goes to the mixer, the current channel first, whether or not it is found.
  m_sendingProgram = true;
  for (int i = 0; i < kChannels; ++i) {
    // Starts at the current channel and wraps round: from channel 3 it goes 3, 4 and on to the
    // last, then 0, 1, 2.
    const int c = (m_minorDevice + i) % kChannels;
    if (IsOutput(c)) {
      const auto o = static_cast<uint8_t>(c - kOutputA + 1);
      QueueParmEdit(kOutputGain, o, 1);
      for (uint8_t p = 1; p <= 4; ++p) QueueParmEdit(kOutputTone, o, p);
      for (uint8_t p = 1; p <= 32; ++p) QueueParmEdit(kGraphicEq, o, p);
      for (uint8_t p = 1; p <= 16; ++p) QueueParmEdit(kParametricEq, o, p);
      for (uint8_t p = 1; p <= 6; ++p) QueueParmEdit(kCompressor, o, p);
    } else {
      const auto n = static_cast<uint8_t>(c + 1);
      // A fader is addressed by output, then input, so each input has one level for output 1 and
      // one for output 2.
      QueueParmEdit(kFader, 1, n);
      QueueParmEdit(kFader, 2, n);
      QueueParmEdit(kGlobal, n, 1);
      for (uint8_t p = 1; p <= 4; ++p) QueueParmEdit(kInputTone, n, p);
    }
  }
  QueueParmEdit(kGlobal, 0, 1);
  QueueParmEdit(kGlobal, 0, 3);
  m_sendingProgram = false;
  return 1;
}
