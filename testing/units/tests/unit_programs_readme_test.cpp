// Every unit program that the README's table lists, started as the table
// says (a serial unit with --com 3, a MIDI unit on its raw MIDI link): its
// first lines name the configuration text of the table's row, with the
// port filled in.
#include "unit_process.h"

#include <gtest/gtest.h>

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

TEST(UnitProgramsAsTheReadmeSays, EachPrintsTheConfigurationTextOfItsRow) {
  const std::vector<Row> rows = ReadmeRows();
  ASSERT_GE(rows.size(), 20u) << "the README's table of unit programs";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command[0]);
    ASSERT_FALSE(row.configuration.empty());
    std::vector<std::string> args(row.command.begin() + 1, row.command.end());
    if (!row.midi) args.insert(args.end(), {"--com", "3"});
    katesting::UnitProcess unit(std::string(UNIT_DIR) + "/" + row.command[0], args);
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

}  // namespace
