// A splash library whose splash window cannot be created; tests load it with dlopen.
extern "C" __attribute__((visibility("default"))) int BrokenSplashAnchor() { return 1; }
