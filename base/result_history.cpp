#include "base/result_history.h"

#include "base/fixed_text.h"

namespace quillo {

void addResult(ResultHistory& history, const wchar_t* expression, double value) {
    const int kept = history.count < kHistoryCapacity ? history.count : kHistoryCapacity - 1;
    for (int i = kept; i > 0; --i)
        history.entries[i] = history.entries[i - 1];
    assignTruncated(history.entries[0].expression, expression);
    history.entries[0].value = value;
    history.count = kept + 1;
}

}  // namespace quillo
