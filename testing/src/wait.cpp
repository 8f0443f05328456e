/*
 * Polls a condition in real time until it holds or a limit passes, and offers a default limit that
 * KA_TEST_TIME_SCALE can stretch.
 */
#include <katesting/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace katesting {

namespace {

constexpr int kMustHappenMs = 60000;

double TimeScale() {
  const char *text = std::getenv("KA_TEST_TIME_SCALE");
  if (!text || !*text) return 1;
  char *end = nullptr;
  const double scale = std::strtod(text, &end);
  // Trailing text or a scale out of range counts as 1; the cap of 1000 keeps the scaled limit
  // within int.
  return *end == '\0' && std::isfinite(scale) && scale > 0 && scale <= 1000 ? scale : 1;
}

}  // namespace

int WaitLimitMs() { return static_cast<int>(std::ceil(kMustHappenMs * TimeScale())); }

bool WaitUntil(const std::function<bool()> &done, const std::function<void()> &meanwhile, int limitMs, int stepMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (meanwhile) meanwhile();
    // Asked before the deadline is checked, so even a limit of 0 gets one look.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
}

}  // namespace katesting
