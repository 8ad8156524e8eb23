#include "engine/prepare.h"

#include <cstdlib>
#include <cstring>

#include "base/fixed_text.h"
#include "engine/expression_chars.h"

namespace quillo {

namespace {

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

constexpr char kDanglingOperators[] = {'+', '-', 'x', '/', signChar, '\0'};

// Writes one character into a fixed text, dropping what would not fit.
template <std::size_t N>
void putChar(char (&text)[N], std::size_t& length, char c) {
    if (length + 1 < N) text[length++] = c;
}

// Converts one literal into the table and returns its letter; letters stop at 'p', so they
// never reach 'x', the multiplication sign. A literal typed by hand is read from at most 31
// characters; a result's own number (`anyLength`) whatever its length.
char literalToken(ExpressionWork& work, const char* run, std::size_t length, bool anyLength) {
    if (work.numberCount >= kNumberTableSize) return kInvalidToken;
    if (!anyLength && length >= kTypedLiteralCapacity) return kInvalidToken;
    if (!assignText(work.literalText, run, length)) return kInvalidToken;
    work.numberTable[work.numberCount] = std::atof(work.literalText);
    return static_cast<char>('a' + work.numberCount++);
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
                               std::size_t resultLength) {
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
    while (text[read] != '\0') {
        if (!isNumberChar(text[read])) {
            text[write++] = text[read++];
            continue;
        }
        const std::size_t start = read;
        while (isNumberChar(text[read]))
            ++read;
        text[write++] = literalToken(work, text + start, read - start, start < resultLength);
    }
    text[write] = '\0';
    return text;
}

}  // namespace quillo
