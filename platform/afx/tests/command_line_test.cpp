// The start-up command line: flags and file names as the class library reads
// them, and a program's own flags on top.
#include <afx/CWinApp.h>
#include <win32/crt.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the table: the arguments without the program name, and what the parsed result must
// hold.
struct Expected {
  std::vector<const char*> args;
  int shellCommand;
  BOOL showSplash, embedded, automated;
  const char* fileName;
  const char* printer;
};

// Puts a program name in front, as in a real argument list, and parses with the plain class. The
// argument array lives until parsing is done, and the result is returned by value.
CCommandLineInfo parse(const std::vector<const char*>& args) {
  std::vector<const char*> argv = {"ka"};
  argv.insert(argv.end(), args.begin(), args.end());
  AfxSetCommandArguments(static_cast<int>(argv.size()), argv.data());
  CWinApp app("cmdline");
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  return info;
}

// A program's own flags, handled before the class library's.
class ProgramCommandLine : public CCommandLineInfo {
public:
  // Separate from the base class's m_bShowSplash, which this class's own flag leaves alone.
  BOOL m_bSplash = TRUE;
  CString m_strArgs;
  void ParseParam(LPCTSTR param, BOOL isFlag, BOOL isLast) override {
    if (isFlag && std::strcmp(param, "nosplash") == 0) {
      // Handled here and not passed on, so the base class never sees this flag.
      m_bSplash = FALSE;
    } else if (isFlag) {
      CCommandLineInfo::ParseParam(param, isFlag, isLast);
    } else {
      // An unquoted file name with spaces arrives in pieces, which are joined again with single
      // spaces: "My" and "File.vel" become "My File.vel".
      if (!m_strArgs.IsEmpty()) m_strArgs += ' ';
      m_strArgs += param;
      // The base class gets the joined name once, and only if a name is the last argument.
      if (isLast) CCommandLineInfo::ParseParam(m_strArgs, FALSE, TRUE);
    }
  }
};

}  // namespace

TEST(CommandLine, FlagsAndFileNames) {
  // Flags work with '/' or '-'. Embedding and automation also turn the splash screen off, "/pt"
  // takes the printer from the argument after the file, and an unknown flag does not keep the next
  // name from being opened.
  const Expected cases[] = {
      {{}, CCommandLineInfo::FileNew, TRUE, FALSE, FALSE, "", ""},
      {{"C:\\data\\a.vel"}, CCommandLineInfo::FileOpen, TRUE, FALSE, FALSE, "C:\\data\\a.vel", ""},
      {{"/Embedding"}, CCommandLineInfo::FileNew, FALSE, TRUE, FALSE, "", ""},
      {{"-automation"}, CCommandLineInfo::FileNew, FALSE, FALSE, TRUE, "", ""},
      {{"/p", "x.txt"}, CCommandLineInfo::FilePrint, TRUE, FALSE, FALSE, "x.txt", ""},
      {{"/pt", "x.txt", "Printer 1", "drv", "LPT1"}, CCommandLineInfo::FilePrintTo, TRUE, FALSE, FALSE, "x.txt", "Printer 1"},
      {{"/Unregserver"}, CCommandLineInfo::AppUnregister, TRUE, FALSE, FALSE, "", ""},
      {{"/dde"}, CCommandLineInfo::FileDDE, TRUE, FALSE, FALSE, "", ""},
      {{"/unknown", "b.wav"}, CCommandLineInfo::FileOpen, TRUE, FALSE, FALSE, "b.wav", ""},
  };
  for (const Expected& e : cases) {
    CCommandLineInfo info = parse(e.args);
    // Names the row by its first argument when a check fails.
    SCOPED_TRACE(e.args.empty() ? "(none)" : e.args[0]);
    EXPECT_EQ(info.m_nShellCommand, e.shellCommand);
    EXPECT_EQ(info.m_bShowSplash, e.showSplash);
    EXPECT_EQ(info.m_bRunEmbedded, e.embedded);
    EXPECT_EQ(info.m_bRunAutomated, e.automated);
    EXPECT_EQ(info.m_strFileName, e.fileName);
    EXPECT_EQ(info.m_strPrinterName, e.printer);
  }
}

TEST(CommandLine, ADerivedParserSeesEveryArgumentInOrder) {
  const char* argv[] = {"ka", "/nosplash", "My", "File.vel", "-Automation"};
  AfxSetCommandArguments(5, argv);
  CWinApp app("cmdline");
  ProgramCommandLine info;
  app.ParseCommandLine(info);
  EXPECT_FALSE(info.m_bSplash);
  EXPECT_TRUE(info.m_bRunAutomated);
  // Cleared by "-Automation", which reached the base class, and not by "/nosplash".
  EXPECT_FALSE(info.m_bShowSplash);
  EXPECT_EQ(info.m_strArgs, "My File.vel");
  EXPECT_EQ(info.m_strFileName, "");  // the last argument was a flag
}
