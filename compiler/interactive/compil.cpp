// compil: the compile driver as the user meets it inside DAVO21. The core needs only files
// and a host (screen_host.h: the Screen and the chosen device); this unit adds the steps
// before the core runs (tables first, then the work file or the chooser and the prompt)
// and the key awaited at the end.
#include "compiler/interactive/compil.h"

#include "common/chooser.h"
#include "common/environment.h"
#include "compiler/compile_host.h"
#include "compiler/driver.h"
#include "compiler/interactive/screen_host.h"
#include "compiler/language.h"
#include "platform/basic_error.h"
#include "platform/basic_str.h"
#include "platform/text.h"
#include "platform/signal_cleanup.h"
#include "screenlib/waits.h"

namespace compil {

namespace {

constexpr int kMsgRuntime = 3, kRuntimeNumberAt = 18;
constexpr int kMsgTables = 4;
}  // namespace

void run_compil(platform::Platform& p) {
  // A failure here (without davo.msg there is no message to show) goes to the shell's own
  // handler.
  common::Environment env = common::environment_setup(p);
  // The tables come before the source is chosen: without them there is nothing to do. The
  // compile then takes them as loaded here.
  compiler::Language language;
  try {
    compiler::load_tables(language, *p.files);
  } catch (const platform::BasicError&) {
    p.screen.beep();
    p.screen.print_line(env.message(kMsgTables));
    p.files->close_all();
    // No device has been chosen yet: the message would vanish with the restart of
    // DAVO21, so the key is awaited as on the screen.
    screenlib::wait_for_key(p);
    return;
  }

  std::string source, device;
  try {
    if (!env.work_file.empty()) {
      source = env.work_file + ".r";
      device = common::output_device_prompt(p, env);
    } else {
      common::ChooserResult r = common::file_chooser(p, env, "*.r");
      device = r.device;
      if (!r.chosen) {
        if (device == "SCRN:") screenlib::wait_for_key(p);
        return;
      }
      source = r.file;
    }
  } catch (const platform::BasicError& e) {
    // A chooser that cannot list ends the compile as any run-time failure does; no device
    // is known yet, so the key is awaited as on the screen.
    p.screen.beep();
    common::set_colour(p, env, common::Menu);
    p.screen.cls();
    p.screen.print(platform::replace_char(env.message(kMsgRuntime), kRuntimeNumberAt,
                                        platform::basic_str(e.code())));
    p.files->close_all();
    screenlib::wait_for_key(p);
    return;
  }
  common::set_colour(p, env, common::Menu);
  p.screen.cls();

  ScreenHost host(p, env, device);
  compiler::CompileRequest request;
  request.files = p.files.get();
  request.source_name = source;
  request.messages = env.messages;
  request.language = &language;
  request.host = &host;
  // The expanded source does not outlive a DAVO21 that a signal ends mid-compile.
  const platform::ScratchOnSignal temp(p.files->resolve(request.temp_name));
  compiler::CompileOutcome out = compiler::run_compile(request);
  if (out.kind != compiler::CompileOutcome::Fatal) {
    try {
      host.close();
    } catch (const platform::BasicError&) {
    }
  }
  // On a file or a printer too, what the screen shows (the summary, message 26 or a
  // failure) waits for a key: the restart of DAVO21 would wipe it at once. Esc has just
  // been pressed there, so an abandoned compile waits only on the screen, as always.
  if (device == "SCRN:" || out.kind != compiler::CompileOutcome::Abandoned)
    screenlib::wait_for_key(p);
}

}  // namespace compil
