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
