// EQ program files: the block's model stored with the user's comment, and a
// file of this device and block type taken into the model and written to the block.
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>

#include <unanswered_memory.h>

#include "CMyeq.h"

using namespace mm;

namespace {
const plugin::ProgramFileForm kFiles = {
    .dialogs = {"Tessra EQ Programs (*.eqp) |*.eqp|| ", IDC_MM_COMMENT, IDC_MM_PREVIEW, " ", &PreviewFile},
    .largest = kFileSize,
    .kind = kDeviceName,
    .storeAnswersOne = true};
}  // namespace

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  // Nothing unwritten counts as stored: the program keeps its name and its modified mark.
  const std::string name = ProgramNameOf(path, comment, kCommentField - 1);
  return StoreProgramAs(path, EncodeProgramFile(m_model, name), name) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kFileSize, &bytes)) return 0;
  switch (CheckProgramFile(bytes, m_type.typeChar)) {
    case FileCheck::kForeign: Say("\"" + path + "\" is not a " + kDeviceName + " file."); return 0;
    case FileCheck::kOtherType: Say("\"" + path + "\" is not a program for the current device type."); return 0;
    case FileCheck::kOtherVersion:
      Say("Unknown version (" + std::to_string(FileVersion(bytes)) + ")");
      return 0;
    case FileCheck::kOk: break;
  }
  m_lastFolder = plugin::EqpFolderOf(path);
  // The program goes to the block this device works on, whichever block it was stored from. While the
  // block is not found it fills the model only (nothing sent, so the answer is 0); one a found block
  // does not take is refused aloud and the block's values stay shown.
  const char unit = m_model.unitId;
  m_model = FileModel(bytes);
  m_model.unitId = unit;
  const bool sent = m_detected && WriteAllControls();
  if (m_detected && !sent) {
    m_model = m_unitModel;
    m_showUnitModel = true;
    m_pollTimer = kAfterWriteMs;
    Say(plugin::UnansweredProgramText(kDeviceName));
    return 0;
  }
  m_programName = ProgramNameOf(path, FileComment(bytes), kCommentField - 1);
  TakeSnapshot();
  return sent ? 1 : 0;
}
