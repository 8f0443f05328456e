// The external programs list "System\kajumps.txt": sections with their program
// path, switches and flags, read into the list the menu is built from.
#include <string>

#include <KaAppJumpList.h>

#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".txt");
  JumpEntry* list = ReadJumpList(path.c_str(), "/program/folder/");
  for (JumpEntry* e = list; e; e = e->next) {
    if (e->name.IsEmpty()) __builtin_trap();  // every entry is a named section
  }
  FreeJumpList(&list);
  return 0;
}
