#include "engine/prepare.h"

#include <cstdlib>
#include <cstring>

#include "base/fixed_text.h"
#include "engine/expression_chars.h"
#include "engine/kept_numbers.h"

namespace quillo {

namespace {

constexpr char kDanglingOperators[] = {'+', '-', 'x', '/', signChar, '\0'};

// Writes one character into a fixed text, dropping what would not fit.
template <std::size_t N>
void putChar(char (&text)[N], std::size_t& length, char c) {
    if (length + 1 < N) text[length++] = c;
}

// Converts one literal into the table and returns its letter; letters stop at 'p', so they
// never reach 'x', the multiplication sign. A literal typed by hand is read from at most 31
// characters; a result's own number (`anyLength`) whatever its length, and a kept number is
// worth its full value.
char literalToken(ExpressionWork& work, const char* run, std::size_t length, bool anyLength,
                  const double* keptValue) {
    if (work.numberCount >= kNumberTableSize) return kInvalidToken;
    if (keptValue != nullptr) {
        work.numberTable[work.numberCount] = *keptValue;
        return static_cast<char>('a' + work.numberCount++);
    }
    if (!anyLength && length >= kTypedLiteralCapacity) return kInvalidToken;
    if (!assignText(work.literalText, run, length)) return kInvalidToken;
    work.numberTable[work.numberCount] = std::atof(work.literalText);
    return static_cast<char>('a' + work.numberCount++);
}

// The number literals of the expression as typed, one after the other, beside those of the
// token text: each literal there, and each 'X' or 'Y' (a "(1)" or "(2)"), is the next one
// here.
struct ExpressionNumbers {
    const char* text;
    std::size_t position = 0;

    // The next literal, [start, end); start == end when there is none.
    void next(std::size_t& start, std::size_t& end) {
        while (text[position] != '\0' && !isNumberChar(text[position]))
            ++position;
        start = position;
        while (isNumberChar(text[position]))
            ++position;
        end = position;
    }
};

// The full value of the literal run[0, length) when it is a kept number of the expression:
// the literal it stands beside there has the same text and is kept.
const double* keptValueOf(ExpressionNumbers& numbers, const KeptNumbers* kept, const char* run,
                          std::size_t length, double& value) {
    if (numbers.text == nullptr) return nullptr;
    std::size_t start = 0;
    std::size_t end = 0;
    numbers.next(start, end);
    if (kept == nullptr || end - start != length ||
        std::memcmp(numbers.text + start, run, length) != 0 ||
        !findKeptNumber(*kept, start, end, value)) {
        return nullptr;
    }
    return &value;
}

}  // namespace

const char* prepareExpression(ExpressionWork& work, const char* exprText) {
    std::size_t length = textLength(exprText);
    if (length > 0) {
        const char last = exprText[length - 1];
        if (last == '(' && length > 1) {
            length -= 2;
        } else if (isOneOf(last, kDanglingOperators)) {
            length -= 1;
        }
    }
    assignTruncated(work.workText, exprText, length);
    length = textLength(work.workText);
    for (int open = openParenthesisCount(work.workText); open > 0; --open) {
        putChar(work.workText, length, ')');
    }
    work.workText[length] = '\0';
    return replaceAll(work, work.workText, "()", "");
}

const char* replaceAll(ExpressionWork& work, const char* text, const char* pattern,
                       const char* replacement) {
    const std::size_t patternLength = textLength(pattern);
    const char* hit = patternLength > 0 ? std::strstr(text, pattern) : nullptr;
    if (hit == nullptr) return text;
    std::size_t length = 0;
    while (hit != nullptr) {
        for (; text < hit; ++text)
            putChar(work.replaceResult, length, *text);
        for (const char* r = replacement; *r != '\0'; ++r)
            putChar(work.replaceResult, length, *r);
        text = hit + patternLength;
        hit = std::strstr(text, pattern);
    }
    for (; *text != '\0'; ++text)
        putChar(work.replaceResult, length, *text);
    work.replaceResult[length] = '\0';
    return work.replaceResult;
}

const char* tokenizeExpression(ExpressionWork& work, const char* preparedText,
                               std::size_t resultLength, const char* exprText,
                               const KeptNumbers* kept) {
    work.numberCount = 0;
    if (preparedText[0] == '\0') {
        assignText(work.workText, "0");
        return work.workText;
    }
    assignTruncated(work.workText, replaceAll(work, preparedText, "(1)", "X"));
    assignTruncated(work.workText, replaceAll(work, work.workText, "(2)", "Y"));

    // Each literal shrinks to one letter in place: the write position never passes the read one.
    char* text = work.workText;
    std::size_t read = 0;
    std::size_t write = 0;
    ExpressionNumbers numbers{exprText};
    while (text[read] != '\0') {
        if (!isNumberChar(text[read])) {
            if (exprText != nullptr && (text[read] == 'X' || text[read] == 'Y')) {
                std::size_t start = 0;
                std::size_t end = 0;
                numbers.next(start, end);
            }
            text[write++] = text[read++];
            continue;
        }
        const std::size_t start = read;
        while (isNumberChar(text[read]))
            ++read;
        double value = 0.0;
        const double* keptValue = keptValueOf(numbers, kept, text + start, read - start, value);
        text[write++] =
            literalToken(work, text + start, read - start, start < resultLength, keptValue);
    }
    text[write] = '\0';
    return text;
}

}  // namespace quillo
