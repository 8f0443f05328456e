// EQ program files: the block's model stored with the user's comment, and a
// file of this device and block type taken into the model and written to the block.
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>

#include "CMyeq.h"

using namespace mm;

namespace {
const plugin::EqpDialogStyle kFileDialogs = {"Tessra EQ Programs (*.eqp) |*.eqp|| ", IDC_MM_COMMENT, IDC_MM_PREVIEW,
                                              " ", &PreviewFile};
}  // namespace

bool CMyeq::StoreToDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path, comment;
  if (plugin::AskEqpSavePath(m_lastOpenFolder, m_mainWindow, &path, &comment, kFileDialogs))
    StoreToFile(path, comment);
  return true;
}

bool CMyeq::RecallFromDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path;
  if (!plugin::AskEqpOpenPath(m_lastOpenFolder, m_mainWindow, &path, kFileDialogs)) return false;
  return RecallFromFile(path);
}

bool CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  std::string name = comment.empty() ? plugin::EqpFileTitle(path) : comment;
  if (name.size() > kCommentField - 1) name.resize(kCommentField - 1);
  // Nothing unwritten counts as stored: the program keeps its name and its modified mark.
  if (!DeviceObject::StoreProgramFile(path, EncodeProgramFile(m_model, name))) return false;
  m_programName = name;
  TakeSnapshot();
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  return true;
}

bool CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kFileSize, &bytes)) return false;
  switch (CheckProgramFile(bytes, m_type.typeChar)) {
    case FileCheck::kForeign: Say("\"" + path + "\" is not a " + kDeviceName + " file."); return false;
    case FileCheck::kOtherType: Say("\"" + path + "\" is not a program for the current device type."); return false;
    case FileCheck::kOtherVersion:
      Say("Unknown version (" + std::to_string(FileVersion(bytes)) + ")");
      return false;
    case FileCheck::kOk: break;
  }
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  // The program goes to the block this device works on, whichever block it was stored from.
  const char unit = m_model.unitId;
  m_model = FileModel(bytes);
  m_model.unitId = unit;
  const std::string comment = FileComment(bytes);
  m_programName = comment.empty() ? plugin::EqpFileTitle(path) : comment;
  if (m_programName.size() > kCommentField - 1) m_programName.resize(kCommentField - 1);
  TakeSnapshot();
  return WriteAllControls();
}
