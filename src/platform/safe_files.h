// SPDX-License-Identifier: MIT
// Files that must never block, be torn or be written through a link: files
// read only when they are regular, documents written whole or not at all,
// the private append-only history, and what the termination signals do
// before the program goes (take back a half-written document, append the
// answers on the screen, restore the terminal).
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// ---- Reading ------------------------------------------------------------

// A descriptor for reading, only for a regular file (a FIFO or a device
// never blocks the open) no larger than max_bytes when that is above 0;
// -1 otherwise.
int open_for_reading(const std::string& path, int64_t max_bytes = 0);
// read(2) that goes on after a signal; -1 on an error.
long read_bytes(int fd, void* buf, size_t n);
void close_file(int fd);
// Whether the path (links followed) is a regular file.
bool is_regular_file(const std::string& path);

// ---- Writing ------------------------------------------------------------

// write(2) of the whole text, going on after a signal and after a short
// write; false with errno set when it could not.
bool write_all_bytes(int fd, const char* p, size_t n);
// Tests only: after `bytes` more bytes every write fails with err, the one
// that crosses the limit short (err 0: off again).
void set_write_fault(long bytes, int err);

// A temporary file in the directory of `path`, for a document written
// there whole: its descriptor and name, or -1. A name that stands for
// something other than a regular file or a symlink (a FIFO, a device, a
// directory) is refused. The temporary is removed if a termination signal
// comes before commit_temp or discard_temp.
int create_temp_for(const std::string& path, std::string& temp);
// Flushes and closes fd, then renames the temporary over path; false (and
// the temporary removed, the old file untouched) when any step failed.
bool commit_temp(int fd, const std::string& temp, const std::string& path, bool whole);
void discard_temp(const std::string& temp);

// ---- The history ----------------------------------------------------------

// Makes the missing directories of the file's path (mode 0700) and checks
// the last one: a directory of this user that nobody else can write. 0, or
// the reason as an errno value.
int private_directory(const std::string& file_path);
// Appends text to the private file at path, writing header first when the
// file is new: never through a symlink, only to a regular file of this
// user, under a lock so that two runs never interleave, and taken back to
// its old size when it fails part way. 0, or the reason as an errno value.
// Async-signal-safe: it allocates nothing.
int append_private(const char* path, const char* header, const char* text, size_t n);
// The whole private file (same checks as append_private); false when it
// cannot be read.
bool read_private_file(const std::string& path, std::string& out);

// ---- Termination signals ----------------------------------------------------

// Holds SIGTERM, SIGHUP and SIGINT back while it lives, so that their handler
// never sees a structure half changed.
class TerminationGuard {
 public:
  TerminationGuard();
  ~TerminationGuard();
  TerminationGuard(const TerminationGuard&) = delete;
  TerminationGuard& operator=(const TerminationGuard&) = delete;

 private:
  sigset_t old_;
};

// A function the handler of SIGTERM, SIGHUP and SIGINT calls before the
// terminal is restored; it must be async-signal-safe. Set once per user.
void on_termination(void (*hook)());
// Installs the handlers of the termination and crash signals: each removes a
// pending temporary, a termination signal runs the hooks, then restore (may
// be null) puts the terminal back and the signal takes its earlier course.
void install_signal_handlers(void (*restore)());

}  // namespace platform
