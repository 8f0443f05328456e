// A module for the LoadLibrary tests.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int TestModuleAnswer() { return 42; }

extern "C" __attribute__((visibility("default"))) void* TestModuleAllocates(std::size_t n) { return malloc(n); }
