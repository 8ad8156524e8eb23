// Outside text quoted for messages: control characters replaced, long texts cut.
#include "base/quoted_text.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(QuotedTextTest, ControlCharactersBecomeQuestionMarksAndLongTextsAreCut) {
    const std::string forty(kQuotedTextLength, 'Q');
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"USD", "\"USD\""},
        {"", "\"\""},
        {"U\nS\rD\t", "\"U?S?D?\""},
        {"\x1B[2J\x1B]0;x\x07", "\"?[2J?]0;x?\""},
        {"a\x7F"
         "b\xC2\x9B"
         "c",
         "\"a?b?c\""},  // DEL and the C1 CSI
        {"a\xE2\x80\xAE"
         "b\xE2\x80\xA8"
         "c",
         "\"a?b?c\""},                        // right-to-left override, line separator
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},   // other characters stay
        {"bad \xFF byte", "\"bad ? byte\""},  // no UTF-8
        {forty, "\"" + forty + "\""},
        {forty + "R", "\"" + forty + "...\""},
        {std::string(1000, '\n'), "\"" + std::string(kQuotedTextLength, '?') + "...\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedText(c.text), c.quoted) << c.text;
    EXPECT_EQ(quotedText(std::wstring_view(L"\u00D7\n")), L"\"\u00D7?\"");
    EXPECT_EQ(withoutControlCharacters("Could not resolve host: a\r\nb"),
              "Could not resolve host: a??b");
}

}  // namespace
}  // namespace quillo
