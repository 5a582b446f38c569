// SPDX-License-Identifier: MIT
// --help, -h and --version: answered on standard output before any terminal
// is opened, so that they work in a pipe, a script or a package check.
#pragma once

#include <cstdio>

// When the command line holds --help, -h or --version (the first of them
// decides), writes the usage or the version to out and returns the exit
// status: 0, or 1 when the text could not be written (reported on err).
// Returns -1 when it holds none of them.
int answer_about_option(int argc, char** argv, std::FILE* out, std::FILE* err);

// An argument that begins with -- and is none of the program's options is
// refused before anything else: one line on err, status 2. -1 when there is
// none.
int refuse_unknown_option(int argc, char** argv, std::FILE* err);
