// The folders form layers, each including only what lies below it: platform, the screen
// library, the shared layer, the tools, the programs. This test reads the quoted includes of
// every source file of the tree and fails on one that points up or across.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each unit may include besides itself. A unit is a top folder, or one of the nested
// folders named here. A folder missing from the table is itself a fault: a new folder gets
// its place in the layers when it is made.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"platform", {}},
    {"platform/terminal", {"platform"}},
    {"platform/fuzz", {"platform"}},
    {"screenlib", {"platform"}},
    {"common", {"screenlib", "platform"}},
    {"compiler", {"platform"}},
    {"compiler/fuzz", {"compiler", "platform"}},
    {"compiler/interactive", {"compiler", "common", "screenlib", "platform"}},
    {"loe", {"compiler", "common", "screenlib", "platform"}},
    {"listings", {"compiler", "common", "screenlib", "platform"}},
    {"help", {"common", "screenlib", "platform"}},
    {"config", {"common", "screenlib", "platform"}},
    {"config/pictures", {"config", "common", "screenlib", "platform"}},
    {"vexor", {"compiler", "platform"}},
    {"shell", {"common", "screenlib", "platform"}},
    {"programs",
     {"shell", "compiler", "compiler/interactive", "loe", "listings", "help", "config", "vexor",
      "common", "screenlib", "platform", "platform/terminal"}},
    {"testsupport", {"platform"}},
    {"tests",
     {"testsupport", "shell", "compiler", "compiler/interactive", "loe", "listings", "help",
      "config", "vexor", "common", "screenlib", "platform", "platform/terminal"}},
    {"bench",
     {"shell", "compiler", "compiler/interactive", "loe", "listings", "help", "config", "vexor",
      "common", "screenlib", "platform", "platform/terminal"}},
};

// The unit of a path relative to the top of the tree ("loe/editor.cpp" -> "loe",
// "compiler/interactive/compil.cpp" -> "compiler/interactive", "programs/davoc/main.cpp"
// -> "programs"): the longest folder prefix that the table names, else the top folder.
std::string unit_of(const std::string& path) {
  std::string best = path.substr(0, path.find('/'));
  for (const auto& [unit, allowed] : kAllowed)
    if (path.starts_with(unit + "/") && unit.size() > best.size()) best = unit;
  return best;
}

bool is_test_file(const std::string& path) {
  const std::string name = fs::path(path).stem().string();
  return name.ends_with("_test") || name.ends_with("_test_support") ||
         name.ends_with("_test_fixture") || name.ends_with("_fixture");
}

// One line per include that the table does not allow, "FILE: includes X (UNIT may not)".
// Unit tests may also include the shared test support.
std::vector<std::string> layer_violations(const std::map<std::string, std::string>& sources) {
  static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> faults;
  for (const auto& [path, text] : sources) {
    const std::string from = unit_of(path);
    auto rule = kAllowed.find(from);
    if (rule == kAllowed.end()) {
      faults.push_back(path + ": folder " + from + " has no place in the layers");
      continue;
    }
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::smatch m;
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      if (!std::regex_search(line, m, include_line)) continue;
      const std::string target = m[1];
      if (target.find('/') == std::string::npos) continue;  // a file beside it
      const std::string to = unit_of(target);
      if (to == from || rule->second.count(to)) continue;
      if (to == "testsupport" && is_test_file(path)) continue;
      faults.push_back(path + ": includes " + target + " (" + from + " may not include " + to +
                       ")");
    }
  }
  return faults;
}

std::map<std::string, std::string> tree_sources() {
  const fs::path top = DAVO_SOURCE_DIR;
  std::map<std::string, std::string> sources;
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(it->path(), std::ios::binary);
    sources[fs::relative(it->path(), top).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return sources;
}

TEST(Layering, EveryIncludeOfTheTreePointsDown) {
  const auto sources = tree_sources();
  ASSERT_GT(sources.size(), 100u);  // the tree was found
  const auto faults = layer_violations(sources);
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(Layering, UpwardAndAcrossIncludesAreFound) {
  struct Case {
    const char* path;
    const char* text;
    bool fault;
  };
  const Case cases[] = {
      {"compiler/lexical.cpp", "#include \"compiler/tables.h\"\n#include \"platform/files.h\"\n",
       false},
      {"compiler/lexical.cpp", "#include \"common/chars.h\"\n", true},        // up
      {"compiler/driver.cpp", "  #  include \"screenlib/boxes.h\"\n", true},  // a screen
      {"loe/editor.cpp", "#include \"listings/xref.h\"\n", true},             // across
      {"common/chooser.cpp", "#include \"shell/menu.h\"\n", true},            // up
      {"platform/files.cpp", "#include \"platform/terminal/console.h\"\n", true},
      {"platform/terminal/console.cpp", "#include \"platform/screen.h\"\n", false},
      {"compiler/interactive/compil.cpp", "#include \"common/chooser.h\"\n", false},
      {"loe/editor_test.cpp", "#include \"testsupport/headless_fixture.h\"\n", false},
      {"loe/editor.cpp", "#include \"testsupport/headless_fixture.h\"\n", true},
      {"programs/DAVO21/main.cpp", "#include \"loe/loe.h\"\n", false},
      {"programs/DAVO21/main.cpp", "#include \"tests/tmux_session.h\"\n", true},
      {"newfolder/thing.cpp", "#include <string>\n", true},  // no place in the table
      {"help/help_viewer.cpp", "#include <string>\n#include \"help_viewer.h\"\n", false},
  };
  for (const Case& c : cases) {
    const auto faults = layer_violations({{c.path, c.text}});
    EXPECT_EQ(!faults.empty(), c.fault) << c.path << ": " << c.text;
  }
}

}  // namespace
