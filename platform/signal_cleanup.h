// What must not outlive a program that a signal ends: its children (each in a group of its
// own, so that the signal reaches whatever they started) and its scratch files. The signal
// handlers (the terminal's, or install_signal_cleanup's) call the two *_on_signal functions.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <filesystem>

namespace platform {

// How long a child is given to end by itself after the signal is passed on, before KILL.
constexpr int kChildGraceMs = 2000;

// A scratch file (or folder) removed when a signal ends the program while the object lives;
// removing it on the ordinary way out stays the owner's job. A folder is removed after the
// files (rmdir: register the files in it as well). The path is made absolute here, so that
// a later change of folder cannot make the handler remove another file.
class ScratchOnSignal {
 public:
  enum class Kind { File, Folder };
  explicit ScratchOnSignal(const std::filesystem::path& path, Kind kind = Kind::File);
  ~ScratchOnSignal();
  ScratchOnSignal(const ScratchOnSignal&) = delete;
  ScratchOnSignal& operator=(const ScratchOnSignal&) = delete;

 private:
  int slot_ = -1;
};

// The children that a signal must end. The process unit registers every child it starts
// (`own_group`: signal the group, else the child alone; `has_terminal`: the terminal is the
// child's group's while it runs, and is taken back after it). Returns a slot, or -1 when the
// table is full (the child then simply is not ended by a signal).
int register_child(pid_t pid, bool own_group);
void set_child_has_terminal(int slot, bool has_terminal);
void unregister_child(int slot);

// For signal handlers (async-signal-safe): passes `sig` to every registered child (a crash
// signal passes on as SIGTERM), waits up to kChildGraceMs for them, KILLs the rest and
// reaps them, and takes the terminal back from a child that had it. Returns whether one
// had the terminal (its modes are then whatever it left: the caller restores them).
bool end_children_on_signal(int sig);
// For signal handlers: removes the registered scratch files, then the folders.
void remove_scratch_on_signal();
// The last step of such a handler: raises `sig` (whose default action SA_RESETHAND put
// back) and lets the termination signals through again, so that the process ends as the
// signal says. end_children_on_signal holds them back until then.
void end_by_signal(int sig);

// The termination signals (INT, TERM, HUP, QUIT) held back for the life of the object: the
// tables change, or a child is started and entered in them, with no handler in between.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld();
  ~TerminationSignalsHeld();
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// Makes `group` the foreground group of the terminal on standard input (async-signal-
// safe). SIGTTOU is blocked meanwhile: from a background group, tcsetpgrp would stop the
// process.
void give_terminal_to(pid_t group);

// For a program without a terminal of its own (davoc): on SIGINT, SIGTERM, SIGHUP and
// SIGQUIT, end the children and remove the scratch files, then end as the signal says.
void install_signal_cleanup();

}  // namespace platform
