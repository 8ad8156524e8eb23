// Writing and reading the preferences file.
#include "prefs/prefs_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <system_error>

#include "base/fixed_text.h"
#include "base/line_tokens.h"
#include "base/wide_line_reader.h"
#include "convert/unit_catalog.h"
#include "files/file_contents.h"
#include "files/file_replacement.h"

namespace quillo {

namespace {

constexpr char kSeparatorLine[] = "; ---------------------\n";
constexpr char kPrefsHeader[] = "[Quillo preferences]";
constexpr char kSpecificSection[] = "[specific]";
constexpr int kKeyCapacity = 32;
// A key, "=", the fixed form of any double (at most 327 characters: sign, "0.", and the
// 324 decimals of the smallest one; the largest has 309 digits and six decimals), the line
// feed and the terminator.
constexpr int kFixedLineCapacity = 400;
// Written at the least, as "%f" does.
constexpr std::ptrdiff_t kFixedDecimals = 6;

// What the reader accepts for a key; a value it refuses leaves the field as it was.
enum class ValueRule {
    any,             // any value the field holds; a whole one truncated toward zero
    categoryNumber,  // a whole value from 0 to 13
    unitPosition,    // a whole value that names a unit of the section's category
};

// A key of the file: its name, the reader's rule and the field it carries, `whole` when it
// is written "%d", else `real`, written in the fixed form (putFixed). In the general part the field
// is one value; in a category section it is the category's element of an array, and the name is
// followed by the category as two digits ("unitOne03"). The writer and the reader walk the same
// tables.
template <typename Whole, typename Real>
struct PrefsKey {
    const char* name;
    ValueRule rule;
    Whole CalcState::*whole;
    Real CalcState::*real;
};

using WholePerCategory = std::int32_t[kCategoryCount];
using RealPerCategory = double[kCategoryCount];

constexpr PrefsKey<std::int32_t, double> kGeneralKeys[] = {
    {"version", ValueRule::any, &CalcState::version, nullptr},
    {"category", ValueRule::categoryNumber, &CalcState::category, nullptr},
    {"display", ValueRule::any, nullptr, &CalcState::display},
};

constexpr PrefsKey<WholePerCategory, RealPerCategory> kCategoryKeys[] = {
    {"unitOne", ValueRule::unitPosition, &CalcState::unitOne, nullptr},
    {"unitTwo", ValueRule::unitPosition, &CalcState::unitTwo, nullptr},
    {"memory", ValueRule::any, nullptr, &CalcState::memory},
    {"percent", ValueRule::any, nullptr, &CalcState::percent},
};

// "unitOne03": the name of a category key in section k.
void categoryKeyName(char (&name)[kKeyCapacity], const char* key, int k) {
    std::snprintf(name, kKeyCapacity, "%s%02d", key, k);
}

// "[03=Volume]": the line that opens category section k, without its line feed.
void categorySectionName(char (&name)[kKeyCapacity], int k) {
    char category[kCategoryNameCapacity];
    assignTruncated(category, categoryNames[k]);  // the names are ASCII
    std::snprintf(name, kKeyCapacity, "[%02d=%s]", k, category);
}

// ---- Writing ----

// The file's text, made whole before anything is written.
struct PrefsOutput {
    std::string text;
    bool ok = true;
};

void put(PrefsOutput& out, const char* text) {
    out.text += text;
}

void putInt(PrefsOutput& out, const char* key, int value) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%s=%d\n", key, value);
    if (length < 0 || length >= static_cast<int>(sizeof line)) out.ok = false;
    put(out, line);
}

// The fixed form with the digits that read back to the same double, and at least the six
// decimals of "%f" that earlier versions wrote ("2.500000", "0.0000004"): no exponent, which
// the readers of those versions would stop at, and a decimal point whatever the locale. What
// is no number (an overflowed register) is written as 0, which is what the reader would take
// "inf" or "nan" for: the file holds only numbers that read back as written.
void putFixed(PrefsOutput& out, const char* key, double value) {
    if (!std::isfinite(value)) value = 0.0;
    char line[kFixedLineCapacity];
    const int keyLength = std::snprintf(line, sizeof line, "%s=", key);
    char* const last = line + sizeof line - 2;
    const std::to_chars_result end =
        std::to_chars(line + keyLength, last, value, std::chars_format::fixed);
    if (end.ec != std::errc()) out.ok = false;
    char* text = end.ptr;
    const char* point = std::find(line + keyLength, text, '.');
    if (point == text && text < last) *text++ = '.';
    for (std::ptrdiff_t decimals = text - point - 1; decimals < kFixedDecimals && text < last;
         ++decimals) {
        *text++ = '0';
    }
    text[0] = '\n';
    text[1] = '\0';
    put(out, line);
}

void putCategory(PrefsOutput& out, const CalcState& state, int k) {
    char name[kKeyCapacity];
    categorySectionName(name, k);
    put(out, name);
    put(out, "\n");
    for (const auto& key : kCategoryKeys) {
        categoryKeyName(name, key.name, k);
        if (key.whole != nullptr) {
            putInt(out, name, (state.*key.whole)[k]);
        } else {
            putFixed(out, name, (state.*key.real)[k]);
        }
    }
    put(out, kSeparatorLine);
}

void putAllLines(PrefsOutput& out, const CalcState& state) {
    put(out, kPrefsHeader);
    put(out, "\n");
    for (const auto& key : kGeneralKeys) {
        if (key.whole != nullptr) {
            putInt(out, key.name, state.*key.whole);
        } else {
            putFixed(out, key.name, state.*key.real);
        }
    }
    put(out, kSeparatorLine);
    for (int k = 0; k < kCategoryCount; ++k) {
        putCategory(out, state, k);
    }
}

// ---- Reading ----

// Where the reader stands: before the header, in the general part, in category section 0
// to 13, in the section after them, or in the "[specific]" section.
constexpr int kBeforeHeader = -2;
constexpr int kGeneralPart = -1;
constexpr int kAfterCategories = kCategoryCount;
constexpr int kSpecific = kCategoryCount + 1;

enum class LineStep { goOn, stop, reject };

bool startsWith(const wchar_t* line, const char* name) {
    return tokenStartsWith({line, textLength(line)}, name);
}

// The header alone on its line, ended by the end of the text, "\n" or "\r\n".
bool isHeaderLine(const wchar_t* line) {
    if (!startsWith(line, kPrefsHeader)) return false;
    const wchar_t* rest = line + textLength(kPrefsHeader);
    return std::wcscmp(rest, L"") == 0 || std::wcscmp(rest, L"\n") == 0 ||
           std::wcscmp(rest, L"\r\n") == 0;
}

bool isCategoryLine(const wchar_t* line, int k) {
    char expected[kKeyCapacity];
    categorySectionName(expected, k);
    return startsWith(line, expected);
}

// After category 13 come a section whose keys are ignored, then "[specific]", whose keys
// are ignored too (they would name a category 15); a section after that ends the reading.
LineStep openSection(int& section, const wchar_t* line) {
    if (section == kBeforeHeader) {
        if (!isHeaderLine(line)) return LineStep::reject;
        section = kGeneralPart;
    } else if (section < kCurrencyCategory) {
        if (!isCategoryLine(line, section + 1)) return LineStep::reject;
        ++section;
    } else if (section == kCurrencyCategory) {
        section = kAfterCategories;
    } else if (section == kAfterCategories) {
        if (!startsWith(line, kSpecificSection)) return LineStep::reject;
        section = kSpecific;
    } else {
        return LineStep::stop;
    }
    return LineStep::goOn;
}

bool isLineEndOnly(TextSpan token) {
    for (std::size_t i = 0; i < token.length; ++i) {
        if (token.begin[i] != L'\n' && token.begin[i] != L'\r') return false;
    }
    return true;
}

// The token after the key, as a number. A "-" that ends the separators after an "=" is the
// value's sign ("memory03=-2.5" is -2.5). False when the line ends after the key.
bool readValue(const wchar_t* afterKey, double& value) {
    const wchar_t* cursor = afterKey;
    TextSpan token;
    if (!nextToken(cursor, token) || isLineEndOnly(token)) return false;
    bool equalsSeen = false;
    for (const wchar_t* p = afterKey; p < token.begin; ++p) {
        equalsSeen = equalsSeen || *p == L'=';
    }
    const bool negative = equalsSeen && token.begin[-1] == L'-';
    value = negative ? -leadingDecimal(token) : leadingDecimal(token);
    return true;
}

// Truncated toward zero; false for a value no 32-bit integer holds.
bool toInt32(double value, std::int32_t& result) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
    result = static_cast<std::int32_t>(value);
    return true;
}

bool accepts(ValueRule rule, std::int32_t number, int k) {
    switch (rule) {
        case ValueRule::categoryNumber:
            return number >= 0 && number < kCategoryCount;
        case ValueRule::unitPosition:
            return number >= 0 && number < unitCapacity(k);
        case ValueRule::any:
            break;
    }
    return true;
}

// Stores the value into the key's field, k the category of the section (unused in the
// general part).
void storeWhole(std::int32_t& field, ValueRule rule, int k, double value) {
    std::int32_t number = 0;
    if (toInt32(value, number) && accepts(rule, number, k)) field = number;
}

// The first key of the table whose name the line's key begins with takes the value.
void setGeneralKey(CalcState& state, TextSpan token, double value) {
    for (const auto& key : kGeneralKeys) {
        if (!tokenStartsWith(token, key.name)) continue;
        if (key.whole != nullptr) {
            storeWhole(state.*key.whole, key.rule, kGeneralPart, value);
        } else {
            state.*key.real = value;
        }
        return;
    }
}

void setCategoryKey(CalcState& state, int k, TextSpan token, double value) {
    for (const auto& key : kCategoryKeys) {
        char name[kKeyCapacity];
        categoryKeyName(name, key.name, k);
        if (!tokenStartsWith(token, name)) continue;
        if (key.whole != nullptr) {
            storeWhole((state.*key.whole)[k], key.rule, k, value);
        } else {
            (state.*key.real)[k] = value;
        }
        return;
    }
}

// A line with no key, or with nothing after its key, is skipped.
void readKeyLine(CalcState& state, int section, const wchar_t* line) {
    if (section == kBeforeHeader || section > kCurrencyCategory) return;
    const wchar_t* cursor = line;
    TextSpan key;
    double value = 0.0;
    if (!nextToken(cursor, key) || !readValue(cursor, value)) return;
    if (section == kGeneralPart) {
        setGeneralKey(state, key, value);
    } else {
        setCategoryKey(state, section, key, value);
    }
}

LineStep readPrefsLine(CalcState& state, int& section, const wchar_t* line) {
    if (line[0] == L'\0' || line[0] == L';') return LineStep::goOn;
    if (line[0] == L'[' && std::wcschr(line, L']') != nullptr) return openSection(section, line);
    readKeyLine(state, section, line);
    return LineStep::goOn;
}

}  // namespace

bool writePrefs(const CalcState& state, const CoreContext& ctx, std::string* reason) {
    PrefsOutput out;
    putAllLines(out, state);
    if (!out.ok) {
        if (reason != nullptr) *reason = "a setting does not fit its line";
        return false;
    }
    const std::filesystem::path file = ctx.dataFolder / kPrefsFileName;
    // Settings as they were are not written again: no new file, no syncs, the same file kept.
    if (fileHolds(file, out.text)) return true;
    return replaceFile(file, out.text, reason);
}

bool readPrefs(CalcState& state, const CoreContext& ctx) {
    const std::filesystem::path file = ctx.dataFolder / kPrefsFileName;
    WideLineReader reader(file, kPrefsFileLimit);
    if (!reader.isOpen()) {
        if (reader.problem() != FileProblem::missing) {
            showMessage(
                ctx, MessageKind::error, L" Settings not read",
                notReadText(file, reader.reason(), L"The settings start from their defaults.")
                    .c_str());
        }
        return false;
    }
    // A key the file lacks keeps its default: an empty file starts like a first start.
    applyDefaults(state);
    int section = kBeforeHeader;
    wchar_t line[kLineCapacity];
    while (reader.readLine(line)) {
        const LineStep step = readPrefsLine(state, section, line);
        if (step == LineStep::reject) return false;
        if (step == LineStep::stop) break;
    }
    return true;
}

bool loadPrefs(CalcState& state, const CoreContext& ctx) {
    CalcState read = state;
    if (readPrefs(read, ctx)) {
        state = read;
        return true;
    }
    applyDefaults(state);
    return false;
}

void applyDefaults(CalcState& state) {
    state.version = 1;
    for (int k = 0; k < kCategoryCount; ++k) {
        state.unitOne[k] = 0;
        state.unitTwo[k] = 1;
    }
    state.category = 2;
}

}  // namespace quillo
