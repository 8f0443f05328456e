// A shared library with resources of its own; tests load it with dlopen.
extern "C" __attribute__((visibility("default"))) int ResourcesTestLibraryAnchor() { return 42; }
