// A MediaMatrix device object talking over a pseudo-terminal to a simulated
// system (answering on a thread of its own while the plug-in waits for each
// reply), with the block types of the shipped type file, a recording host and
// the manual clock. The system holds "Stage" (type a, ID 3) and "Balcony"
// (type g, ID 4).
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/mm_unit.h>

#include <string>

#include "CMyeq.h"

class MmRig {
public:
  static constexpr int kPort = 3;
  static constexpr const char* kConfig = "COM 3,BAUD 38400,2,Stage,a,3,Balcony,g,4";
  MmRig();
  ~MmRig();

  // Ticks the device's timer in steps of stepMs for ms.
  void Run(int ms, int stepMs = 50);
  // Opens with kConfig on minor and reads the system. The system answers
  // from a thread of its own, which a loaded machine may keep off the
  // processor past a reply's time-out: a failed read is asked again (five
  // reads at most). Whether the system was read.
  bool OpenAndRead(DWORD minor);
  // The commands the system received since the last call.
  std::vector<std::string> TakeReceived();
  const mm::BlockType& Type(char typeChar) const { return *mm::FindBlockType(types, typeChar); }

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  FakeEqHost2 host2;
  std::vector<mm::BlockType> types;
  kaunits::MediaMatrixUnit unit;
  kaunits::MediaMatrixSerialUnit serial{unit};
  CMyeq* device;
};
