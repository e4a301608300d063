// The file commands of the command loop: work, dir, del, ren, and the copy behind type
// (to the screen, with the pager) and print (to the printer).
#pragma once
#include <string>

#include "platform/platform.h"
#include "common/environment.h"

namespace shell {

// The work file becomes `name` (possibly empty) and davo.prj is rewritten.
void work_command(platform::Platform& p, common::Environment& env, const std::string& name);
// Clears the screen, lists the pattern ("*.*" when empty) with a pause after every 23
// rows as type makes them, then key marker and wait.
void dir_command(platform::Platform& p, const std::string& pattern);
// Empty pattern: argument-error notice; else deletes what it names (wildcards allowed).
void del_command(platform::Platform& p, common::Environment& env, const std::string& pattern);
// Either name empty: argument-error notice; else renames.
void ren_command(platform::Platform& p, common::Environment& env, const std::string& from,
                 const std::string& to);

constexpr const char* kScreenDevice = "SCRN:";
constexpr const char* kPrinterDevice = "LPT1:";
// Copies the file to the device in the Menu colour. On "SCRN:" the pager stops whenever the
// cursor reaches row 24 ("----- More ------" on the last row, any key goes on); Esc typed
// while the text is copied stops the copy. Ends with the key marker and wait.
void copy_command(platform::Platform& p, common::Environment& env, const std::string& name,
                  const std::string& device);

}  // namespace shell
