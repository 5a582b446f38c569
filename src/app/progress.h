// SPDX-License-Identifier: MIT
// Commands that run without a terminal on a candidate's history: the
// progress report per group (--progress) and the reference file of the
// statements most in need of review (--review-file).
#pragma once

#include <cstdio>

// The exit status of the command named in argv, or -1 when argv names none.
// The report goes to out, refusals to err.
int historiakomento(int argc, char** argv, FILE* out, FILE* err);
