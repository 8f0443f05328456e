// The reference group file ".rgp": both banks of registers at once, with the
// shown slot and showing flag of every group and the two active references,
// then one reference image per present register (spectrum bank first, each
// bank in index order).
#pragma once

#include "ref_register.h"

#include <cstdint>
#include <cstdio>
#include <functional>

struct RefGroupTables {
  uint8_t present[2][CRefRegister::kBankSize] = {};
  uint8_t shownSlot[2][5] = {};
  uint8_t showing[2][5] = {};
  int8_t active[2] = {-1, -1};  // spectrum, transfer: 0 to 4, -1 none
};

// Writes both banks (presence from the registers); 1 on success, 0 after
// logging a file that cannot be created or an image that cannot be written.
int WriteRefGroup(const char* path, const char* description, CRefRegister (&banks)[2][CRefRegister::kBankSize],
                  RefGroupTables& tables);

class RefGroupReader {
public:
  RefGroupReader() = default;
  ~RefGroupReader();
  RefGroupReader(const RefGroupReader&) = delete;
  RefGroupReader& operator=(const RefGroupReader&) = delete;

  // Opens the file and reads its head and tables (out-of-range entries
  // brought into range); 0 after logging a missing or foreign file.
  int Open(const char* path);
  // Reads the present images of bank 0 (spectrum) or 1 (transfer) into the
  // registers in index order, calling loaded(index) after each good read. A
  // failed image leaves its register empty and the reading goes on from
  // where it stopped.
  void ReadBank(int bank, CRefRegister* registers, CRefRegisterHost& host, int* noteShown,
                const std::function<void(int index)>& loaded);
  void Close();

  RefGroupTables tables;

private:
  FILE* m_file = nullptr;
};
