// A recursive-descent evaluator over the finished expression text, with a running bound on
// the rounding error of a computation in double.
#include "fuzz/expression_oracle.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace quillo::fuzz {

namespace {

constexpr char kSign = '\xAC';  // the minus of a negative result written back as the expression
constexpr int kMostNumbers = 16;
constexpr std::size_t kLongestNumber = 31;
// Relative rounding of one operation: in double, and generously in long double.
constexpr long double kDoubleRounding = 0x1p-53L;
constexpr long double kLongRounding = 0x1p-62L;
// Beyond these magnitudes a double overflows or loses its relative precision.
constexpr long double kLargest = 1e300L;
constexpr long double kSmallest = 1e-280L;
// The engine cleans a sum of noise by moving it at most two units in the last place of its
// larger term (2^-51 of it), unless both terms are whole numbers up to 2^53.
constexpr long double kNoiseBand = 0x1p-51L;
constexpr long double kLargestExactWhole = 0x1p53L;

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

bool isOperator(char c) {
    return c == '+' || c == '-' || c == 'x' || c == '/' || c == kSign;
}

// The engine evaluates the expression while it is typed, finished in two steps: a last "("
// goes with the character before it, else one last operator goes; then the open groups
// are closed. So "5+" is worth 5, "3x(4+5" 27 and "2x(" 2.
std::string finished(const char* exprText) {
    std::string text(exprText);
    const std::size_t n = text.size();
    if (n > 1 && text.back() == '(') {
        text.resize(n - 2);
    } else if (n > 0 && isOperator(text.back())) {
        text.pop_back();
    }
    int open = 0;
    for (char c : text)
        open += c == '(' ? 1 : c == ')' ? -1 : 0;
    text.append(open > 0 ? open : 0, ')');
    return text;
}

struct Operand {
    long double value = 0;
    long double error = 0;
};

enum class Verdict { value, fails, unchecked };

class Parser {
  public:
    Parser(const std::string& text, const KeptNumbers* kept)
        : text_(text.c_str()), p_(text.c_str()), kept_(kept) {}

    OracleValue run() {
        const Operand result = sum();
        if (verdict_ == Verdict::value && *p_ != '\0') verdict_ = Verdict::unchecked;
        // Judged only for a plain expression: the engine evaluates others otherwise.
        if (verdict_ == Verdict::value && divisionByZero_) verdict_ = Verdict::fails;
        OracleValue v;
        v.kind = verdict_ == Verdict::value   ? OracleValue::Kind::value
                 : verdict_ == Verdict::fails ? OracleValue::Kind::fails
                                              : OracleValue::Kind::unchecked;
        v.value = result.value;
        v.error = result.error;
        return v;
    }

  private:
    bool stopped() const { return verdict_ != Verdict::value; }
    void stop(Verdict verdict) {
        if (!stopped()) verdict_ = verdict;
    }

    // The rounding of one operation's result, and the range a double can follow.
    Operand rounded(long double value, long double carried) {
        const long double magnitude = std::fabs(value);
        if (magnitude + carried > kLargest || (value != 0 && magnitude < kSmallest)) {
            stop(Verdict::unchecked);
        }
        // Exact operands and a result that a double holds: both computations are exact.
        if (carried == 0 && static_cast<long double>(static_cast<double>(value)) == value) {
            return {value, 0};
        }
        return {value,
                carried * (1 + kDoubleRounding) + magnitude * (kDoubleRounding + kLongRounding)};
    }

    static bool exactWhole(const Operand& x) {
        return x.error == 0 && std::fabs(x.value) <= kLargestExactWhole &&
               std::trunc(x.value) == x.value;
    }

    // How far the engine's cleaning of a sum can move it: two units in the last place of its
    // larger term (taken at its largest), and the rounding of the decimal back to a double.
    // Nothing for two exact whole numbers, or an exact 0.
    static long double noiseRounding(const Operand& a, const Operand& b, long double sum) {
        if (exactWhole(a) && exactWhole(b)) return 0;
        if (a.error == 0 && b.error == 0 && sum == 0) return 0;
        const long double larger =
            std::fmax(std::fabs(a.value) + a.error, std::fabs(b.value) + b.error);
        if (larger == 0) return 0;
        return larger * kNoiseBand * 1.0000001L + std::fabs(sum) * kDoubleRounding * 2;
    }

    Operand sum() {
        Operand a = product();
        while (!stopped() && (*p_ == '+' || *p_ == '-')) {
            const char op = *p_++;
            Operand b = product();
            if (op == '-') b.value = -b.value;
            const long double value = a.value + b.value;
            a = rounded(value, a.error + b.error + noiseRounding(a, b, value));
        }
        return a;
    }

    Operand product() {
        Operand a = signed_();
        while (!stopped() && (*p_ == 'x' || *p_ == '/')) {
            const char op = *p_++;
            const Operand b = signed_();
            if (stopped()) break;
            if (op == 'x') {
                const long double carried =
                    std::fabs(a.value) * b.error + std::fabs(b.value) * a.error + a.error * b.error;
                a = rounded(a.value * b.value, carried);
                continue;
            }
            if (b.value == 0 && b.error == 0) {
                divisionByZero_ = true;
                a = {};
                continue;
            }
            const long double divisor = std::fabs(b.value) - b.error;
            // A divisor that rounding could bring to 0 (or across it) is left unjudged.
            if (!(divisor > 0)) {
                stop(Verdict::unchecked);
                break;
            }
            const long double quotient = a.value / b.value;
            a = rounded(quotient, (a.error + std::fabs(quotient) * b.error) / divisor);
        }
        return a;
    }

    // A minus (the typed one or the sign of a result) or a plus where an operand is expected.
    Operand signed_() {
        if (*p_ == '-' || *p_ == kSign) {
            ++p_;
            Operand a = signed_();
            a.value = -a.value;
            return a;
        }
        if (*p_ == '+') {
            ++p_;
            return signed_();
        }
        return primary();
    }

    Operand primary() {
        if (*p_ == '(') {
            ++p_;
            const Operand a = sum();
            if (*p_ != ')') {
                stop(Verdict::unchecked);
                return a;
            }
            ++p_;
            return a;
        }
        if (!isNumberChar(*p_)) {
            // ")" or the end where an operand belongs: "5x()" and "(5+)" are no plain
            // expressions, whatever the engine makes of them.
            stop(Verdict::unchecked);
            return {};
        }
        const char* start = p_;
        while (isNumberChar(*p_))
            ++p_;
        // A number a result or Mr wrote is worth its full value while its text is as written
        // (finishing the text moves no number).
        double kept = 0;
        if (keptValue(start - text_, p_ - text_, kept)) return {kept, 0};
        // The longest leading part that reads as a number, as atof reads it ("." is 0).
        const std::string literal(start, p_);
        const long double value = std::strtold(literal.c_str(), nullptr);
        const double inDouble = std::strtod(literal.c_str(), nullptr);
        return {value, std::fabs(static_cast<long double>(inDouble) - value)};
    }

    bool keptValue(std::ptrdiff_t start, std::ptrdiff_t end, double& value) const {
        if (kept_ == nullptr) return false;
        for (std::int32_t i = 0; i < kept_->count; ++i) {
            if (kept_->entries[i].start == start && kept_->entries[i].end == end) {
                value = kept_->entries[i].value;
                return true;
            }
        }
        return false;
    }

    const char* text_;
    const char* p_;
    const KeptNumbers* kept_;
    Verdict verdict_ = Verdict::value;
    bool divisionByZero_ = false;
};

bool isKept(const KeptNumbers* kept, std::size_t start, std::size_t end) {
    if (kept == nullptr) return false;
    for (std::int32_t i = 0; i < kept->count; ++i) {
        if (static_cast<std::size_t>(kept->entries[i].start) == start &&
            static_cast<std::size_t>(kept->entries[i].end) == end) {
            return true;
        }
    }
    return false;
}

// The failures that do not depend on the structure: too many numbers, a number typed by hand
// of more than 31 characters (one that begins within the first resultLength characters, a
// result the engine wrote, is read at any length, and so is a kept number), and "x" or "/"
// where an operand is expected.
bool failsWhateverTheStructure(const std::string& text, std::size_t resultLength,
                               const KeptNumbers* kept) {
    int numbers = 0;
    bool operandExpected = true;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (isNumberChar(c)) {
            std::size_t end = i;
            while (end < text.size() && isNumberChar(text[end]))
                ++end;
            const bool tooLong =
                end - i > kLongestNumber && i >= resultLength && !isKept(kept, i, end);
            if (tooLong || ++numbers > kMostNumbers) {
                return true;
            }
            i = end;
            operandExpected = false;
            continue;
        }
        if (operandExpected && (c == 'x' || c == '/')) return true;
        if (c != '+' || !operandExpected) operandExpected = c == '(' || isOperator(c);
        ++i;
    }
    return false;
}

bool onlyExpressionChars(const char* text) {
    for (; *text != '\0'; ++text) {
        if (!isNumberChar(*text) && !isOperator(*text) && *text != '(' && *text != ')') {
            return false;
        }
    }
    return true;
}

// The value as a value display rounds it: two decimals from 1 in magnitude on, three
// significant digits below 1. Rounding so never decreases, so a value shown for some value
// in a range lies between the roundings of the range's ends.
long double displayRounding(long double value) {
    char text[400];
    if (value != 0 && std::fabs(value) < 1) {
        std::snprintf(text, sizeof text, "%.2Le", value);
    } else {
        std::snprintf(text, sizeof text, "%.2Lf", value);
    }
    return std::strtold(text, nullptr);
}

}  // namespace

OracleValue evaluateExpression(const char* exprText, std::size_t resultLength,
                               const KeptNumbers* kept) {
    OracleValue unchecked;
    // The lone sign is a number begun, not an expression.
    if (exprText[0] == '\0' || (exprText[0] == kSign && exprText[1] == '\0')) return unchecked;
    if (!onlyExpressionChars(exprText)) return unchecked;
    const std::string text = finished(exprText);
    if (text.find("(1)") != std::string::npos || text.find("(2)") != std::string::npos) {
        return unchecked;
    }
    OracleValue fails;
    fails.kind = OracleValue::Kind::fails;
    if (text.empty() || text == "()" || failsWhateverTheStructure(text, resultLength, kept)) {
        return fails;
    }
    return Parser(text, kept).run();
}

bool displayShows(const wchar_t* text, const OracleValue& v) {
    const bool error = std::wcscmp(text, L"e") == 0;
    if (v.kind != OracleValue::Kind::value) return error;
    if (error) return false;
    wchar_t* end = nullptr;
    const long double shown = std::wcstold(text, &end);
    if (end == text || *end != L'\0') return false;
    const long double margin = v.error * (1 + 1e-9L) + std::fabs(v.value) * 0x1p-60L;
    // The engine rounds the shortest decimal of the double, which lies within half a unit
    // in its last place of it.
    const long double shortest = margin + std::fabs(v.value) * 0x1p-52L;
    if (std::wcschr(text, L'e') != nullptr && std::fabs(shown) >= 1) {
        // Six significant digits, used only where two decimals do not fit 31 characters.
        return std::fabs(v.value) + margin > 9e26L &&
               std::fabs(shown - v.value) <= margin + std::fabs(v.value) * 5.000001e-6L;
    }
    // Below 1 the scientific form is used only where the decimals do not fit 31 characters.
    if (std::wcschr(text, L'e') != nullptr && std::fabs(v.value) - margin >= 1e-26L) return false;
    // The rounding is correct, so the value shown lies between those of the two bounds.
    return displayRounding(v.value - shortest) <= shown &&
           shown <= displayRounding(v.value + shortest);
}

}  // namespace quillo::fuzz
