// Fixed working storage of expression preparation and evaluation, reused by every refresh.
#pragma once

namespace quillo {

inline constexpr int kNumberTableSize = 16;

struct ExpressionWork {
    double numberTable[kNumberTableSize] = {};
    char workText[1024] = {};
    char replaceResult[512] = {};
    char literalText[32] = {};
    char preparedText[128] = {};
    char tokenText[128] = {};
    char postfixText[128] = {};
    bool evalError = false;
    double operandM = 0.0;
    double operandP = 0.0;
};

}  // namespace quillo
