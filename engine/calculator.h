// Calculator: the one state record of a run together with the unit catalogue, the working
// storage of evaluation and the history of results. The application owns exactly one for its whole
// run.
#pragma once

#include "base/calc_state.h"
#include "base/result_history.h"
#include "convert/unit_catalog.h"
#include "engine/expression_work.h"

namespace quillo {

struct Calculator {
    CalcState state;
    UnitCatalog units;
    ExpressionWork work;
    ResultHistory history;
};

}  // namespace quillo
