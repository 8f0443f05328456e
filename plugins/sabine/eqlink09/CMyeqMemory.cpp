// The unit's memories (names, recall, store), EQ program files of both
// channels, and the snapshot that tells the host whether the settings
// changed since the last recall or store.
#include <note_once.h>
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <unanswered_memory.h>
#include <unit_name.h>

#include <cstring>

#include "CMyeq.h"
#include "sabine_file.h"
#include "sabine_memory_dlg.h"

using namespace sabine;

namespace {

constexpr size_t kProgramNameMax = 79;

plugin::ProgramFileForm FileForm() {
  plugin::ProgramFileForm form{{}, kFileSize, kFileTag};
  form.dialogs.filter = "Tessra EQ Memories (*.eqp) |*.eqp|| ";
  return form;
}

}  // namespace

void CMyeq::RequestMemoryNames() {
  for (int group = 0; group <= 4; ++group) QueueMessage(kGetPresetName, group);
}

void CMyeq::ShowLoadTimeNote() { plugin::ShowNoteUntilDeclined(&m_noLoadTime); }

int CMyeq::RecallMemory(int number) {
  if (number < 0 || number >= kMemories || number == 1) return 0;
  if (!m_detected) {
    ShowMessage(plugin::UnansweredMemoryText("Memory", number, "recalled", "GRAPHI-Q"), MB_ICONEXCLAMATION);
    return 0;
  }
  QueueMessage(kLoadPreset, number);
  m_recallRead.Sent();
  m_programName = m_memoryNames[number];
  TakeSnapshot();
  ShowLoadTimeNote();
  return 1;
}

int CMyeq::StoreMemory(int number, const std::string& name) {
  if (number < 2 || number >= kMemories) return 0;
  // Refused aloud while the unit is not found; named only until the unit fails to acknowledge it.
  if (!m_detected) {
    ShowMessage(plugin::UnansweredMemoryText("Memory", number, "stored", "GRAPHI-Q"), MB_ICONEXCLAMATION);
    return 0;
  }
  m_nameBeforeStore = m_programName;
  // The unit's names travel as 7-bit bytes: anything else would break the frame.
  const std::string cut = plugin::UnitName(name, kMemoryNameMax);
  QueueMessage(kSetPresetName, number, cut);
  QueueMessage(kSavePreset, number);
  std::memcpy(m_memoryNames[number], cut.c_str(), cut.size() + 1);
  m_programName = cut;
  TakeSnapshot();
  return 1;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment, kProgramNameMax);
  return StoreProgramAs(path, WriteSabineFile(m_image, m_sliderRange, name), name) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  SabineImage image;
  uint8_t range = 0;
  std::string comment;
  if (!ReadProgramFrom(path, FileForm(), [&](const std::vector<uint8_t>& bytes) {
        return ReadSabineFile(bytes.data(), bytes.size(), &image, &range, &comment) == FileCheck::kOk;
      }))
    return 0;
  ShowLoadTimeNote();
  m_image = image;
  m_sliderRange = range;
  m_programName = ProgramNameOf(path, comment, kProgramNameMax);
  TakeSnapshot();
  QueueWholeState();
  return 1;
}

void CMyeq::QueueWholeState() {
  // Both channels go out as the file has them: no copying of one to the other; whether or not the
  // unit is found.
  const int channels = m_channelCount;
  m_channelCount = kChannels;
  m_sendingProgram = true;
  QueueMessage(kSetSliderRange, 0);
  for (int c = 0; c < kChannels; ++c)
    for (int code : {kSetDelay, kSetBypass, kSetFixedLocked, kSetTurbo}) QueueMessage(code, c);
  for (int c = 0; c < kChannels; ++c)
    for (int code : {kSetFbx, kSetEq, kSetGlobal, kSetHighPass, kSetLowPass, kSetLimiter}) QueueMessage(code, c);
  m_channelCount = channels;
  m_sendingProgram = false;
}

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const {
  static const plugin::ProgramFileForm kFiles = FileForm();
  return kFiles;
}

void CMyeq::DoRecallDialog() { plugin::RunMemoryDialogBusy(*this, false, nullptr); }

void CMyeq::DoStoreDialog() { plugin::RunMemoryDialogBusy(*this, true, nullptr); }

void CMyeq::CopySnapshot() {
  m_snapshot = m_image;
  m_snapshotSliderRange = m_sliderRange;
}

bool CMyeq::DiffersFromSnapshot() const {
  return std::memcmp(&m_image, &m_snapshot, sizeof m_image) != 0 || m_sliderRange != m_snapshotSliderRange;
}
