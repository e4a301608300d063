// What the two listing tools share inside DAVO21: a fresh environment, the source from the
// work file or the chooser, the output device, the screen side of a listing (pauses and a
// throttled Esc poll), and the handler that ends a failed listing with message 3, 4 or 5.
#pragma once
#include <functional>
#include <string>

#include "listings/listing_io.h"
#include "platform/platform.h"
#include "common/environment.h"

namespace listings {

// Channels of the listing tools.
constexpr int kSourceChannel = 1;
constexpr int kDeviceChannel = 2;
constexpr int kTableChannel = 3;

// The screen side of a listing inside DAVO21.
class ScreenConsole : public ListingConsole {
 public:
  ScreenConsole(platform::Platform& p, const common::Environment& env, std::string device);
  bool screen_device() const override { return screen_; }
  int screen_lines() const override { return env_.lines; }
  void wait_key() override;
  void clear_screen() override;
  void show_more() override;
  // A poll of the keyboard may wait some tens of milliseconds when no key is pending, so
  // the keyboard is read at the first statement and then at most every fifth of a second
  // of the platform clock: a long listing to a file does not spend its time polling.
  bool escape_pressed() override;

 private:
  platform::Platform& p_;
  const common::Environment& env_;
  bool screen_;
  bool polled_ = false;
  double last_poll_ = 0;
};

class ToolFrame {
 public:
  explicit ToolFrame(platform::Platform& p) : p_(p) {}

  // Runs the tool's body under its handler: a failure beeps, writes an empty line and its
  // message on the screen, closes every file and waits for a key. Then the end of the tool
  // (the wait for a key when the device is the screen).
  void run(const std::function<void()>& body);

  // The environment set-up of a tool (a fresh state).
  void setup();
  // The work file plus ".r" and the device prompt, or the chooser on "*.r" with its
  // prompt. False when nothing was chosen.
  bool choose_source();
  // The screen cleared in the Menu colour.
  void clear_in_menu_colour();
  // Opens the source for reading and the device for writing (failure: message 5).
  void open_files();
  void close_files();

  platform::Platform& platform() { return p_; }
  common::Environment& env() { return env_; }
  const std::string& source() const { return source_; }
  const std::string& device() const { return device_; }
  bool screen_device() const { return device_ == "SCRN:"; }

 private:
  void show_failure(const std::string& text);

  platform::Platform& p_;
  common::Environment env_;
  bool env_ready_ = false;
  std::string setup_failure_;  // what a data file of the set-up lacked
  std::string source_, device_;
};

}  // namespace listings
