// SPDX-License-Identifier: MIT
// What the web back end gives the rest of the platform layer: the folder
// kept in the browser, and the printer that is the browser's print dialog.
#pragma once

#include <memory>

#include "platform/devices.h"

namespace platform {

// Waits until the folder's files are kept in the browser's storage; false
// when the storage refused them (its quota is full).
bool web_files_kept();
// PRN: the document goes to the page's print dialog when it is closed.
std::unique_ptr<Sink> open_print_sink();

}  // namespace platform
