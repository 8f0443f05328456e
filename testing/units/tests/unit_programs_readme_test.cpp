// Every unit program that the README's table lists, started as the table
// says (a serial unit with --com 3, a MIDI unit on its raw MIDI link): its
// first lines name the configuration text of the table's row, with the
// port filled in.
#include "unit_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Row {
  std::vector<std::string> command;  // the program and the options of the row
  std::string configuration;         // the first quoted text of the configuration column
  bool midi = false;
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line.substr(1));
  for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
  return cells;
}

std::string Between(const std::string& text, char mark) {
  const size_t first = text.find(mark);
  if (first == std::string::npos) return "";
  const size_t last = text.find(mark, first + 1);
  return last == std::string::npos ? "" : text.substr(first + 1, last - first - 1);
}

// The rows of the table under "### Every unit program".
std::vector<Row> ReadmeRows() {
  std::ifstream in(KA_README);
  std::vector<Row> rows;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("### ", 0) == 0) inSection = line == "### Every unit program";
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    const std::vector<std::string> cells = Cells(line);
    if (cells.size() < 4) continue;
    Row row;
    std::stringstream words(Between(cells[0], '`'));
    for (std::string word; words >> word;) row.command.push_back(word);
    row.configuration = Between(cells[2], '"');
    row.midi = cells[3].find("MIDI") != std::string::npos;
    rows.push_back(row);
  }
  return rows;
}

// The text with the port the unit was started with.
std::string Filled(std::string text) {
  if (const size_t at = text.find("COM n"); at != std::string::npos) text.replace(at, 5, "COM 3");
  return text;
}

// A serial unit's options as its row gives them, with --com 3 for a serial line.
std::vector<std::string> Arguments(const Row& row) {
  std::vector<std::string> args(row.command.begin() + 1, row.command.end());
  if (!row.midi) args.insert(args.end(), {"--com", "3"});
  return args;
}

TEST(UnitProgramsAsTheReadmeSays, EachPrintsTheConfigurationTextOfItsRow) {
  const std::vector<Row> rows = ReadmeRows();
  ASSERT_GE(rows.size(), 20u) << "the README's table of unit programs";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command[0]);
    ASSERT_FALSE(row.configuration.empty());
    katesting::UnitProcess unit(std::string(UNIT_DIR) + "/" + row.command[0], Arguments(row));
    ASSERT_TRUE(unit.Started()) << unit.Output();
    const std::string wanted = "configure the device as \"" + Filled(row.configuration) + "\"";
    std::string output;
    for (int waited = 0; waited < 5000; waited += 20) {
      output = unit.Output();
      if (output.find("configure the device as") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(output.find(wanted), std::string::npos) << "wanted: " << wanted << "\n" << output;
    EXPECT_EQ(unit.Stop(), 0);
  }
}

// Ctrl+C at the moment a unit prints its first lines: its output goes to a
// pipe already full, so the unit stands still in its first write until the
// pipe is read, and the signal comes while it stands there. Each ends by
// itself, with code 0.
TEST(UnitProgramsAsTheReadmeSays, EachEndsCleanlyWhenInterruptedAsItPrintsItsFirstLines) {
  const std::vector<Row> rows = ReadmeRows();
  ASSERT_GE(rows.size(), 20u) << "the README's table of unit programs";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command[0]);
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC | O_NONBLOCK), 0);
    const char fill[4096] = {};
    for (const size_t size : {sizeof fill, size_t{1}})
      while (write(output[1], fill, size) > 0) {
      }
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(fcntl(output[1], F_SETFL, 0), 0);  // the unit's writes wait for room
    katesting::UnitProcess unit(std::string(UNIT_DIR) + "/" + row.command[0], Arguments(row), output[1]);
    close(output[1]);
    ASSERT_TRUE(unit.Started());
    unit.Interrupt();
    // Read until the unit has ended (its end closes the pipe), for 20 s at most.
    std::string printed;
    char buffer[4096];
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < end;) {
      pollfd readable{output[0], POLLIN, 0};
      if (poll(&readable, 1, 100) <= 0) continue;
      const ssize_t n = read(output[0], buffer, sizeof buffer);
      if (n <= 0) break;
      printed.append(buffer, static_cast<size_t>(n));
    }
    close(output[0]);
    printed.erase(0, printed.find_first_not_of('\0'));  // the filling
    EXPECT_EQ(unit.Stop(), 0) << printed;
  }
}

}  // namespace
