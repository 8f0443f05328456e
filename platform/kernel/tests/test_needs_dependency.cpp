// A test library that needs another one, found beside it (the LoadLibrary tests).
extern "C" int TestDependencyAnswer();

extern "C" __attribute__((visibility("default"))) int NeedsDepAnswer() { return TestDependencyAnswer() + 1; }
