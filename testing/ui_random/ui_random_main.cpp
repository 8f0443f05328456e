// ka_ui_random: a seeded random user of the program on a private X server. It clicks (left, right, double),
// drags and types at the program's windows (the menu bar, the button bars, the graph, the reference swatches,
// the dialogs in front) with the keys of its key table, Tab, Enter, Escape, the arrows, Alt with letters and
// short texts; closes file and print dialogs at once; checks every 30 s that the program lives and answers; and
// ends it at last as a desktop does (SIGTERM), which it must survive cleanly. A death, a sanitizer's report, a
// program that stops answering or a window that will not close is a fault: the seed, the variant and the last
// inputs are printed so that the run can be made again.
// The "-impulse-preview" variants start in impulse mode with the print preview shown (I, then File > Print
// Preview, Enter to the Custom Print Information dialog), go back to it now and then, and show it again just
// before the closing signal.
#include "dialog_watch.h"
#include "input_choice.h"
#include "inputs.h"
#include "options.h"
#include "program_run.h"
#include "scene_reader.h"

#include <katesting/window_manager.h>
#include <katesting/xvfb.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace uirandom {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kCheckEvery = std::chrono::seconds(30);
constexpr auto kWindowPatience = std::chrono::seconds(60);
constexpr size_t kHistory = 100;  // about half a minute: back to the last check

uint64_t PictureHash(const katesting::ScreenPicture &p) {
  uint64_t h = 1469598103934665603ULL;
  for (uint32_t px : p.pixels) h = (h ^ px) * 1099511628211ULL;
  return h;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class Driver {
 public:
  Driver(const Options &options, Display *display, const std::string &displayName, ProgramRun &program)
      : options_(options),
        display_(display),
        displayName_(displayName),
        program_(program),
        choice_(options.seed),
        scene_(display),
        watch_(kWindowPatience, [this](const ShownWindow &w, int step) { closeStep(w, step); }) {}

  // The whole run; the process's exit status.
  int run() {
    if (!startProgram()) return fail("the program did not show its main window within 180 s");
    queued_ = replayInputs();
    queueImpulsePreview();
    began_ = Clock::now();
    const auto end = began_ + std::chrono::seconds(options_.seconds);
    nextCheck_ = began_ + kCheckEvery;
    lastScreen_ = PictureHash(katesting::TakeScreenPicture(display_));
    while (Clock::now() < end) {
      if (const std::optional<int> failed = keepItRunning()) return *failed;
      scene_.read();
      bringBackMain();
      const std::string stuck = watch_.look(scene_.others(), Clock::now());
      if (!stuck.empty())
        return fail("the window \"" + stuck + "\" stayed for " + std::to_string(kWindowPatience.count()) +
                    " s while the driver pressed Escape, asked it to close and pressed Enter");
      if (const std::string twice = DialogWatch::ShownTwice(scene_.others()); !twice.empty())
        return fail("two windows \"" + twice + "\" shown together");
      if (Clock::now() >= nextCheck_) {
        if (const std::optional<int> failed = check()) return *failed;
        continue;
      }
      if (queued_.empty() && options_.impulsePreview && choice_.backToImpulsePreview()) queueImpulsePreview();
      Input input;
      if (!queued_.empty()) {
        input = queued_.front();
        queued_.pop_front();
      } else {
        input = choice_.next(scene_.scene());
      }
      if (input.kind == Input::kKey && ClosesWindow(input.key)) continue;
      if (input.kind == Input::kRightClick && scene_.onDesktop(input.x, input.y)) continue;
      send(input);
      Sleep(choice_.pauseMs());
    }
    return finish();
  }

 private:
  bool startProgram() {
    scene_.forget();
    if (!program_.start(displayName_)) return false;
    std::printf("the program started: process %d\n", static_cast<int>(program_.pid()));
    std::fflush(stdout);
    const auto end = Clock::now() + std::chrono::seconds(180);
    while (Clock::now() < end) {
      std::string how;
      if (!program_.running(&how)) return false;
      scene_.read();
      if (scene_.mainShown()) return true;
      Sleep(200);
    }
    return false;
  }

  // In the "-impulse-preview" variants: the keys into impulse mode and its print preview, sent next.
  void queueImpulsePreview() {
    if (!options_.impulsePreview) return;
    for (const char *key : {"i", "Alt+f", "v", "Return"}) {
      Input input;
      input.kind = Input::kKey;
      input.key = key;
      queued_.push_back(input);
    }
  }

  std::deque<Input> replayInputs() {
    std::deque<Input> inputs;
    if (options_.replay.empty()) return inputs;
    std::ifstream in(options_.replay);
    for (std::string line; std::getline(in, line);)
      if (const std::optional<Input> input = ParseInput(line)) inputs.push_back(*input);
    std::printf("replaying %zu inputs from %s first\n", inputs.size(), options_.replay.c_str());
    return inputs;
  }

  void remember(const std::string &what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.1f s] ",
                  std::chrono::duration<double>(Clock::now() - began_).count());
    history_.push_back(stamp + what);
    if (history_.size() > kHistory) history_.pop_front();
  }

  void send(const Input &input) {
    ++inputs_;
    remember(Describe(input));
    Send(display_, input);
  }

  // A step of closing a window: the pointer into it and Escape, the window manager's close, or Enter.
  void closeStep(const ShownWindow &w, int step) {
    if (step == 1) {
      remember("close \"" + w.name + "\"");
      scene_.askToClose(w.id);
      return;
    }
    katesting::XTestMove(display_, (w.rect.left + w.rect.right) / 2, w.rect.top + std::min<int>(10, (w.rect.bottom - w.rect.top) / 2));
    Input key;
    key.kind = Input::kKey;
    key.key = step == 0 ? "Escape" : "Return";
    send(key);
  }

  // The main window minimised (or, without a window manager, left as its small caption) for 10 s: brought back
  // as a task bar does, so that the inputs reach the program again.
  void bringBackMain() {
    const bool away = !scene_.mainShown() || scene_.mainRect().bottom - scene_.mainRect().top < 200;
    if (!away) {
      awaySince_.reset();
      return;
    }
    if (!awaySince_) awaySince_ = Clock::now();
    if (Clock::now() - *awaySince_ < std::chrono::seconds(10) || !scene_.mainId()) return;
    remember("activate the main window");
    scene_.activate(scene_.mainId());
    awaySince_ = Clock::now();
  }

  // The program still runs, with no sanitizer's report; an orderly end (File > Exit among the random inputs) is
  // no fault: it is started again. A value is the exit status of a failed run.
  std::optional<int> keepItRunning() {
    std::string how;
    bool orderly = false;
    if (program_.running(&how, &orderly)) {
      if (Clock::now() >= nextReportLook_) {
        nextReportLook_ = Clock::now() + std::chrono::seconds(2);
        if (!program_.sanitizerReport().empty()) return fail("a sanitizer's report while the program runs");
      }
      return std::nullopt;
    }
    if (!orderly || !program_.sanitizerReport().empty()) return fail("the program ended: " + how);
    ++restarts_;
    remember("(the program ended by itself, " + how + ": started again)");
    std::printf("[%7.1f s] the program ended by itself (%s); started again\n", seconds(), how.c_str());
    if (!startProgram()) return fail("the program did not come back after it ended by itself");
    queueImpulsePreview();
    return std::nullopt;
  }

  // Every 30 s: the screen has changed since the last check, or a key changes it now.
  std::optional<int> check() {
    nextCheck_ = Clock::now() + kCheckEvery;
    katesting::ScreenPicture picture = katesting::TakeScreenPicture(display_);
    uint64_t now = PictureHash(picture);
    std::string answer = "the screen changed";
    if (now == lastScreen_) {
      const bool away = !scene_.mainShown();
      answer = probe(&now);
      if (answer.empty())
        return fail(away ? "the main window stayed away: its screen stayed the same for 30 s, and for 10 s after a "
                           "task bar's request to bring the main window back"
                         : "the program did not answer: its screen stayed the same for 30 s and for 10 s after a key");
    }
    lastScreen_ = now;
    ++checks_;
    std::printf("[%7.1f s] alive (%s), %ld MB, %d inputs, %zu other windows\n", seconds(), answer.c_str(),
                program_.residentKb() / 1024, inputs_, scene_.others().size());
    std::fflush(stdout);
    savePicture(picture, "latest.png");
    return std::nullopt;
  }

  // What changes the screen of a program that answers: the main window asked back when it is away, Escape to the
  // window in front, or Alt+F for the main window's File menu (closed again with Escape). What answered; empty when
  // nothing did within 10 s.
  std::string probe(uint64_t *screen) {
    Input key;
    key.kind = Input::kKey;
    std::string what;
    if (!scene_.mainShown() && scene_.mainId()) {
      remember("activate the main window");
      scene_.activate(scene_.mainId());
      key.key = "";
      what = "the main window came back when asked";
    } else if (!scene_.others().empty()) {
      const ShownWindow &w = scene_.others().back();
      katesting::XTestMove(display_, (w.rect.left + w.rect.right) / 2, w.rect.top + 10);
      key.key = "Escape";
      what = "Escape to \"" + w.name + "\" answered";
    } else {
      const RECT graph = PartsOf(scene_.mainRect()).graph;
      katesting::XTestMove(display_, (graph.left + graph.right) / 2, (graph.top + graph.bottom) / 2);
      key.key = "Alt+f";
      what = "Alt+F answered";
    }
    if (!key.key.empty()) send(key);
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      Sleep(200);
      const uint64_t now = PictureHash(katesting::TakeScreenPicture(display_));
      if (now != *screen) {
        *screen = now;
        if (key.key == "Alt+f") {
          key.key = "Escape";
          send(key);
        }
        return what;
      }
    }
    return "";
  }

  // At the end the program is closed as a desktop closes it at logout, whatever it shows: it must end cleanly.
  int finish() {
    if (options_.impulsePreview) {
      // The preview shown again, and the signal a few seconds later, as a user leaves it at logout: the main
      // window made active first (as a task bar does), so that its keys do not go to a window in front.
      scene_.read();
      if (scene_.mainId()) {
        remember("activate the main window");
        scene_.activate(scene_.mainId());
        Sleep(500);
      }
      queued_.clear();
      queueImpulsePreview();
      for (; !queued_.empty(); queued_.pop_front()) {
        send(queued_.front());
        Sleep(choice_.pauseMs());
      }
      Sleep(3000);
    }
    scene_.read();
    std::string open;
    for (const ShownWindow &w : scene_.others()) open += " \"" + w.name + "\"";
    const std::string before = savePicture(katesting::TakeScreenPicture(display_), "before-close.png");
    bool orderly = false;
    const std::string how = program_.stop(60000, &orderly);
    if (!orderly || !program_.sanitizerReport().empty())
      return fail("closed by SIGTERM at the end (windows open:" + (open.empty() ? std::string(" none") : open) +
                  "), the program ended: " + how + (before.empty() ? "" : "; the screen before: " + before));
    std::printf("passed: seed %llu, variant %s, %d s, %d inputs, %d checks, %d file or print dialogs closed, %d "
                "windows closed after a minute, %d orderly ends started again; SIGTERM at the end: %s\n",
                static_cast<unsigned long long>(options_.seed), options_.variant().c_str(), options_.seconds,
                inputs_, checks_, watch_.fileDialogsClosed(), watch_.windowsClosed(), restarts_, how.c_str());
    return 0;
  }

  int fail(const std::string &why) {
    const katesting::ScreenPicture picture = katesting::TakeScreenPicture(display_);
    const std::string saved = savePicture(picture, "failure.png");
    std::printf("\nFAILED: %s\n", why.c_str());
    std::printf("seed %llu, variant %s, display %s, after %.1f s of input and %d inputs\n",
                static_cast<unsigned long long>(options_.seed), options_.variant().c_str(), displayName_.c_str(),
                seconds(), inputs_);
    std::printf("again: ka_ui_random --seed %llu --variant %s --seconds %d\n",
                static_cast<unsigned long long>(options_.seed), options_.variant().c_str(), options_.seconds);
    std::printf("(or the inputs below, saved in a file, with --replay FILE)\n");
    std::printf("the last %zu inputs:\n", history_.size());
    for (const std::string &line : history_) std::printf("  %s\n", line.c_str());
    if (!saved.empty()) std::printf("the screen at the failure: %s\n", saved.c_str());
    scene_.read();
    std::printf("the windows (bottom to top):\n%s", scene_.describe().c_str());
    const std::string stacks = program_.stacks(150);
    if (!stacks.empty()) std::printf("where the program's threads stand:\n%s", stacks.c_str());
    const std::string report = program_.sanitizerReport();
    std::printf("the program's standard error (%s):\n%s\n", report.empty() ? "its last lines" : "the sanitizer's report",
                report.empty() ? program_.errorTail(40).c_str() : report.c_str());
    std::fflush(stdout);
    bool orderly = false;
    program_.stop(5000, &orderly);
    return 1;
  }

  std::string savePicture(const katesting::ScreenPicture &picture, const std::string &name) {
    if (options_.pictures.empty()) return "";
    std::error_code error;
    std::filesystem::create_directories(options_.pictures, error);
    const std::string path = options_.pictures + "/" + name;
    return picture.save(path) ? path : "";
  }

  double seconds() const { return std::chrono::duration<double>(Clock::now() - began_).count(); }

  const Options &options_;
  Display *display_;
  std::string displayName_;
  ProgramRun &program_;
  InputChoice choice_;
  SceneReader scene_;
  DialogWatch watch_;
  std::deque<std::string> history_;
  std::deque<Input> queued_;  // inputs to send before random ones: a replay's, the keys into a start state
  Clock::time_point began_ = Clock::now(), nextCheck_, nextReportLook_;
  std::optional<Clock::time_point> awaySince_;
  uint64_t lastScreen_ = 0;
  int inputs_ = 0, checks_ = 0, restarts_ = 0;
};

}  // namespace
}  // namespace uirandom

int main(int argc, char **argv) {
  uirandom::Options options;
  std::string error;
  if (!uirandom::ParseOptions(argc, argv, &options, &error)) {
    if (!error.empty()) std::fprintf(stderr, "ka_ui_random: %s\n", error.c_str());
    std::fputs(uirandom::kUsage, error.empty() ? stdout : stderr);
    return error.empty() ? 0 : 2;
  }
  if (!options.seedGiven)
    options.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ULL;
  if (!katesting::XvfbServer::Path()) {
    std::puts("ka_ui_random: Xvfb is not installed; nothing run");
    return 77;
  }
  if (options.windowManager && !katesting::WindowManager::Path()) {
    std::puts("ka_ui_random: openbox is not installed; nothing run");
    return 77;
  }
  katesting::XvfbServer server;
  if (!server.start("1280x1024x24")) {
    std::fputs("ka_ui_random: no X server could start\n", stderr);
    return 2;
  }
  katesting::WindowManager manager;
  if (options.windowManager && !manager.start(server.name())) {
    std::fputs("ka_ui_random: openbox did not start\n", stderr);
    return 2;
  }
  Display *display = XOpenDisplay(server.name().c_str());
  if (!display) return 2;
  if (options.windowManager && !uirandom::SceneReader(display).keepOneDesktop()) {
    std::fputs("ka_ui_random: openbox kept more than one desktop\n", stderr);
    return 2;
  }
  uirandom::ProgramRun program(options.binDir);
  if (!program.made()) return 2;
  // The device is written into the run's registry by this process too: it names that registry before it opens one.
  setenv("KA_REGISTRY", (program.dir() + "/registry.db").c_str(), 1);
  std::printf("ka_ui_random: seed %llu, variant %s, display %s, %d s, folder %s\n",
              static_cast<unsigned long long>(options.seed), options.variant().c_str(), server.name().c_str(),
              options.seconds, program.dir().c_str());
  std::fflush(stdout);
  if (options.device && !program.addDevice(&error)) {
    std::fprintf(stderr, "ka_ui_random: %s\n", error.c_str());
    return 2;
  }
  const int status = uirandom::Driver(options, display, server.name(), program).run();
  XCloseDisplay(display);
  return status;
}
