// Whether a started program has reached its running state: the built
// program has, headless and on an X server of its own; one of a program
// folder without the display controls has not (the box "Unable to locate
// .../tqgauge.so" is named), nor has one that ended during its start.
#include "program_process.h"
#include "running_state.h"

#include <gtest/gtest.h>
#if KA_BENCH_X11
#include <katesting/xvfb.h>
#endif

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class RunningState : public ::testing::Test {
protected:
  void SetUp() override {
    char folder[] = "/tmp/ka-running-state-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
    ASSERT_EQ(mkdir((dir + "/run").c_str(), 0700), 0);
  }
  void TearDown() override {
    kabench::StopProgram(pid);
    fs::remove_all(dir);
  }
  static std::string BuiltProgram() { return std::string(std::getenv("KA_BIN_DIR")) + "/ka"; }
  // The program and its System folder (band tables, the list of libraries to register, which names the display
  // controls) in a folder of their own, without the controls' libraries.
  std::string ProgramWithoutControls() {
    const fs::path bin = std::getenv("KA_BIN_DIR");
    const fs::path folder = fs::path(dir) / "program";
    fs::create_directories(folder);
    fs::copy(bin / "System", folder / "System", fs::copy_options::recursive);
    fs::copy_file(bin / "ka", folder / "ka");
    fs::permissions(folder / "ka", fs::perms::owner_all);
    return (folder / "ka").string();
  }
  // Started and looked at: "" when it runs, else why not.
  std::string StartAndLook(const std::string& program, const std::string& xServer = "") {
    pid = kabench::StartProgram({program, dir, "1280x1024", xServer, 120});
    return kabench::WhyNotRunning(pid, kabench::ErrorsFile(dir), xServer,
                                  std::chrono::steady_clock::now() + std::chrono::seconds(60));
  }

  std::string dir;
  pid_t pid = -1;
};

TEST_F(RunningState, TheBuiltProgramRunsHeadless) { EXPECT_EQ(StartAndLook(BuiltProgram()), ""); }

TEST_F(RunningState, WithoutTheDisplayControlsTheBoxAnsweredByItselfIsTheReason) {
  const std::string program = ProgramWithoutControls();
  const std::string why = StartAndLook(program);
  EXPECT_EQ(why.rfind("a start-up box: message box \"ka\" answered 1 by itself", 0), 0u) << why;
  EXPECT_NE(why.find("Unable to locate \"" + (fs::path(program).parent_path() / "tqgauge.so").string() + "\""),
            std::string::npos)
      << why;
}

TEST_F(RunningState, AProgramThatEndedDuringItsStartIsNotRunning) {
  EXPECT_EQ(StartAndLook("/bin/false"), "the program ended during its start (exit code 1)");
}

#if KA_BENCH_X11
TEST_F(RunningState, OnAnXServerTheBuiltProgramRunsAndTheOneWithoutControlsWaitsOnItsBox) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  katesting::XvfbServer server;
  ASSERT_TRUE(server.start("1280x1024x24"));
  EXPECT_EQ(StartAndLook(BuiltProgram(), server.name()), "");
  kabench::StopProgram(pid);
  const std::string why = StartAndLook(ProgramWithoutControls(), server.name());
  EXPECT_EQ(why.rfind("a start-up box: message box \"ka\" shown: \"Unable to locate", 0), 0u) << why;
}
#endif

}  // namespace
