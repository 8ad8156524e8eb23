// Expression preparation: finishing an unfinished expression and turning it into tokens.
#pragma once

#include <cstddef>

#include "engine/expression_work.h"

namespace quillo {

// Drops a dangling end (an operator, or an opening parenthesis with the character before it),
// closes the open parentheses and removes empty pairs. The result lies in the working storage.
const char* prepareExpression(ExpressionWork& work, const char* exprText);

// Every occurrence of pattern replaced, left to right, without searching replaced text again.
// Returns text itself when the pattern does not occur, else work.replaceResult (text must not
// be that buffer).
const char* replaceAll(ExpressionWork& work, const char* text, const char* pattern,
                       const char* replacement);

// "(1)" becomes 'X', "(2)" becomes 'Y' and every number literal the next letter from 'a',
// its value stored in work.numberTable (work.numberCount of them). A literal of more than 31
// characters is marked kInvalidToken, unless it begins within the first resultLength
// characters, a result that the program wrote, which is read at any length. A literal that
// is a kept number of exprText (the expression preparedText was made from) is worth its
// full value. An empty text gives the unconverted "0". The result lies in work.workText.
const char* tokenizeExpression(ExpressionWork& work, const char* preparedText,
                               std::size_t resultLength = 0, const char* exprText = nullptr,
                               const KeptNumbers* kept = nullptr);

}  // namespace quillo
