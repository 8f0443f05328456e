// The command object: one command at a time over the serial port, its reply
// read at once byte by byte (each byte waiting at most the port's read
// time-out), and the sets and queries of a block's controls against the model.
#pragma once

#include <serial_port.h>

#include <string>

#include "mm_wire.h"

class CMediaMatrixComm {
public:
  // The port, the model the values go to and come from, and the block type they belong to.
  void Attach(CSerialPort* port, mm::ModelImage* model, const mm::BlockType* type);
  void SetType(const mm::BlockType* type) { m_type = type; }
  const mm::BlockType* Type() const { return m_type; }

  // Writes command and reads its reply: the reply's bytes when it was complete
  // and began with "J"; false after a refusal, a silent line or a broken reply.
  // Answers to earlier commands are passed over until the port's read
  // time-out has gone by since the command went out.
  bool SendReceive(const std::string& command, std::string* reply);
  // True when the block type lacks the control, or the block accepted the set (or answered the query).
  bool SetControl(const mm::Control& control);
  bool QueryControl(const mm::Control& control);
  // Queries one control into value, whatever the model holds (discovery asks this way).
  bool QueryValue(char type, char control, uint16_t* value);
  // A filter's frequency, width, level and bypass; false at the first failure.
  bool SetFilter(int filter);
  bool QueryFilter(int filter);
  // Every control of the block type in the read order; false at the first failure
  // (the values read so far stay in the model).
  bool ReadAll();
  bool WriteAll();
  DWORD LastTransmission() const { return m_lastTransmission; }

private:
  CSerialPort* m_port = nullptr;
  mm::ModelImage* m_model = nullptr;
  const mm::BlockType* m_type = nullptr;
  DWORD m_lastTransmission = 0;
};
