// Writing and reading the history file.
#include "prefs/history_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "base/fixed_text.h"
#include "base/wide_line_reader.h"
#include "files/file_contents.h"
#include "files/file_replacement.h"
#include "text/path_text.h"
#include "text/utf8.h"

namespace quillo {

namespace {

// Stores the result history as text and loads it again, one result a line. writeHistory builds the
// whole text in memory and replaces the file only when its content differs. readHistory goes line
// by line through withoutLineEnd and parseResult, and collects results in a local history that
// reaches the caller only once the last line has passed. One bad line therefore gives an empty
// history, never a partial one.
constexpr char kHistoryHeader[] = "; Quillo history: expression = result, the newest last\n";
constexpr wchar_t kSeparator[] = L" = ";
constexpr wchar_t kBadFileTitle[] = L" History not read";

// The text of a finite value that reads back as the same double.
std::string valueText(double value) {
    char text[64];
    // to_chars writes no terminator, so the string must be cut at end.ptr. The shortest form of a
    // double takes at most 24 characters, well inside the buffer.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

// One line without its line end: expression, " = ", value. False for anything else: no
// separator, an empty or too long expression, a value that is no finite number as a whole.
bool parseResult(std::wstring_view line, HistoryEntry& entry) {
    // The last separator counts: "12+3x4 = 24" splits at 6 and its number starts at 9.
    const std::size_t split = line.rfind(kSeparator);
    if (split == std::wstring_view::npos || split == 0 || split >= kExprCapacity) return false;
    const std::wstring_view expression = line.substr(0, split);
    // A second separator ends up in the expression and is refused here: "1 = 2 = 3" leaves "1 = 2"
    // on the left.
    if (expression.find(L'=') != std::wstring_view::npos) return false;
    const std::wstring_view number = line.substr(split + std::wcslen(kSeparator));
    std::string narrow;
    for (wchar_t c : number) {
        // Checked before the cast, which could turn another character into a digit: U+0132 would
        // become "2".
        if (c > 127) return false;
        narrow.push_back(static_cast<char>(c));
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // from_chars stops quietly at the first character it can't use, so "24x" is caught only by
    // comparing the end. It also accepts "inf" and "nan", hence isfinite.
    if (ec != std::errc() || end != narrow.data() + narrow.size() || !std::isfinite(value))
        return false;
    // The entry is touched only after all checks, so a refused line leaves it as it was.
    assignText(entry.expression, expression.data(), expression.size());
    entry.value = value;
    return true;
}

// Takes off "\n", "\r\n" or nothing. The view points into the caller's buffer and is good only
// until the next line is read into it.
std::wstring_view withoutLineEnd(const wchar_t* line) {
    std::wstring_view text(line);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.remove_suffix(1);
    return text;
}

void sayBadLine(const CoreContext& ctx, int number) {
    const std::wstring text = utf8::shownPath(ctx.dataFolder / kHistoryFileName) + L", line " +
                              std::to_wstring(number) +
                              L", holds no result.\nThe history starts empty.";
    showMessage(ctx, MessageKind::warning, kBadFileTitle, text.c_str());
}

}  // namespace

bool writeHistory(const ResultHistory& history, const CoreContext& ctx, std::string* reason) {
    std::string text = kHistoryHeader;
    // Entry 0 is the newest, so counting down puts the oldest first in the file, and readHistory
    // can add the results in file order.
    for (int i = history.count - 1; i >= 0; --i) {
        const HistoryEntry& entry = history.entries[i];
        text.append(utf8::encode(entry.expression))
            .append(" = ")
            .append(valueText(entry.value))
            .append("\n");
    }
    const std::filesystem::path file = ctx.dataFolder / kHistoryFileName;
    // A history as it stands is not written again.
    return fileHolds(file, text) || replaceFile(file, text, reason);
}

bool readHistory(ResultHistory& history, const CoreContext& ctx) {
    // Emptied before anything can fail, so each early return leaves an empty history.
    history.count = 0;
    const std::filesystem::path file = ctx.dataFolder / kHistoryFileName;
    WideLineReader reader(file, kHistoryFileLimit);
    if (!reader.isOpen()) {
        if (reader.problem() == FileProblem::missing) return true;
        showMessage(ctx, MessageKind::error, kBadFileTitle,
                    notReadText(file, reader.reason(), L"The history starts empty.").c_str());
        return false;
    }
    ResultHistory read;
    wchar_t line[kLineCapacity];
    for (int number = 1; reader.readLine(line); ++number) {
        const std::wstring_view text = withoutLineEnd(line);
        if (text.empty() || text[0] == L';') continue;
        HistoryEntry entry;
        if (!parseResult(text, entry)) {
            sayBadLine(ctx, number);
            return false;
        }
        addResult(read, entry.expression, entry.value);
    }
    history = read;
    return true;
}

}  // namespace quillo
