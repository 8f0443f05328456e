// Text forms of stored settings: the window rectangles ("left, top, right,
// bottom"), whose numbers must never overflow on their way to a window.
#include <string>

#include <SettingsTable.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  RECT r{};
  ParseRectString(text.c_str(), &r);
  for (LONG v : {r.left, r.top, r.right, r.bottom}) {
    if (v < -1000000 || v > 1000000) __builtin_trap();
  }
  return 0;
}
