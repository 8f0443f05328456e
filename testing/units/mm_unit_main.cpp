// mm_unit: a simulated MediaMatrix system on a pseudo-terminal, so that the
// plug-in can be tried in the program without hardware.
//
//   mm_unit [--build NAME] [--link PATH] [--com N] [--blocks N]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set). The system holds a block of every type of the
// block-type file beside the plug-in (Devices/mmtypes.txt in the program
// folder, or $KA_MMTYPES) under each of the first N unit IDs (0, 1, ...; 2
// unless told). At its start it prints the configuration text that lists
// every block it holds; it runs until interrupted and shows each command it
// receives.
#include <kaunits/mm_unit.h>
#include <kaunits/unit_program.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string TypeFilePath(const char* argv0) {
  if (const char* path = std::getenv("KA_MMTYPES")) return path;
  char self[PATH_MAX] = "";
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0);
  folder = folder.substr(0, folder.rfind('/') + 1);
  return folder + "Devices/" + mm::kTypeFileName;
}

// A block's name in the configuration: its type's short name and its unit ID,
// within the plug-in's 19 characters and without the list's commas.
std::string BlockName(const mm::BlockType& type, char unit) {
  std::string name = type.shortName.empty() ? std::string(1, type.typeChar) : type.shortName;
  for (char& c : name)
    if (c == ',') c = ' ';
  name = name.substr(0, 17);
  return name + "-" + unit;
}

}  // namespace

int main(int argc, char** argv) {
  kaunits::UnitProgram program("mm_unit", "mm_unit [--build NAME] [--link PATH] [--com N] [--blocks N]",
                               {{"eqlink32", "MediaMatrix", "COM n,BAUD 38400,{blocks}", {}}});
  int blocks = 2;
  if (!program.Parse(argc, argv, {{"--blocks", &blocks, 1, 35, "the number of unit IDs"}})) return 2;
  const std::string path = TypeFilePath(argv[0]);
  bool found = false;
  std::vector<std::string> problems;
  const std::vector<mm::BlockType> types = mm::LoadBlockTypes(path, &found, &problems);
  if (!found) {
    std::fprintf(stderr, "mm_unit: the block-type file %s cannot be read\n", path.c_str());
    return 1;
  }
  for (const std::string& problem : problems) std::fprintf(stderr, "mm_unit: %s: %s\n", path.c_str(), problem.c_str());
  kaunits::MediaMatrixUnit unit;
  int listed = 0;
  std::string list;
  for (const mm::BlockType& type : types) {
    if (type.typeChar == '?') continue;
    for (int i = 0; i < blocks; ++i) {
      const char id = mm::GetIdChar(i);
      unit.AddBlock(type, id);
      list += "," + BlockName(type, id) + "," + type.typeChar + "," + id;
      ++listed;
    }
    std::printf("mm_unit: %d block%s of type %c (%s)\n", blocks, blocks == 1 ? "" : "s", type.typeChar,
                type.name.c_str());
  }
  program.Settle("blocks", std::to_string(listed) + list);
  kaunits::MediaMatrixSerialUnit serial(unit);
  return program.Serve(serial, "MediaMatrix system", {[&] { return unit.Received().size(); }, [&](size_t i) {
                                                               kaunits::UnitProgram::ShowMessage(unit.Received()[i]);
                                                               kaunits::UnitProgram::ShowChanges(unit.Changes(i));
                                                             }});
}
