// The currency rates file "Currencies.txt" in the data folder: loading it into the currency
// slots of the unit catalogue, writing the default file, the start-up load and the
// "Update rates" command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/calc_state.h"
#include "base/core_context.h"
#include "convert/unit_catalog.h"

namespace quillo {

inline constexpr char kRatesFileName[] = "Currencies.txt";
// As large as a downloaded rates document may be; a larger file is not read.
inline constexpr std::uintmax_t kRatesFileLimit = 1024 * 1024;

// Reads the rates file into slots 126 on, sets unitCount[13] and ratesDate. True when the
// file was read to its end; false, with a message and nothing changed, when it is missing,
// cannot be read (no read permission, not a regular file, larger than kRatesFileLimit) or its
// date line is rejected. Rates past the 190 the slots hold are left out, and the message after
// the load says how many. After a completed load each Currency selection names
// the currency of the code it named before (the first currency when that code is gone); a
// selection that named none (before the first load) stays by position, within the count.
bool loadRates(CalcState& state, UnitCatalog& units, const CoreContext& ctx);

// Loads `text` as loadRates loads the file's: the check of a rates file before it is written.
bool loadRatesText(std::string_view text, CalcState& state, UnitCatalog& units,
                   const CoreContext& ctx);

// Writes the five-line default rates file over whatever file is there. False, with a few words
// why in `reason` when given, when the file could not be created or its lines not written and
// closed whole.
bool writeDefaultRates(const CoreContext& ctx, std::string* reason = nullptr);

// The load made at every start, whether the preferences were read or the defaults applied:
// with no rates file at all, the default file is written and loaded (or, when it cannot be
// written, a box says why). A file that is there
// but unreadable or rejected is never replaced; start goes on without currencies.
void loadRatesAtStartup(CalcState& state, UnitCatalog& units, const CoreContext& ctx);

// The "Update rates" command: loads the file and, only when that load completed, shows how
// many rates it holds and where current ones come from. Returns what the load returned.
bool updateRates(CalcState& state, UnitCatalog& units, const CoreContext& ctx);

}  // namespace quillo
