// Undo and redo of key steps on the calculator: the depth, the redo that a new step ends, and
// the second value converted into the units chosen since.
#include "engine/undo_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/calculator_commands.h"
#include "engine/key_handler.h"
#include "keys/key_table.h"

namespace quillo {
namespace {

struct SteppedRun {
    std::unique_ptr<Calculator> calc = std::make_unique<Calculator>();
    std::unique_ptr<UndoSteps> steps = std::make_unique<UndoSteps>();

    SteppedRun() {
        initUnitCatalog(calc->units);
        calc->state.category = 1;  // Length: metre and centimetre
        calc->state.unitTwo[1] = 1;
        startWithValue(*calc);
    }
    // Each code is one step.
    void press(const std::string& codes) {
        for (char code : codes) {
            const UndoPoint before = undoPointOf(*calc);
            handleKey(*calc, code, findKey(code)->keyClass);
            recordStep(*steps, before, *calc);
        }
    }
    std::wstring expression() const { return calc->state.displayText; }
};

TEST(UndoSteps, TheLast32StepsAreUndoneAndEachRedone) {
    SteppedRun run;
    run.press("1+2+3+4+");  // 8 steps beyond the reach of the 32 that follow
    const std::wstring oldest = run.expression();
    run.press("5+6+7+8+9+1+2+3+4+5+6+7+8+9+1+2+");
    const std::wstring newest = run.expression();
    int undone = 0;
    while (undoStep(*run.steps, *run.calc))
        ++undone;
    EXPECT_EQ(undone, kUndoDepth);
    EXPECT_EQ(run.expression(), oldest);
    int redone = 0;
    while (redoStep(*run.steps, *run.calc))
        ++redone;
    EXPECT_EQ(redone, kUndoDepth);
    EXPECT_EQ(run.expression(), newest);
}

TEST(UndoSteps, AStepThatChangesNothingIsNoStepAndANewStepEndsTheRedo) {
    SteppedRun run;
    run.press("5+");
    run.press("+");  // a second operator is refused: nothing to undo for it
    ASSERT_TRUE(undoStep(*run.steps, *run.calc));
    EXPECT_EQ(run.expression(), L"5");
    run.press("6");
    EXPECT_FALSE(redoStep(*run.steps, *run.calc)) << "the undone \"+\" is gone";
    EXPECT_EQ(run.expression(), L"56");
}

TEST(UndoSteps, AnUndoneValueIsShownInTheUnitsChosenSince) {
    SteppedRun run;
    run.press("2=");
    run.press("C");
    ASSERT_TRUE(pickUnit(*run.calc, 1, 0));  // metre in both rows
    ASSERT_TRUE(undoStep(*run.steps, *run.calc));
    EXPECT_EQ(run.calc->state.currentValue, 2.0);
    EXPECT_STREQ(run.calc->state.valueTwoText, L"2.00");
    run.press("1/0");  // an error stays an error in any units
    ASSERT_STREQ(run.calc->state.valueTwoText, L"e");
    run.press("C");
    ASSERT_TRUE(undoStep(*run.steps, *run.calc));
    EXPECT_STREQ(run.calc->state.valueOneText, L"e");
    EXPECT_STREQ(run.calc->state.valueTwoText, L"e");
}

// A result longer than a typed number may be is read back after an undo as after "=".
TEST(UndoSteps, AnUndoneLongResultCanStillBeWorkedOn) {
    SteppedRun run;
    run.press("100000000000000x1000000000000000=");
    const std::wstring result = run.expression();
    ASSERT_GT(result.size(), 31u);
    run.press("C");
    ASSERT_TRUE(undoStep(*run.steps, *run.calc));
    ASSERT_EQ(run.expression(), result);
    run.press("+1");
    EXPECT_STRNE(run.calc->state.valueOneText, L"e") << "the result was read as a typed number";
}

}  // namespace
}  // namespace quillo
