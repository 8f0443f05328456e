/*
 * Compares the functions declared in the chart header with those the built library exports, in
 * both directions. The names come from the header's text; each is looked up with dlsym, and the
 * symbol table printed by nm is then searched for others. The library is expected in KA_BIN_DIR,
 * or in the current directory if that is unset.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <regex>
#include <string>
#include <vector>

extern "C" int CallFromC(void);

namespace {

std::vector<std::string> DeclaredFunctions() {
  std::ifstream header(TQCHART_HEADER);
  std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
  // Captures the word before the first parenthesis after a TQCHART_API that starts a line. The
  // class [^;(] also matches line breaks, so a declaration may span lines.
  std::regex declaration(R"(^TQCHART_API[^;(]*?\b(\w+)\s*\()", std::regex::ECMAScript | std::regex::multiline);
  std::vector<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
    names.push_back((*it)[1]);
  return names;
}

TEST(ChartExports, EveryDeclaredFunctionIsExportedUnmangledAndNothingInternal) {
  std::string path = std::string(getenv("KA_BIN_DIR") ? getenv("KA_BIN_DIR") : ".") + "/libtqchart.so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  std::vector<std::string> names = DeclaredFunctions();
  // An unreadable header gives an empty list, with which the lookup loop would pass without
  // checking anything.
  EXPECT_GT(names.size(), 150u);
  for (const std::string& name : names) EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
  for (const char* internal : {"ConvertXY", "NewObject", "Plot", "DrawAxis", "MakeSpline", "ClipToPlot",
                               "_ZN7tqchart9ConvertXYEP6GrDescP7PlotObjPKdS5_P7tagPOINTi"})
    EXPECT_EQ(dlsym(library, internal), nullptr) << internal;
  dlclose(library);

  // The library's dynamic symbol table holds no other function.
  FILE* nm = popen(("nm -D --defined-only " + path + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> declared(names.begin(), names.end()), extra;
  char line[512];
  int functions = 0;
  while (fgets(line, sizeof line, nm)) {
    char type = 0;
    char symbol[400] = {};
    // The skipped address does not count as a conversion, so a complete line gives 2.
    if (sscanf(line, "%*s %c %399s", &type, symbol) != 2 || (type != 'T' && type != 'W')) continue;
    ++functions;
    // Instances of the standard library's templates keep their own visibility.
    if (type == 'W' && (strncmp(symbol, "_ZNSt", 5) == 0 || strncmp(symbol, "_ZNKSt", 6) == 0 ||
                        strncmp(symbol, "_ZSt", 4) == 0))
      continue;
    if (!declared.count(symbol) && strcmp(symbol, "_init") != 0 && strcmp(symbol, "_fini") != 0) extra.insert(symbol);
  }
  pclose(nm);
  // popen succeeds even if the shell finds no nm, so only the count reveals that.
  EXPECT_GT(functions, 0) << "nm gave nothing";
  for (const std::string& name : extra) ADD_FAILURE() << "exported but not declared: " << name;
}

TEST(ChartExports, CallableFromC) { EXPECT_EQ(CallFromC(), 0); }

}  // namespace
