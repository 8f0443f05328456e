// The RPE 228's serial line: one synchronous exchange at a time inside the
// calling operation. The addressed unit is woken, one request is sent and
// its reply of known length read, each wait at most 250 ms. The device
// object hears of the outcome (image, revisions, detected or not).
#pragma once

#include <serial_port.h>

#include <cstdint>

#include "rpe_image.h"

// What an exchange tells its device object.
class RpeCommDevice {
public:
  virtual uint8_t Address() const = 0;
  virtual uint8_t ChannelNumber() const = 0;  // 1 or 2
  virtual bool LocalOnly() const = 0;
  virtual const rpe::Image& ImageToWrite() const = 0;
  virtual void SetPollTimer(int ms) = 0;
  virtual void ExchangeFailed() = 0;
  // A successful exchange: a read brings the image, a query the revisions.
  virtual void ExchangeDone(uint8_t type, const rpe::Image* image, int hardware, int firmware) = 0;

protected:
  ~RpeCommDevice() = default;
};

class CRpeComm : public CSerialPort {
public:
  static constexpr const char* kSettings = "19200,e,8,1";
  static constexpr int kWaitMs = 250;

  explicit CRpeComm(RpeCommDevice* device) : m_device(device) {}

  // Opens COM<port>; a port closed later (a read or write failed) is opened again by the next exchange.
  BOOL OpenPort(int port);
  // Closes the port until the next OpenPort.
  void ClosePort();
  // One exchange of type with program n: 1 done, 0 failed or refused.
  int sendMessage(uint8_t type, uint8_t n);

private:
  bool WaitForInput(DWORD ms);
  void DropInput();
  bool ReadStart();
  bool ReadReply(uint8_t type, std::vector<uint8_t>* reply);

  RpeCommDevice* m_device;
  int m_port = 0;  // 0 while closed by ClosePort
};
