/*
 * Sends one command at a time over the attached serial port and moves control values between the
 * block and the model image. Each set and query goes through SendReceive, which writes the
 * command, feeds the reply to a reader byte by byte and accepts only a complete reply that begins
 * with "J". Attach supplies the port, model and block type these calls work on, and it keeps plain
 * pointers, so all three must outlive their use here. The filter and whole-block calls walk a list
 * of controls and stop at the first failure.
 */
#include "mm_comm.h"

#include <tqlog.h>

void CMediaMatrixComm::Attach(CSerialPort* port, mm::ModelImage* model, const mm::BlockType* type) {
  m_port = port;
  m_model = model;
  m_type = type;
}

bool CMediaMatrixComm::SendReceive(const std::string& command, std::string* reply) {
  if (!m_port) return false;
  // A reply that came after its command was given up is not this command's.
  m_port->Purge(false, true);
  const bool sent = m_port->Write(command.data(), static_cast<DWORD>(command.size())) != FALSE;
  _log(128, sent ? "CMyeq::SendReceive: sent:\n" : "CMyeq::SendReceive: could not send:\n");
  // Taken after the write, sent or not; the limit on skipped answers below counts from here.
  m_lastTransmission = GetTickCount();
  _hexLog(128, command.data(), static_cast<int>(command.size()));
  if (!sent) return false;
  mm::ReplyReader reader;
  mm::ReplyReader::State state = mm::ReplyReader::kMore;
  while (state == mm::ReplyReader::kMore) {
    uint8_t byte = 0;
    if (!m_port->Read(&byte, 1)) {
      _log(128, "CMyeq:SendReceive: timeout\n");
      break;
    }
    state = reader.Take(byte);
    if (state == mm::ReplyReader::kRefused) _log(128, "CMyeq:SendReceive: NAK\n");
    // The answer to an earlier command, still on its way when this one was
    // sent, names another control: this command's reply follows it. A line
    // that keeps bringing such answers holds the command no longer than the
    // port's read time-out from its transmission.
    if (state == mm::ReplyReader::kComplete && !mm::AnswersCommand(reader.Bytes(), command)) {
      _log(128, "CMyeq:SendReceive: reply to another command skipped\n");
      // A fresh reader drops the skipped answer's bytes, so the next reply is read from its own
      // start.
      reader = mm::ReplyReader();
      state = mm::ReplyReader::kMore;
      // Unsigned subtraction stays right when the tick count wraps: sent at 0xFFFFFFF0 and now
      // 0x10 gives 32 ms.
      if (GetTickCount() - m_lastTransmission >= m_port->ReadTimeout()) {
        _log(128, "CMyeq:SendReceive: timeout\n");
        break;
      }
    }
  }
  const bool complete = state == mm::ReplyReader::kComplete;
  _log(128, "CMyeq:SendReceive: complete %d got:\n", complete ? 1 : 0);
  _hexLog(128, reader.Bytes().data(), static_cast<int>(reader.Bytes().size()));
  // The empty test must come before the look at the first byte.
  if (!complete || reader.Bytes().empty() || reader.Bytes()[0] != 'J') return false;
  if (reply) *reply = reader.Bytes();
  return true;
}

bool CMediaMatrixComm::SetControl(const mm::Control& control) {
  // Success here lets the loops below pass over a control the block lacks instead of stopping at
  // it.
  if (!control.present) return true;
  if (!m_model) return false;
  std::string reply;
  return SendReceive(mm::SetCommand(control.type, m_model->unitId, control.id, control.In(*m_model)), &reply) &&
         mm::IsAccepted(reply);
}

bool CMediaMatrixComm::QueryValue(char type, char control, uint16_t* value) {
  if (!m_model) return false;
  std::string reply;
  return SendReceive(mm::QueryCommand(type, m_model->unitId, control), &reply) && mm::ReplyValue(reply, value);
}

bool CMediaMatrixComm::QueryControl(const mm::Control& control) {
  if (!control.present) return true;
  if (!m_model) return false;
  uint16_t value = 0;
  // The model is changed only after a good answer, so a failed query leaves its old value
  // standing.
  if (!QueryValue(control.type, control.id, &value)) return false;
  control.In(*m_model) = value;
  return true;
}

bool CMediaMatrixComm::SetFilter(int filter) {
  if (!m_type || filter < 0 || filter >= m_type->filterCount) return false;
  for (const mm::Control& c : mm::FilterControls(*m_type, filter))
    if (!SetControl(c)) return false;
  return true;
}

bool CMediaMatrixComm::QueryFilter(int filter) {
  if (!m_type || filter < 0 || filter >= m_type->filterCount) return false;
  for (const mm::Control& c : mm::FilterControls(*m_type, filter))
    if (!QueryControl(c)) return false;
  return true;
}

bool CMediaMatrixComm::ReadAll() {
  if (!m_type) return false;
  for (const mm::Control& c : mm::ReadAllOrder(*m_type))
    if (!QueryControl(c)) return false;
  return true;
}

bool CMediaMatrixComm::WriteAll() {
  if (!m_type) return false;
  // Controls sent before a failure are not taken back.
  for (const mm::Control& c : mm::ReadAllOrder(*m_type))
    if (!SetControl(c)) return false;
  return true;
}
