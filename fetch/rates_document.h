// A downloaded rates document turned into a checked list of rates. Two formats are read, told
// apart by their content: the central bank's daily reference rates in XML (rates per euro)
// and the rates file's own text format.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "fetch/rates_list.h"

namespace quillo {

struct ParsedRates {
    bool ok = false;
    std::string error;  // one line, saying where the document broke, when !ok
    RatesList list;     // sorted by code and checked, when ok
};

// A document whose first character after a byte order mark and white space is "<" is read
// as XML, anything else as the rates file's text. When `cancel` turns true the reading of the
// XML stops soon, with the error "stopped".
ParsedRates parseRatesDocument(std::string_view body, const std::atomic<bool>* cancel = nullptr);

// The two readers; each leaves the list unchecked and unsorted.
// The XML: one Cube element with time="YYYY-MM-DD" holding Cube elements with currency and
// rate attributes. EUR, the reference, is added with rate 1 when the document leaves it out.
ParsedRates readEcbDocument(std::string_view xml, const std::atomic<bool>* cancel = nullptr);
// The text: comment (";") and blank lines skipped, a date line YYYY-MM-DD, then lines
// "CODE RATE" separated as the rates file's loader separates them.
ParsedRates readRatesText(std::string_view text);

}  // namespace quillo
