// What a screen reader is told after a change of the results: once, in the rows' words.
#include <gtest/gtest.h>

#include "app/painted_parts.h"

namespace quillo {
namespace {

TEST(HeardResults, EachChangeIsToldOnceInTheWordsOfWhatChanged) {
    struct Step {
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* line;
        bool error;
        const wchar_t* told;  // null: nothing new is told
    };
    const Step steps[] = {
        {L"Meter, 0.00", L"Foot, 0.00", L"", false, nullptr},  // the first look only notes
        {L"Meter, 0.00", L"Foot, 0.00", L"", false, nullptr},  // nothing changed
        {L"Meter, 7.00", L"Foot, 22.97", L"7", false, L"Meter, 7.00"},
        {L"Meter, 7.00", L"Foot, 22.97", L"7+", false, L"7+"},  // only the line
        {L"Meter, 7.00", L"Inch, 275.59", L"7+", false, L"Inch, 275.59"},
        {L"e", L"e", L"e", true, L"error"},
        {L"e", L"e", L"e", true, nullptr},
        {L"Meter, 0.00", L"Inch, 0.00", L"", false, L"Meter, 0.00"},
        {L"Meter, 0.00", L"Inch, 0.00", L"0", false, L"0"},
    };
    HeardResults heard;
    unsigned count = 0;
    for (const Step& step : steps) {
        const std::wstring names[2] = {step.first, step.second};
        noteHeardResults(heard, names, step.line, step.error);
        if (step.told == nullptr) {
            EXPECT_EQ(heard.count, count) << "nothing new after line " << step.line;
            continue;
        }
        EXPECT_EQ(heard.count, ++count);
        EXPECT_EQ(heard.text, step.told);
    }
}

}  // namespace
}  // namespace quillo
