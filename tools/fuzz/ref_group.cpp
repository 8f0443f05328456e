// Reference group files: the head and tables, then every present image into
// both banks, and the banks written back.
#include "fuzz_input_file.h"
#include "silent_ref_host.h"
#include "ref_group.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".rgp");
  static CRefRegister banks[2][CRefRegister::kBankSize];
  for (auto& bank : banks)
    for (CRefRegister& reg : bank) reg.Free();
  RefGroupReader reader;
  if (!reader.Open(path.c_str())) return 0;
  SilentRefHost host;
  int noteShown = 0;
  for (int bank = 0; bank < 2; ++bank) {
    host.transfer = bank == 1;
    reader.ReadBank(bank, banks[bank], host, &noteShown, nullptr);
  }
  reader.Close();
  std::string out = path + ".out";
  WriteRefGroup(out.c_str(), "fuzz", banks, reader.tables);
  std::remove(out.c_str());
  return 0;
}
