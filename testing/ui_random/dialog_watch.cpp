/*
 * Follows shown windows by id from one look to the next, with the caller supplying the time. File
 * dialogs enter closing at once, others once their patience runs out, unless they are lasting
 * ones. Closing steps go out through the caller's callback, and a window still there after a
 * second patience is returned by name.
 */
#include "dialog_watch.h"

#include <set>
#include <tuple>

namespace uirandom {

namespace {
// A step of closing every two seconds, so that the program can answer the one before.
constexpr std::chrono::seconds kStepPause{2};
}  // namespace

bool DialogWatch::IsFileOrPrintDialog(const std::string &caption) {
  static const std::set<std::string> captions = {
      "Open", "Save As", "Print", "Print Setup", "Select Background Bitmap File", "Save Impulse Response",
      "Open Impulse Response", "Select Signal File"};
  return captions.count(caption) > 0;
}

bool DialogWatch::IsLasting(const std::string &caption) { return caption == "Out 1"; }

std::string DialogWatch::ShownTwice(const std::vector<ShownWindow> &shown) {
  std::set<std::tuple<std::string, long, long>> seen;
  for (const ShownWindow &w : shown)
    if (!w.name.empty() && w.name != "ka" &&
        !seen.emplace(w.name, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top).second)
      return w.name;
  return "";
}

std::string DialogWatch::look(const std::vector<ShownWindow> &shown, Clock::time_point now) {
  std::set<unsigned long> present;
  for (const ShownWindow &w : shown) {
    present.insert(w.id);
    auto [it, added] = seen_.try_emplace(w.id);
    Seen &s = it->second;
    // A new caption under a known id counts as a new window, so its clock and steps start over.
    if (added || s.name != w.name) {
      s = Seen{};
      s.name = w.name;
      s.since = now;
      s.fileDialog = IsFileOrPrintDialog(w.name);
      if (s.fileDialog) {
        ++fileDialogs_;
        s.closing = true;
        s.closingSince = now;
      }
    }
    if (!s.closing && !IsLasting(w.name) && now - s.since >= patience_) {
      ++overstayed_;
      s.closing = true;
      s.closingSince = now;
    }
    if (!s.closing) continue;
    if (now - s.closingSince >= patience_) return w.name.empty() ? "(a window without a caption)" : w.name;
    // With a patience of 60 s and frequent looks, a plain window first seen at 0 s gets step 0 at
    // 60 s, step 1 at 62 s, and is returned at 120 s.
    if (s.steps == 0 || now - s.lastStep >= kStepPause) {
      step_(w, s.fileDialog ? s.steps % 2 : s.steps % 3);  // never Enter in a file dialog: it would save
      ++s.steps;
      s.lastStep = now;
    }
  }
  // Forgets ids no longer shown, so a reused id starts afresh.
  for (auto it = seen_.begin(); it != seen_.end();) it = present.count(it->first) ? std::next(it) : seen_.erase(it);
  return "";
}

}  // namespace uirandom
