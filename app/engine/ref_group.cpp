/*
 * Saves two banks of reference traces to one group file and loads them again. A fixed head lists
 * which registers hold a trace and how they are shown, and the images follow back to back in bank
 * and register order, without an index. Loading therefore runs in file order: Open reads the head,
 * then ReadBank takes bank 0 before bank 1 from the same file position.
 */
#include "ref_group.h"

#include "engine_log.h"

#include <win32/crt.h>
#include <win32/window_text.h>

#include <cstring>

namespace {
constexpr int kHeadSize = 152;
}  // namespace

int WriteRefGroup(const char* path, const char* description, CRefRegister (&banks)[2][CRefRegister::kBankSize],
                  RefGroupTables& tables) {
  FILE* file = w32_fopen(path, "wb");
  if (!file) {
    KA_LOG(kLogTrace, "? app/saverefs: can't create file: %s\n", path);
    return 0;
  }
  uint8_t head[kHeadSize] = {};
  // An empty head reserves the space, since the real one is written after the images have
  // succeeded. If writing stops among them, the zeros remain and Open rejects the file for its
  // missing tag.
  bool ok = std::fwrite(head, 1, sizeof head, file) == sizeof head;
  for (int bank = 0; bank < 2 && ok; ++bank) {
    for (int i = 0; i < CRefRegister::kBankSize && ok; ++i) {
      tables.present[bank][i] = banks[bank][i].HoldsTrace() ? 1 : 0;
      // A head that claims an image not written would misplace every later one.
      if (tables.present[bank][i] && !banks[bank][i].WriteToGroup(file)) ok = false;
    }
  }
  if (ok) {
    std::memcpy(head, "4.5G", 4);
    // Low byte first, these two make version 0x500.
    head[4] = 0x00;
    head[5] = 0x05;
    head[6] = 5;
    head[8] = 4;
    W32CopyText(reinterpret_cast<char*>(head + 10), 80, description);
    std::memcpy(head + 90, tables.present[0], 20);
    std::memcpy(head + 110, tables.present[1], 20);
    std::memcpy(head + 130, tables.shownSlot[0], 5);
    std::memcpy(head + 135, tables.shownSlot[1], 5);
    std::memcpy(head + 140, tables.showing[0], 5);
    std::memcpy(head + 145, tables.showing[1], 5);
    head[150] = static_cast<uint8_t>(tables.active[0]);
    head[151] = static_cast<uint8_t>(tables.active[1]);
    ok = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(head, 1, sizeof head, file) == sizeof head;
  }
  // Closing writes out what is still buffered, so a failure here means the file is incomplete.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) KA_LOG(kLogError, "? app/saverefs: can't write file: %s\n", path);
  return ok ? 1 : 0;
}

RefGroupReader::~RefGroupReader() { Close(); }

void RefGroupReader::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

int RefGroupReader::Open(const char* path) {
  Close();
  tables = RefGroupTables{};
  m_file = w32_fopen_regular(path);
  if (!m_file) {
    KA_LOG(kLogTrace, "? app/loadrefs: can't open file: %s\n", path);
    return 0;
  }
  uint8_t head[kHeadSize] = {};
  // Tag and version lie in these first 90 bytes and are checked before the rest of the head is
  // read. Success leaves the position at the first image.
  const size_t got = std::fread(head, 1, 90, m_file);
  const unsigned version = head[4] | (head[5] << 8);
  if (got < 90 || (std::memcmp(head, "4.5G", 4) != 0 && std::memcmp(head, "REFG", 4) != 0) || version < 0x200 ||
      std::fread(head + 90, 1, kHeadSize - 90, m_file) != kHeadSize - 90) {
    KA_LOG(kLogTrace, "? app/loadrefs: bad file: %s\n", path);
    Close();
    return 0;
  }
  for (int bank = 0; bank < 2; ++bank) {
    for (int i = 0; i < CRefRegister::kBankSize; ++i) tables.present[bank][i] = head[90 + 20 * bank + i];
    for (int g = 0; g < 5; ++g) {
      // Slots and references index fixed tables: a damaged file must not move them out.
      const uint8_t slot = head[130 + 5 * bank + g];
      tables.shownSlot[bank][g] = slot < CRefRegister::kSlotsPerGroup ? slot : 0;
      tables.showing[bank][g] = head[140 + 5 * bank + g] ? 1 : 0;
    }
    // The byte is read as signed, so a stored 0xFF comes back as -1. Values outside -1 to 4 also
    // become -1: 7, for example.
    const int8_t active = static_cast<int8_t>(head[150 + bank]);
    tables.active[bank] = active >= -1 && active <= 4 ? active : -1;
  }
  return 1;
}

void RefGroupReader::ReadBank(int bank, CRefRegister* registers, CRefRegisterHost& host, int* noteShown,
                              const std::function<void(int index)>& loaded) {
  if (!m_file) return;
  for (int i = 0; i < CRefRegister::kBankSize; ++i) {
    // An absent register has no image in the file, so nothing may be read for it, or the later
    // registers would receive the wrong traces.
    if (tables.present[bank][i] != 1) continue;
    if (registers[i].ReadFromGroup(m_file, noteShown, host) && loaded) loaded(i);
  }
}
