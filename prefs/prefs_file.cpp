// Writing and reading the preferences file.
#include "prefs/prefs_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <system_error>

#include "base/fixed_text.h"
#include "base/line_tokens.h"
#include "base/wide_line_reader.h"
#include "convert/unit_catalog.h"

namespace quillo {

namespace {

constexpr char kSeparatorLine[] = "; ---------------------\n";
constexpr wchar_t kHeader[] = L"[Quillo preferences]";
constexpr wchar_t kSpecificSection[] = L"[specific]";
constexpr int kKeyCapacity = 32;

// ---- Writing ----

struct PrefsOutput {
    std::FILE* file = nullptr;
    bool ok = true;
};

void put(PrefsOutput& out, const char* text) {
    if (out.ok && std::fputs(text, out.file) < 0) out.ok = false;
}

void putInt(PrefsOutput& out, const char* key, int value) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%s=%d\n", key, value);
    if (length < 0 || length >= static_cast<int>(sizeof line)) out.ok = false;
    put(out, line);
}

// "%f" of the standard library, with a decimal point whatever the locale. What is no number
// (an overflowed register) is written as 0, which is what the reader would take "inf" or
// "nan" for: the file holds only numbers that read back as written.
void putFixed(PrefsOutput& out, const char* key, double value) {
    if (!std::isfinite(value)) value = 0.0;
    char line[400];
    const int keyLength = std::snprintf(line, sizeof line, "%s=", key);
    const std::to_chars_result end =
        std::to_chars(line + keyLength, line + sizeof line - 2, value, std::chars_format::fixed, 6);
    if (end.ec != std::errc()) out.ok = false;
    end.ptr[0] = '\n';
    end.ptr[1] = '\0';
    put(out, line);
}

void putCategory(PrefsOutput& out, const CalcState& state, int k) {
    char text[64];
    char name[kCategoryNameCapacity];
    assignTruncated(name, categoryNames[k]);  // the names are ASCII
    std::snprintf(text, sizeof text, "[%02d=%s]\n", k, name);
    put(out, text);
    std::snprintf(text, sizeof text, "unitOne%02d", k);
    putInt(out, text, state.unitOne[k]);
    std::snprintf(text, sizeof text, "unitTwo%02d", k);
    putInt(out, text, state.unitTwo[k]);
    std::snprintf(text, sizeof text, "memory%02d", k);
    putFixed(out, text, state.memory[k]);
    std::snprintf(text, sizeof text, "percent%02d", k);
    putFixed(out, text, state.percent[k]);
    put(out, kSeparatorLine);
}

void putAllLines(PrefsOutput& out, const CalcState& state) {
    put(out, "[Quillo preferences]\n");
    putInt(out, "version", state.version);
    putInt(out, "category", state.category);
    putFixed(out, "display", state.display);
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

bool startsWith(const wchar_t* line, const wchar_t* prefix) {
    return tokenStartsWith({line, textLength(line)}, prefix);
}

// The header alone on its line, ended by the end of the text, "\n" or "\r\n".
bool isHeaderLine(const wchar_t* line) {
    if (!startsWith(line, kHeader)) return false;
    const wchar_t* rest = line + textLength(kHeader);
    return std::wcscmp(rest, L"") == 0 || std::wcscmp(rest, L"\n") == 0 ||
           std::wcscmp(rest, L"\r\n") == 0;
}

bool isCategoryLine(const wchar_t* line, int k) {
    wchar_t expected[kKeyCapacity];
    std::swprintf(expected, kKeyCapacity, L"[%02d=%ls]", k, categoryNames[k]);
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

void setUnit(std::int32_t& unit, int k, double value) {
    std::int32_t position = 0;
    if (toInt32(value, position) && position >= 0 && position < unitCapacity(k)) unit = position;
}

void setGeneralKey(CalcState& state, TextSpan key, double value) {
    std::int32_t number = 0;
    if (tokenStartsWith(key, L"version")) {
        if (toInt32(value, number)) state.version = number;
    } else if (tokenStartsWith(key, L"category")) {
        if (toInt32(value, number) && number >= 0 && number < kCategoryCount) {
            state.category = number;
        }
    } else if (tokenStartsWith(key, L"display")) {
        state.display = value;
    }
}

bool isCategoryKey(TextSpan key, const wchar_t* format, int k) {
    wchar_t name[kKeyCapacity];
    std::swprintf(name, kKeyCapacity, format, k);
    return tokenStartsWith(key, name);
}

void setCategoryKey(CalcState& state, int k, TextSpan key, double value) {
    if (isCategoryKey(key, L"unitOne%02d", k)) {
        setUnit(state.unitOne[k], k, value);
    } else if (isCategoryKey(key, L"unitTwo%02d", k)) {
        setUnit(state.unitTwo[k], k, value);
    } else if (isCategoryKey(key, L"memory%02d", k)) {
        state.memory[k] = value;
    } else if (isCategoryKey(key, L"percent%02d", k)) {
        state.percent[k] = value;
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

bool writePrefs(const CalcState& state, const CoreContext& ctx) {
    const std::filesystem::path temp = ctx.dataFolder / kPrefsTempFileName;
    // A stale temporary file or link is removed and the file created anew ("x": never through
    // a link, never over something another writer made meanwhile). A folder there stays and
    // makes the write fail.
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(temp, error))) {
        std::filesystem::remove(temp, error);
    }
    PrefsOutput out;
    out.file = std::fopen(temp.c_str(), "wx");
    if (out.file == nullptr) return false;
    putAllLines(out, state);
    if (std::fflush(out.file) != 0 || std::ferror(out.file) != 0) out.ok = false;
    if (std::fclose(out.file) != 0) out.ok = false;

    if (out.ok) std::filesystem::rename(temp, ctx.dataFolder / kPrefsFileName, error);
    if (!out.ok || error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

bool readPrefs(CalcState& state, const CoreContext& ctx) {
    WideLineReader reader(ctx.dataFolder / kPrefsFileName);
    if (!reader.isOpen()) return false;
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
