// The central bank's daily reference rates, read with the host's XML library (xml_reader.h):
//   <gesmes:Envelope ...><Cube><Cube time="2024-05-02">
//     <Cube currency="USD" rate="1.0705"/> ...
// Element names are matched without their namespace prefix. A document type declaration is
// refused, so no entity beyond the five predefined ones is ever expanded.
#include <cstring>
#include <string>

#include "base/quoted_text.h"
#include "fetch/rates_document.h"
#include "fetch/xml_reader.h"

namespace quillo {

namespace {

// Turns the XML text into a dated list of rates in a single pass, driven by the parser's
// callbacks. onStart tracks the depth and passes each Cube to readDateCube or readRateCube, which
// check it and fill the shared EcbReader. The first fault goes through stopWith, which notes the
// line and stops the parser. parseInto then settles which fault to report, and readEcbDocument
// refuses a document without a date or rates and adds the euro if it was not listed. The parser
// pointer must be set before parsing, as stopWith uses it.
struct EcbReader {
    XmlReader* parser = nullptr;
    ParsedRates result;
    std::string fault;   // set by a handler, which then stops the parser
    int depth = 0;       // of the element being read
    int datedDepth = 0;  // depth of the open dated Cube, 0 when none is open
    bool sawRoot = false;
    bool eurListed = false;
};

std::string lineText(const XmlReader& parser) {
    return "line " + std::to_string(parser.line());
}

void stopWith(EcbReader& reader, std::string fault) {
    // The line prefix means the fault is never empty after a stop, which is how parseInto knows
    // that a handler ended the reading.
    reader.fault = lineText(*reader.parser) + ": " + std::move(fault);
    reader.parser->stop();
}

// "gesmes:Envelope" gives "Envelope". The result points into the given name, so it lives no longer
// than that name.
const char* localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

// Only `a` is lowered, so `b` must be given in lower case. Both texts must end together: "HTM"
// does not equal "html".
bool equalsIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const char la = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        if (la != *b) return false;
    }
    return *a == *b;
}

const char* attribute(const char** attributes, const char* name) {
    // Names and values alternate and a null name ends the list, hence the steps of two.
    for (const char** a = attributes; *a != nullptr; a += 2)
        if (std::strcmp(a[0], name) == 0) return a[1];
    return nullptr;
}

void readDateCube(EcbReader& reader, const std::string& time) {
    // The date stays set after its Cube closes, so a later dated Cube is refused even when it is
    // not nested.
    if (!reader.result.list.date.empty())
        return stopWith(reader, "a second Cube with a time: only one day of rates is read");
    if (!isRatesDate(time))
        return stopWith(reader, "the Cube time " + quotedText(time) + " is not a date YYYY-MM-DD");
    reader.result.list.date = time;
    // onStart has already counted this element. In the sample above, the Envelope is 1, the outer
    // Cube 2 and the dated Cube 3.
    reader.datedDepth = reader.depth;
}

void readRateCube(EcbReader& reader, const std::string& code, const char* rateText) {
    if (reader.datedDepth == 0)
        return stopWith(reader,
                        "Cube currency=" + quotedText(code) + " is not inside a Cube with a time");
    // Comes before the messages below, which print the code without quotedText.
    if (!isCurrencyCode(code))
        return stopWith(reader,
                        "the Cube currency " + quotedText(code) + " is not three capital letters");
    if (rateText == nullptr) return stopWith(reader, "Cube currency=\"" + code + "\" has no rate");
    double rate = 0.0;
    // An empty text from readRate means success, with the number in `rate`; otherwise the text
    // completes the sentence of the fault.
    if (const std::string fault = readRate(rateText, rate); !fault.empty())
        return stopWith(reader, "the rate " + quotedText(rateText) + " of " + code + " " + fault);
    if (code == "EUR") {
        // The document's rates are per euro: a euro entry can only be 1.
        if (rate != 1.0) return stopWith(reader, "the rate of EUR, the reference, is not 1");
        reader.eurListed = true;
    }
    // Checked before the entry is added, so a long document cannot grow the list past the limit.
    if (reader.result.list.rates.size() >= static_cast<std::size_t>(kMaxFetchedCurrencies))
        return stopWith(reader, tooManyCurrencies());
    reader.result.list.rates.push_back(CurrencyRate{code, rate});
}

void onStart(void* data, const char* name, const char** attributes) {
    auto& reader = *static_cast<EcbReader*>(data);
    // Counted before any return, so that each onEnd takes back exactly one level, also for
    // elements that are otherwise ignored.
    ++reader.depth;
    const char* local = localName(name);
    if (!reader.sawRoot) {
        reader.sawRoot = true;
        if (equalsIgnoringCase(local, "html"))
            return stopWith(reader, "an HTML page, not a rates document");
    }
    if (std::strcmp(local, "Cube") != 0) return;
    const char* time = attribute(attributes, "time");
    const char* currency = attribute(attributes, "currency");
    if (time != nullptr && currency != nullptr)
        return stopWith(reader, "a Cube with both a time and a currency");
    if (time != nullptr) return readDateCube(reader, time);
    // A Cube with neither attribute is a mere container and passes. A missing rate arrives as null
    // and is reported by readRateCube.
    if (currency != nullptr) return readRateCube(reader, currency, attribute(attributes, "rate"));
}

void onEnd(void* data, const char*) {
    auto& reader = *static_cast<EcbReader*>(data);
    // Compared before the depth drops: closing a rate at depth 4 leaves a dated Cube at 3 open,
    // and closing the one at 3 resets it to 0. Rates after that are refused.
    if (reader.depth == reader.datedDepth) reader.datedDepth = 0;
    --reader.depth;
}

void onDoctype(void* data, const char* name) {
    auto& reader = *static_cast<EcbReader*>(data);
    if (equalsIgnoringCase(name, "html"))
        return stopWith(reader, "an HTML page, not a rates document");
    stopWith(reader, "a document type declaration, which a rates document does not have");
}

void parseInto(EcbReader& reader, std::string_view xml, const std::atomic<bool>* cancel) {
    if (reader.parser->read(xml, XmlCallbacks{&reader, onStart, onEnd, onDoctype, cancel})) return;
    // A handler's stop also makes the read fail, so its fault is kept first; then a cancel is told
    // apart from XML that is really malformed.
    if (!reader.fault.empty()) return;
    if (cancel != nullptr && cancel->load()) {
        reader.fault = "stopped";
        return;
    }
    reader.fault = "not well-formed XML at " + lineText(*reader.parser) + ", column " +
                   std::to_string(reader.parser->column()) + ": " + reader.parser->error();
}

}  // namespace

ParsedRates readEcbDocument(std::string_view xml, const std::atomic<bool>* cancel) {
    const std::size_t start = xml.find_first_not_of(" \t\r\n");
    // An XML declaration is allowed only at the very start, so blanks before it would be an error.
    // A text of blanks alone becomes empty, since npos is no valid length to remove.
    xml.remove_prefix(start == std::string_view::npos ? xml.size() : start);
    EcbReader reader;
    XmlReader parser;
    if (!parser.ready()) return ParsedRates{false, "out of memory for the XML reader", {}};
    reader.parser = &parser;
    parseInto(reader, xml, cancel);

    ParsedRates& result = reader.result;
    // Rates gathered before the fault are dropped; a failed result carries an empty list.
    if (!reader.fault.empty()) return ParsedRates{false, reader.fault, {}};
    if (result.list.date.empty())
        return ParsedRates{false, "no Cube element with a time (the date of the rates)", {}};
    // Must come before the euro is added, which would make an empty list look filled.
    if (result.list.rates.empty())
        return ParsedRates{false, "no Cube element with a currency and a rate", {}};
    // The rates are per euro, so the reference itself is 1. It is added only when the document did
    // not list it, to avoid a second EUR entry.
    if (!reader.eurListed) result.list.rates.push_back(CurrencyRate{"EUR", 1.0});
    result.ok = true;
    return result;
}

}  // namespace quillo
