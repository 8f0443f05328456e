// EQ program files: the whole unit read and written to a file, and a file
// loaded into the input section, the output section or both and sent.
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/window_text.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "CMyeq.h"

using namespace dp2xx;

namespace {
plugin::EqpDialogStyle FileStyle() {
  plugin::EqpDialogStyle style;
  style.previewSeparator = " ";
  return style;
}
}  // namespace

plugin::EqpDialogStyle CMyeq::FileDialogStyle() const { return FileStyle(); }

int CMyeq::ReadAllFilters() {
  m_rereadMs = kPollMs;
  if (IsActive() != S_OK) return 0;
  BusyScope idle(m_host, 0);
  bool all = true;
  auto read = [&](int channel) {
    m_protocol.State().channel = m_model.channel[channel];
    for (int f = 0; f < m_model.channel[channel].filterCount; ++f) {
      m_protocol.State().filter = Filter(channel, f);
      if (m_protocol.RequestParametric(channel, f + 1))
        Filter(channel, f) = m_protocol.State().filter;
      else
        all = false;
    }
  };
  for (int c = 0; c < m_unit.inputs; ++c) read(c);
  for (int o = 0; o < m_unit.outputs; ++o) read(kMaxInputs + o);
  return all ? 1 : 0;
}

int CMyeq::StoreToDiskFlags() {
  // The filters are read from a unit that answers; with none the file holds the model as edited.
  if (UnitAnswers() && !ReadAllFilters()) {
    ShowMessage("Unable to get all EQ filters from unit.", 0x30);
    return 0;
  }
  FillUnusedFilters(&m_model, m_unit.inputs);
  std::string path, comment;
  if (!plugin::AskEqpSavePath(m_lastFolder, m_mainWindow, &path, &comment, FileStyle())) return 1;
  StoreProgramFile(path, comment);
  return 1;
}

int CMyeq::StoreToDisk() { return StoreToDiskFlags(); }

int CMyeq::StoreProgramFile(const std::string& path, const std::string& typed) {
  ProgramFile file;
  file.program = m_model;
  file.inputs = m_unit.inputs;
  file.outputs = m_unit.outputs;
  file.configuration = std::max(m_configuration, 0);
  file.comment = typed.empty() ? plugin::EqpFileTitle(path) : typed;
  if (!DeviceObject::StoreProgramFile(path, WriteProgramFile(file))) return 0;
  m_programName = W32CutText(file.comment, plugin::kEqpCommentMax);
  TakeSnapshot();
  m_lastFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromDisk() { return RecallFromDisk(true, true); }

int CMyeq::RecallFromDisk(bool inputs, bool outputs) {
  std::string path;
  if (!plugin::AskEqpOpenPath(m_lastFolder, m_mainWindow, &path, FileStyle())) return 0;
  return RecallProgramFile(path, inputs, outputs);
}

int CMyeq::RecallProgramFile(const std::string& path, bool inputs, bool outputs) {
  std::vector<uint8_t> bytes;
  // A whole program is large for the stack of a dialog handler.
  auto read = std::make_unique<ProgramFile>();
  ProgramFile& file = *read;
  if (!plugin::ReadEqpFile(path, kProgramFileSize + 1, &bytes) ||
      !ReadProgramFile(bytes.data(), bytes.size(), &file)) {
    char text[700];
    std::snprintf(text, sizeof text, "\"%s\" is not a %s file.", path.c_str(), kProgramTag);
    ShowMessage(text, 0x30);
    return 0;
  }
  m_lastFolder = plugin::EqpFolderOf(path);
  const bool small = IsSmallType(UnitType());
  if (small) {
    m_unit.inputs = file.inputs;
    m_unit.outputs = file.outputs;
    m_configuration = file.configuration;
  }
  for (int c = 0; c < dp2xx::kChannels; ++c) {
    if (IsInputChannel(c) ? !inputs : !outputs) continue;
    m_model.channel[c] = file.program.channel[c];
    m_model.filters[c] = file.program.filters[c];
  }
  m_programName = W32CutText(file.comment.empty() ? plugin::EqpFileTitle(path) : file.comment, plugin::kEqpCommentMax);
  TakeSnapshot();
  // With no unit answering the program fills the model only: it is the user's until the unit is read.
  if (!UnitAnswers()) return 1;
  if (small) m_protocol.SendConfig(m_configuration + 1);
  if (inputs)
    for (int c = 0; c < m_unit.inputs; ++c)
      if (!SendChannel(c)) return 0;
  if (outputs)
    for (int o = 0; o < m_unit.outputs; ++o)
      if (!SendChannel(kMaxInputs + o)) return 0;
  return 1;
}
