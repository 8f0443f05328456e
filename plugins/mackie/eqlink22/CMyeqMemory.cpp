// The mixer's sixteen memories (names, recall, store) and EQ program files.
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "mackie_file.h"

using namespace mackie;

namespace {
constexpr size_t kProgramNameMax = 79;
const std::string kNoName;
}  // namespace

const std::string& CMyeq::MemoryName(int memory) const {
  return memory >= 1 && memory <= kMemories ? m_memoryNames[static_cast<size_t>(memory - 1)] : kNoName;
}

int CMyeq::RecallMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  QueueMessage(kPresetRecall, 0, 0, static_cast<uint8_t>(memory));
  m_programName = MemoryName(memory);
  TakeSnapshot();
  m_recallRead = RecallRead::kAwaited;
  return 1;
}

int CMyeq::StoreMemory(int memory, const std::string& name) {
  if (memory < 1 || memory > kMemories) return 0;
  const std::string kept = name.substr(0, kNameSize);
  QueueMessage(kReceiveString, 0, 0, static_cast<uint8_t>(memory), kept);
  QueueMessage(kSaveToPreset, 0, 0, static_cast<uint8_t>(memory));
  m_memoryNames[static_cast<size_t>(memory - 1)] = kept;
  m_programName = kept;
  TakeSnapshot();
  return 1;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string text = (comment.empty() ? plugin::EqpFileTitle(path) : comment).substr(0, plugin::kEqpCommentMax);
  if (!StoreProgramFile(path, WriteMackieFile(m_image, text))) return 1;
  m_programName = text;
  TakeSnapshot();
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kFileSize, &bytes)) return 0;
  Image image;
  std::string comment;
  if (!ReadMackieFile(bytes.data(), bytes.size(), &image, &comment)) {
    _log(1, "CMyeq::RecallFromDisk: %s refused\n", path.c_str());
    ShowMessage("\"" + path + "\" is not a " + kFileTag + " file.", MB_ICONEXCLAMATION);
    return 0;
  }
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  m_image = image;
  m_programName = (comment.empty() ? plugin::EqpFileTitle(path) : comment).substr(0, kProgramNameMax);
  TakeSnapshot();
  // The whole model goes to the mixer, the current channel first.
  for (int i = 0; i < kChannels; ++i) {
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
      QueueParmEdit(kFader, 1, n);
      QueueParmEdit(kFader, 2, n);
      QueueParmEdit(kGlobal, n, 1);
      for (uint8_t p = 1; p <= 4; ++p) QueueParmEdit(kInputTone, n, p);
    }
  }
  QueueParmEdit(kGlobal, 0, 1);
  QueueParmEdit(kGlobal, 0, 3);
  return 1;
}
