// The folders form layers, each including only what lies below it: platform, the screen
// library, the shared layer, the tools, the programs. This test reads the quoted includes of
// every source file of the tree and fails on one that points up or across, and on test code
// in the sources that the shipped libraries are built from.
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
    {"testsupport/compiler", {"compiler", "platform"}},
    {"tests",
     {"testsupport", "testsupport/compiler", "shell", "compiler", "compiler/interactive", "loe",
      "listings", "help", "config", "vexor", "common", "screenlib", "platform",
      "platform/terminal"}},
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

// Whether a test file of unit `from` may include the test support `to`: the shared one
// (testsupport) from any test; that of a unit (testsupport/compiler) from the tests of the
// units that may include that unit, so that no test reaches up through its support.
bool test_may_include(const std::string& from, const std::string& to) {
  if (to == "testsupport") return true;
  const std::string prefix = "testsupport/";
  if (!to.starts_with(prefix)) return false;
  const std::string supported = to.substr(prefix.size());
  const auto rule = kAllowed.find(from);
  return supported == from || (rule != kAllowed.end() && rule->second.count(supported) > 0);
}

// What a source includes, in order: its "quoted" includes, and with `system` its <angled>
// ones too.
std::vector<std::string> includes_of(const std::string& text, bool system = false) {
  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex either(R"re(^\s*#\s*include\s*[<"]([^">]+)[">])re");
  std::vector<std::string> targets;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::smatch m;
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (std::regex_search(line, m, system ? either : quoted)) targets.push_back(m[1]);
  }
  return targets;
}

// One line per include that the table does not allow, "FILE: includes X (UNIT may not)".
// Unit tests may also include the test support of what they may include.
std::vector<std::string> layer_violations(const std::map<std::string, std::string>& sources) {
  std::vector<std::string> faults;
  for (const auto& [path, text] : sources) {
    const std::string from = unit_of(path);
    auto rule = kAllowed.find(from);
    if (rule == kAllowed.end()) {
      faults.push_back(path + ": folder " + from + " has no place in the layers");
      continue;
    }
    for (const std::string& target : includes_of(text)) {
      if (target.find('/') == std::string::npos) continue;  // a file beside it
      const std::string to = unit_of(target);
      if (to == from || rule->second.count(to)) continue;
      if (is_test_file(path) && test_may_include(from, to)) continue;
      faults.push_back(path + ": includes " + target + " (" + from + " may not include " + to +
                       ")");
    }
  }
  return faults;
}

// Whether a unit holds only tests, test support, benchmarks or fuzz targets: nothing of it
// is built into what is installed.
bool test_side_unit(const std::string& unit) {
  return unit == "tests" || unit == "testsupport" || unit.starts_with("testsupport/") ||
         unit == "bench" || unit.ends_with("/fuzz");
}

// One line per piece of test code in the shipped units: a .cpp named as test support (a
// library takes every .cpp of its folder but the *_test.cpp ones), or a file that is no test
// including GoogleTest or test support.
std::vector<std::string> test_code_in_shipped_sources(
    const std::map<std::string, std::string>& sources) {
  std::vector<std::string> faults;
  for (const auto& [path, text] : sources) {
    if (test_side_unit(unit_of(path))) continue;
    const std::string name = fs::path(path).filename().string();
    const bool test = is_test_file(path);
    if (test && name.ends_with(".cpp") && !name.ends_with("_test.cpp"))
      faults.push_back(path + ": test support built into a library");
    if (test) continue;
    for (const std::string& target : includes_of(text, true))
      if (target.starts_with("gtest/") || target.starts_with("gmock/") || is_test_file(target))
        faults.push_back(path + ": includes " + target + " (test code)");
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

// A source file of one case, and whether the check is to find a fault in it.
struct Case {
  const char* path;
  const char* text;
  bool fault;
};

template <typename Check, size_t N>
void expect_found(Check check, const Case (&cases)[N]) {
  for (const Case& c : cases) {
    const auto faults = check({{c.path, c.text}});
    EXPECT_EQ(!faults.empty(), c.fault) << c.path << ": " << c.text;
  }
}

TEST(Layering, EveryIncludeOfTheTreePointsDown) {
  const auto sources = tree_sources();
  ASSERT_GT(sources.size(), 100u);  // the tree was found
  const auto faults = layer_violations(sources);
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(Layering, NoShippedSourceHoldsTestCode) {
  const auto sources = tree_sources();
  ASSERT_GT(sources.size(), 100u);
  const auto faults = test_code_in_shipped_sources(sources);
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(Layering, TestCodeInShippedSourcesIsFound) {
  const Case cases[] = {
      {"compiler/compile_for_test_support.cpp", "#include \"compiler/driver.h\"\n", true},
      {"compiler/driver.cpp", "#include <gtest/gtest.h>\n", true},
      {"loe/editor.cpp", "#include \"loe/loe_test_support.h\"\n", true},
      {"loe/editor.cpp", "#include \"loe_test_support.h\"\n", true},  // beside it
      {"programs/davoc/main.cpp", "#include \"testsupport/compiler/compile_for_test.h\"\n",
       true},
      {"loe/editor_test.cpp", "#include <gtest/gtest.h>\n#include \"loe/loe_test_support.h\"\n",
       false},
      {"loe/loe_test_support.h", "#include <gtest/gtest.h>\n", false},  // only tests include it
      {"compiler/driver.cpp", "#include <string>\n#include \"compiler/driver.h\"\n", false},
      {"programs/davoc/main.cpp", "#include \"compiler/driver.h\"\n", false},
      {"testsupport/compiler/compile_for_test.cpp", "#include <gtest/gtest.h>\n", false},
      {"tests/tmux_session.h", "#include <gtest/gtest.h>\n", false},
  };
  expect_found(test_code_in_shipped_sources, cases);
}

TEST(Layering, UpwardAndAcrossIncludesAreFound) {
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
      {"compiler/lexical_test.cpp", "#include \"testsupport/compiler/core_test_fixture.h\"\n",
       false},
      {"loe/output_test.cpp", "#include \"testsupport/compiler/compile_for_test.h\"\n", false},
      {"compiler/driver.cpp", "#include \"testsupport/compiler/compile_for_test.h\"\n",
       true},  // test support in shipped code
      {"platform/files_test.cpp", "#include \"testsupport/compiler/compile_for_test.h\"\n",
       true},  // a test reaching up through the support
      {"testsupport/compiler/compile_for_test.cpp", "#include \"compiler/driver.h\"\n", false},
      {"testsupport/compiler/compile_for_test.cpp", "#include \"loe/loe.h\"\n", true},  // up
      {"programs/DAVO21/main.cpp", "#include \"loe/loe.h\"\n", false},
      {"programs/DAVO21/main.cpp", "#include \"tests/tmux_session.h\"\n", true},
      {"newfolder/thing.cpp", "#include <string>\n", true},  // no place in the table
      {"help/help_viewer.cpp", "#include <string>\n#include \"help_viewer.h\"\n", false},
  };
  expect_found(layer_violations, cases);
}

}  // namespace
