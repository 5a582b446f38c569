// SPDX-License-Identifier: MIT
// The review, after a drawn or reference-file exam, of the statements not
// answered right.
#pragma once

void vaarinvastatut();
