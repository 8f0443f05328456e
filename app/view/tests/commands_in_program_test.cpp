// The commands of the analyzer's menus, keys and bars in the running program:
// each reaches a handler through the frame's routing (a command nothing
// handles does nothing when the user chooses it).
#include "running_program.h"

#include <afx/MessageMap.h>

#include <utility>
#include <vector>

namespace {

using Range = std::pair<UINT, UINT>;

void ExpectHandled(CMainFrame* frame, const std::vector<Range>& ranges) {
  for (const auto& [first, last] : ranges)
    for (UINT id = first; id <= last; ++id) {
      AFX_CMDHANDLERINFO info{};
      EXPECT_TRUE(static_cast<CCmdTarget*>(frame)->OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
    }
}

using CommandsInProgram = RunningProgram;

// Transport, averaging, inputs, run modes and panes, banding, zoom and the
// transfer display options.
TEST_F(CommandsInProgram, AnalyzerCommandsReachTheirHandlers) {
  ExpectHandled(frame, {{301, 306}, {1432, 1433}, {1502, 1504}, {1545, 1549}, {1551, 1553}, {1555, 1557},
                        {1566, 1567}, {1622, 1622}, {1624, 1625}, {1654, 1656}, {32771, 32771}, {32776, 32776},
                        {32781, 32791}, {32797, 32797}, {32799, 32799}, {32803, 32805}, {32807, 32807},
                        {32809, 32809}, {32811, 32812}, {32823, 32823}, {32826, 32826}, {32841, 32841},
                        {32847, 32847}, {32849, 32849}, {32866, 32866}, {32869, 32872}, {32881, 32881},
                        {32891, 32892}, {32899, 32902}, {33011, 33013}, {33017, 33017}, {33039, 33041},
                        {33059, 33064}, {33077, 33078}, {33097, 33100}, {33104, 33106}, {33130, 33138}});
}

// Reference registers, the active reference, the ASCII export and the trace difference.
TEST_F(CommandsInProgram, ReferenceCommandsReachTheirHandlers) {
  ExpectHandled(frame, {{32793, 32794}, {32814, 32816}, {32836, 32840}, {32843, 32846}, {32848, 32848},
                        {32868, 32868}, {32873, 32873}, {32879, 32879}, {32919, 32923}, {32944, 32956},
                        {32974, 32974}, {32976, 32981}});
}

// External devices, switchers, the device bar, MIDI and the system information.
TEST_F(CommandsInProgram, DeviceCommandsReachTheirHandlers) {
  ExpectHandled(frame, {{1496, 1496}, {1500, 1500}, {32850, 32850}, {32890, 32890}, {32906, 32906},
                        {32932, 32932}, {32957, 32957}, {32960, 32960}, {32993, 32994}, {33010, 33010},
                        {33016, 33016}, {33042, 33052}, {33082, 33082}, {33139, 33140}});
}

}  // namespace
