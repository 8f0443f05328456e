// Memories of the processor and EQ program files.
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include "CMyeq.h"
#include "program_file.h"

using namespace dms;

// Moves programs between the working model, the processor's memories and program files. Storing
// sends the whole model as a dump, then its name and the store parameter, and ends with a program
// change to the same memory. Reading a memory fills m_received and leaves the working model alone,
// while recalling a file replaces the model and sends it out. A program change carries the memory
// counted from 0, so memory 1 goes out as 0, and a request for memory 0 succeeds without sending.
int CMyeq::ProgramChange(int memory) {
  if (memory == 0) return 1;
  if (memory < 0 || memory > kMemories) return 0;
  WaitForGap();
  if (!m_link.SendShort(m_midiChannel, 0xC0, static_cast<BYTE>(memory - 1), 0)) return 0;
  m_referenceOnNext = memory;
  m_pollTimer = 250;
  return 1;
}

int CMyeq::StoreToMemory(int memory) {
  // Not found: the store command would be refused after the dump went out; nothing goes.
  if (memory < 1 || memory > kMemories || !Detected()) return 0;
  m_model.Unlock();
  SendProgramDump(0);
  for (int i = 0; i < 8; ++i) SendParam(129 + i, 1, m_model.image[kName + i]);
  if (kBuild.storeSendsLockFlag)
    for (int number : {137, 140, 141}) SendParam(number, 1, m_model.image[9]);
  // The store parameter takes the memory counted from 1, unlike the program change. A failed send
  // returns here, before the snapshot is moved.
  if (!SendParam(139, 1, static_cast<uint32_t>(memory))) return 0;
  m_programName = bss::FromDeviceName(m_model.image + kName);
  TakeSnapshot();
  ProgramChange(memory);
  // Must follow ProgramChange, which sets this timer to 250.
  m_pollTimer = 5000;
  return 1;
}

int CMyeq::ReadMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  // An empty name makes GetReadProgramName return "<None>" if no dump arrives.
  m_received.image[kName] = 0;
  m_received.image[9] = 0;
  for (int gate : L().gate)
    if (gate >= 0) m_received.image[gate] = 0;
  BusyScope busy(m_host, 0);
  // While this is not -1, TakeMessage keeps a dump in m_received, and a matching program number
  // sets it back to -1.
  m_expectedProgram = memory;
  auto waitUntil = [this](auto done) {
    const DWORD start = GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps to 0.
    while (!done() && GetTickCount() - start < static_cast<DWORD>(kResponseTimeoutMs)) {
      if (m_host) m_host->PumpMessages(0, 0);
      if (m_serial) {
        std::vector<uint8_t> message;
        if (m_link.PollSerial(&message)) TakeMessage(message.data(), message.size());
      }
      Sleep(10);
    }
  };
  // SendProgramRequest sends nothing while another request is pending, so that one must end first.
  if (m_requestPending) waitUntil([this] { return !m_requestPending; });
  ClearRequest();
  if (SendProgramRequest(memory)) {
    waitUntil([this, memory] { return m_expectedProgram != memory; });
    ClearRequest();
  }
  const bool arrived = m_expectedProgram == -1;
  m_expectedProgram = -1;
  return arrived ? 1 : 0;
}

std::string CMyeq::GetReadProgramName() const {
  if (m_received.image[kName] == 0) return "<None>";
  return bss::FromDeviceName(m_received.image + kName);
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  // The comment goes into the file only: the program keeps the name it carries in its image.
  const std::string fileComment = comment.empty() ? plugin::EqpFileTitle(path) : comment;
  return StoreProgramKeepingName(path, WriteProgramFile(m_model, m_identity.shortName, fileComment)) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  Program program(L());
  const plugin::ProgramFileForm form = {FileDialogStyle(), ProgramFileSize(L()) + 1, m_identity.shortName};
  // The file is parsed into a local program, so a refused file leaves the model untouched.
  if (!ReadProgramFrom(path, form, [&](const std::vector<uint8_t>& bytes) {
        return ReadProgramFile(bytes.data(), bytes.size(), m_identity.shortName, &program) == ProgramFileCheck::kOk;
      }))
    return 0;
  m_selected = -1;
  if (m_host) m_host->SetSelectedFilter(static_cast<DWORD>(-1));
  m_model = program;
  m_programName = bss::FromDeviceName(m_model.image + kName);
  TakeSnapshot();
  SelectChannel();
  SendProgramDump(0);
  // Must follow the dump: sending the request clears m_discardNext, which the dump had set, so the
  // answer is accepted.
  SendProgramRequest(0);
  return 1;
}
