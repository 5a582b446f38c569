// SPDX-License-Identifier: MIT
// Where a document goes on Linux: a disk file (a text file in UTF-8, or ISO
// 8859-1 while the printer translation is active), a port device file (the
// bytes as they are), the print spooler (lp, or the shell command in
// ZELVARIN_PRN) fed UTF-8 on its standard input, or a text area of the
// screen. Every write and the close report failure, so a caller that must
// not lose a document can tell.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

class Sink {
 public:
  virtual ~Sink() = default;
  // latin1: the bytes are ISO 8859-1 rather than code page 437 (a disk
  // file keeps them so, the spooler re-encodes them).
  virtual bool write(std::string_view bytes, bool latin1) = 0;
  // Flushes and releases; false when the document did not arrive whole.
  virtual bool close() = 0;
};

// A file written in UTF-8 (ISO 8859-1 stays) to a temporary beside it and
// renamed over the name at the close, only when it is whole: a failure or
// a signal leaves the old file as it was and no temporary. nullptr when it
// cannot be created, or when the name is a FIFO, a device or a directory.
std::unique_ptr<Sink> open_file_sink(const std::string& path);
// LPT1, LPT2, COM1..COM3 as device files, opened without blocking; writes
// wait for a slow device and fail only when it takes nothing for 30 s.
std::unique_ptr<Sink> open_port_sink(std::string_view device_upper);
// PRN: the spooler; nullptr when its command is not found. A command that
// takes no byte for the wait, or has not ended the wait after its input is
// closed, is killed and the document fails.
std::unique_ptr<Sink> open_spooler_sink();
// CON: the area's teletype; closing it closes nothing.
std::unique_ptr<Sink> open_console_sink(Area& area);

// UTF-8 for the spooler: CR, LF, FF and TAB pass unchanged; every other
// byte is its glyph (0x15 of code page 437 is the section sign).
std::string document_to_utf8(std::string_view bytes, bool latin1);
// Device file of a port name, or empty for an unknown one.
std::string port_path(std::string_view device_upper);
// Tests stand in their own device file (empty: the real one again) and a
// shorter wait of the ports and the spooler (0: the real one again).
void set_port_path(std::string_view device_upper, const std::string& path);
void set_port_wait_ms(int ms);

#ifdef __EMSCRIPTEN__
// The web back end's (web.cpp): waits until the folder's files are kept in
// the browser's storage, false when it refused them (its quota is full);
// and PRN, whose document goes to the page's print dialog when closed.
bool web_files_kept();
std::unique_ptr<Sink> open_print_sink();
#endif

}  // namespace platform
