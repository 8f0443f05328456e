// A library that another test library needs (the LoadLibrary tests).
extern "C" __attribute__((visibility("default"))) int TestDependencyAnswer() { return 42; }
