/*
 * Holds one atomic flag, initially false, that threads can share without a lock.
 */
#include "ProgramClosing.h"

#include <atomic>

namespace {
std::atomic<bool> g_closing{false};
}  // namespace

bool ProgramClosing() { return g_closing.load(); }
void SetProgramClosing(bool closing) { g_closing = closing; }
