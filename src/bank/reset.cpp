// SPDX-License-Identifier: MIT
// Back to an empty bank (tests).
#include <cstring>

#include "bank/datafile.h"
#include "bank/lines.h"
#include "bank/modules.h"
#include "bank/reader.h"

void reset_bank_state() {
  for (int p = 0; p < kOsia; ++p) poistakysetiedot(static_cast<uint8_t>(p));
  palautalohkot();
  nkyseptr = 0;
  kysecnt = 0;
  std::memset(ryhmat, 0, sizeof ryhmat);
  std::memset(nryhmat, 0, sizeof nryhmat);
  std::memset(ryhmakyset, 0, sizeof ryhmakyset);
  std::memset(ryhmalisat, 0, sizeof ryhmalisat);
  std::memset(versiorivi, 0, sizeof versiorivi);
  std::memset(versio, 0, sizeof versio);
  std::memset(saatavilla, 0, sizeof saatavilla);
  std::memset(ladattu, 0, sizeof ladattu);
  ladattukieli = -1;
  latausruutu = platform::Area();
  reset_datafile_state();
  reset_lines_state();
  reset_reader_state();
}
