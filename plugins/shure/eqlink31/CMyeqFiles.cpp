// EQ program files: the image stored with the user's comment, and a file of
// this device and mode taken into the model and written to the unit.
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>

#include "CMyeq.h"
#include "dfr_file.h"

using namespace dfr;

namespace {
const plugin::EqpDialogStyle kFileDialogs = {"Tessra EQ Programs (*.eqp) |*.eqp|| ", IDC_DFR_COMMENT, IDC_DFR_PREVIEW,
                                              ", ", &PreviewFile};
}  // namespace

int CMyeq::StoreToDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path, comment;
  if (plugin::AskEqpSavePath(m_lastOpenFolder, m_mainWindow, &path, &comment, kFileDialogs))
    StoreToFile(path, comment);
  return 1;
}

bool CMyeq::RecallFromDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path;
  if (!plugin::AskEqpOpenPath(m_lastOpenFolder, m_mainWindow, &path, kFileDialogs)) return false;
  return RecallFromFile(path);
}

void CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  dfr::Model image = m_model;
  image.SetHeader(comment.empty() ? plugin::EqpFileTitle(path) : comment);
  if (!StoreProgramFile(path, image.Encode())) return;
  m_model = image;
  TakeSnapshot();
  m_lastOpenFolder = plugin::EqpFolderOf(path);
}

bool CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kImageSize, &bytes)) return false;
  switch (CheckProgramFile(bytes, m_model.Graphic())) {
    case FileCheck::kTooShort: return false;
    case FileCheck::kForeign:
      ShowMessage("\"" + path + "\" is not a " + kDeviceTag + " file.", 48);
      return false;
    case FileCheck::kOtherMode:
      ShowMessage("\"" + path + "\" is not a " + (m_model.Graphic() ? "Graphic" : "Parametric") + " mode file.", 48);
      return false;
    case FileCheck::kOk: break;
  }
  m_lastOpenFolder = plugin::EqpFolderOf(path);
  m_model.ResetFilters();
  m_model.Decode(bytes.data(), bytes.size());
  const std::string comment = m_model.Comment();
  m_model.SetHeader(comment.empty() ? plugin::EqpFileTitle(path) : comment);
  TakeSnapshot();
  SendAllFilters();
  SendOutput();
  SendThreshold();
  SendTimes();
  sendQSync();
  return true;
}
