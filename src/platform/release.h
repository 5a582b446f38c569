// SPDX-License-Identifier: MIT
// The copyright and licence lines that --version of the program and of the
// sealing tool show; the version itself is project()'s, ZELVARIN_VERSION.
// Here in the lowest layer, so that both can include it.
#pragma once

namespace platform {

inline constexpr const char kCopyright[] = "Copyright (c) 2026 Zelvarin developers";
inline constexpr const char kLicence[] =
    "MIT licence (Expat): free to use, copy, change and share, with no warranty.";

}  // namespace platform
