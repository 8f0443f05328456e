// External programs from the logo button: the popup lists the programs that
// exist, keeping each entry's command id, and a start hands the program its
// arguments exactly, without a shell, in the program's own folder.
#include "frame_fixture.h"

#include <ExternalPrograms.h>
#include <afx/CMenu.h>
#include <katesting/dialog_driver.h>
#include <katesting/wait.h>
#include <win32/kernel.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

class FramePrograms : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    MakeFrame();
    app.m_bStarted = 1;
    folder = test_registry::folder() + "/progs \"quoted\" $(touch injected) `touch ticked`";
    mkdir(folder.c_str(), 0755);
  }
  void TearDown() override {
    app.FreeJumpList();
    FrameFixture::TearDown();
  }
  // A program that writes its name and arguments, one a line, into "args.txt" of its current folder.
  std::string Recorder(const std::string& name) {
    const std::string path = folder + "/" + name;
    std::ofstream script(path);
    script << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n";
    script.close();
    chmod(path.c_str(), 0755);
    return path;
  }
  JumpEntry* Add(const char* name, const std::string& path) {
    JumpEntry entry;
    entry.name = name;
    entry.path = path.c_str();
    entry.exit = 0;
    InsertJumpEntry(&app.m_jumpList, entry);
    for (JumpEntry* e = app.m_jumpList; e; e = e->next)
      if (e->name == name) return e;
    return nullptr;
  }
  std::string folder;
};

TEST_F(FramePrograms, CommandLineQuotingGivesBackEveryArgument) {
  const Strings cases[] = {
      {"/a b/prog", "/jump", "/nosplash"},
      {"x", "take \"one\" $(touch y); rm -rf z", "`id`", ""},
      {"x", "ends in backslash\\", "a\\\\\"b", "\\\\server\\share"},
  };
  for (const Strings& arguments : cases) {
    const std::string line = QuotedCommandLine(arguments);
    EXPECT_EQ(W32SplitCommandLine(line.c_str()), arguments) << line;
  }
}

// The logo button pops up the programs that exist; with none of them installed it opens nothing (not an
// empty box at the pointer).
TEST_F(FramePrograms, LogoButtonOpensAMenuOnlyWithAProgramToOffer) {
  Add("Missing", folder + "/nothing here");
  for (bool installed : {false, true}) {
    if (installed) Add("Recorder", Recorder("rec.sh"));
    katesting::ModalHandlers loops;
    loops.otherwise([](HWND) {
      W32InjectKey(VK_ESCAPE, TRUE);
      W32InjectKey(VK_ESCAPE, FALSE);
    });
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(bar_id::kLogo, BN_CLICKED), 0);
    katesting::PumpPending();
    EXPECT_EQ(loops.seen().size(), installed ? 1u : 0u) << (installed ? "a program installed" : "none installed");
  }
}

TEST_F(FramePrograms, StartHandsTheExactArgumentsWithoutAShell) {
  const std::string program = Recorder("rec \"prog\" $(touch injected2).sh");
  JumpEntry* entry = Add("Recorder", program);
  ASSERT_NE(entry, nullptr);
  entry->wave = 1;
  entry->text = 1;
  const std::string wave = "/data/take \"one\" $(touch injected3); `touch ticked2`.wav";
  app.m_lastWaveFile = wave.c_str();
  app.m_lastTextFile = "/data/ignored.txt";
  Add("Missing", folder + "/nothing here");

  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  EXPECT_EQ(frame->FillExternalProgramsMenu(&menu), 1);  // "Missing" sorts first and is left out
  EXPECT_EQ(menu.GetMenuItemID(0), 36252u);               // but keeps its id
  menu.DestroyMenu();

  frame->SendMessage(WM_COMMAND, 36252, 0);
  const std::string record = folder + "/args.txt";
  katesting::WaitUntil([&] { return ReadLines(record).size() >= 4; });
  EXPECT_EQ(ReadLines(record), (Strings{program, "/jump", "/nosplash", wave}));
  EXPECT_TRUE(app.shown.empty());
  for (const char* made : {"injected", "injected2", "injected3", "ticked", "ticked2"}) {
    EXPECT_FALSE(Exists(folder + "/" + made)) << made;
    EXPECT_FALSE(Exists(test_registry::folder() + "/" + made)) << made;
  }

  // Without a wave file the text file goes; a program that is not a sibling gets no switches.
  std::remove(record.c_str());
  app.m_lastWaveFile.Empty();
  entry->tessra = 0;
  frame->SendMessage(WM_COMMAND, 36252, 0);
  katesting::WaitUntil([&] { return ReadLines(record).size() >= 2; });
  EXPECT_EQ(ReadLines(record), (Strings{program, "/data/ignored.txt"}));

  // A program that cannot be started is reported.
  frame->SendMessage(WM_COMMAND, 36251, 0);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0], "Error executing \"" + folder + "/nothing here\".");
}

}  // namespace
