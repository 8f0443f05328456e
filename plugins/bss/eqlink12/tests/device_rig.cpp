/*
 * Connects a device object to a simulated unit inside one process and runs their conversation on a
 * manual clock. What the device sends goes straight to the unit, but the unit's answers wait in a
 * queue until the host pumps or a run step delivers them. Over the serial line the bytes travel by
 * pseudo-terminal instead, and each run step pumps that line as well. Helpers build dumps and
 * decode the parameter messages the unit has received.
 */
#include "device_rig.h"

#include <CConfig.h>
#include <win32/registry.h>

DeviceRig::DeviceRig() : unit(dms::kBuild.deviceType, dms::kBuild.offset.start, dms::kBuild.offset.step) {
  using dms::kBuild;
  if (kBuild.layout != &dms::kDmsLayout)
    unit = kaunits::BssUnit(*kBuild.layout, kBuild.deviceType, kBuild.dumpFunction, kBuild.parameterFunction);
  unit.SetDialect(kBuild.idFamily, kBuild.dumpFunction, kBuild.dumpCarriesOffset, kBuild.parameterFunction);
  // Queued, not handed over here: the device is still inside its send call and must not be
  // re-entered with the answer.
  host.onSend = [this](const uint8_t* bytes, size_t count) {
    for (auto& answer : unit.Handle(bytes, count)) m_answers.push_back(std::move(answer));
  };
  host.onPump = [this] { Deliver(); };
  device = new CMyeq;
  // Balanced by the Release in the destructor.
  device->AddRef();
  device->Init(&host, 0x1234);
  if (kBuild.crossoverWarning) {
    // Tests that want the crossover warning on Open turn it back on.
    CConfig config;
    config.Init("Rig", "Software\\KaRig");
    config.SetCfgBool(kBuild.names.shortName, "noxoverwarn", 1);
    device->LoadSettings("Software\\KaRig", "Rig", 100);
  }
}

DeviceRig::~DeviceRig() {
  device->Close();
  device->Release();
}

void DeviceRig::UseSerial(int port) {
  serial = std::make_unique<kaunits::BssSerialUnit>(unit);
  HKEY key = nullptr;
  RegCreateKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                 nullptr);
  const std::string name = "COM" + std::to_string(port);
  // The size counts the terminating zero, as REG_SZ data requires.
  RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(serial->DevicePath().c_str()),
                static_cast<DWORD>(serial->DevicePath().size() + 1));
  RegCloseKey(key);
}

void DeviceRig::Deliver() {
  while (!m_answers.empty()) {
    // Taken off the queue before the device sees it, since handling an answer can send again and
    // append to the queue. The local vector keeps the bytes alive while the header points at them.
    std::vector<uint8_t> answer = std::move(m_answers.front());
    m_answers.pop_front();
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(answer.data());
    header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(answer.size());
    device->ProcessExclusive(&header);
  }
}

void DeviceRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    if (serial) kaunits::PumpLineInRealTime(*serial);
    Deliver();
    // The clock moves before the timer call, so the device sees the new time when it checks its
    // deadlines.
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
    if (serial) kaunits::PumpLineInRealTime(*serial);
    Deliver();
  }
}

bool DeviceRig::OpenAndRead(const char* config) {
  if (device->Open(config, 0, nullptr) != S_OK) return false;
  // IsProgramPending answers S_OK while the program is still awaited, so S_OK here means keep
  // running.
  for (int t = 0; t < 10000 && device->IsProgramPending() == S_OK; t += 50) Run(50);
  return device->IsProgramPending() != S_OK;
}

void DeviceRig::Hand(std::vector<uint8_t> message) {
  MIDIHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(message.data());
  header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(message.size());
  device->ProcessExclusive(&header);
}

std::vector<uint8_t> DeviceRig::PlainDump(uint8_t function, const uint8_t* image, int blocks) {
  std::vector<uint8_t> out = {0xF0, 0x00, 0x20, 0x18, 0x00, function, static_cast<uint8_t>(blocks), 0x00};
  unsigned sum = 0;
  for (int i = 0; i < 16 * blocks; ++i) {
    // Low nibble first: 0xA5 goes out as 05 0A and adds 15 to the checksum.
    out.push_back(image[i] & 0x0F);
    out.push_back(image[i] >> 4);
    sum += (image[i] & 0x0F) + (image[i] >> 4);
  }
  out.push_back(static_cast<uint8_t>(sum % 128));
  out.push_back(0xF7);
  return out;
}

std::vector<DeviceRig::Parameter> DeviceRig::Parameters() const {
  std::vector<Parameter> list;
  for (const auto& m : unit.Received()) {
    if (m.size() < 10 || m[0] != 0xF0 || m[5] != dms::kBuild.parameterFunction) continue;
    uint32_t value = 0;
    // Seven bits per byte, lowest first, stopping before the closing F7: 24 02 gives 0x24 + 2 x
    // 128 = 292.
    for (size_t i = 9; i + 1 < m.size(); ++i) value |= static_cast<uint32_t>(m[i]) << (7 * (i - 9));
    list.push_back({m[7] | (m[8] << 7), m[6], value});
  }
  return list;
}
