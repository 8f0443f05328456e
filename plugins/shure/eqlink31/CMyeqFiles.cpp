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
const plugin::ProgramFileForm kFiles = {
    .dialogs = {"Tessra EQ Programs (*.eqp) |*.eqp|| ", IDC_DFR_COMMENT, IDC_DFR_PREVIEW, ", ", &PreviewFile},
    .largest = kImageSize,
    .kind = kDeviceTag,
    .storeAnswersOne = true};
}  // namespace

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }

// The name is the file's header: the model takes it only once the file is written.
int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  dfr::Model image = m_model;
  image.SetHeader(comment.empty() ? plugin::EqpFileTitle(path) : comment);
  if (!StoreProgramFile(path, image.Encode())) return 0;
  m_model = image;
  TakeSnapshot();
  m_lastFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kImageSize, &bytes)) return 0;
  switch (CheckProgramFile(bytes, m_model.Graphic())) {
    case FileCheck::kTooShort: return 0;
    case FileCheck::kForeign: RefuseProgramFile(path, kFiles); return 0;
    case FileCheck::kOtherMode:
      ShowMessage("\"" + path + "\" is not a " + (m_model.Graphic() ? "Graphic" : "Parametric") + " mode file.", 48);
      return 0;
    case FileCheck::kOk: break;
  }
  m_lastFolder = plugin::EqpFolderOf(path);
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
  return 1;
}
