// Benchmarks of the calculator engine: one key through handleKey and refresh over a typical
// session, and the evaluation of an expression that fills the expression line. Each also
// counts the heap allocations made while it runs (the goal is none).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "base/fixed_text.h"
#include "engine/calculator.h"
#include "engine/key_handler.h"
#include "engine/refresh.h"
#include "keys/key_table.h"

// Every allocation of the process, the C library's own included, passes through these.
namespace {
std::size_t allocationCount = 0;
}

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) {
    ++allocationCount;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++allocationCount;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ++allocationCount;
    return __libc_realloc(block, size);
}
}

namespace quillo {
namespace {

// 20 keys: entry, parentheses, operators, percent, results, and "C" to start over.
constexpr char kSession[] = "12.5x(3+4)-7%=/2+8=C";
constexpr int kSessionKeys = sizeof kSession - 1;
static_assert(kSessionKeys == 20);

// 127 characters, 16 literals, nested groups, every operator.
constexpr char kLongExpression[] =
    "((12345.6789+3.25125)x(7654.3215-2.515)/(1.5875+0.625)-(8.7505x(31.1255+4.75)/2.5)+(9.5125"
    "-6.125)x(2.55+1.25625)%-(7.525/2.25))";
static_assert(sizeof kLongExpression - 1 == 127);

void addAllocationCounter(benchmark::State& state, std::size_t allocations, double perRun) {
    state.counters["allocs_per_run"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * perRun);
}

void BM_KeyInSession(benchmark::State& state) {
    auto calc = std::make_unique<Calculator>();
    startWithValue(*calc);
    const KeyDef* keys[kSessionKeys];
    for (int i = 0; i < kSessionKeys; ++i)
        keys[i] = findKey(kSession[i]);
    const std::size_t allocationsBefore = allocationCount;
    for (auto _ : state) {
        for (const KeyDef* key : keys)
            handleKey(*calc, key->code, key->keyClass);
        benchmark::DoNotOptimize(calc->state.currentValue);
    }
    addAllocationCounter(state, allocationCount - allocationsBefore, kSessionKeys);
    state.counters["per_key"] = benchmark::Counter(
        kSessionKeys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeyInSession)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_Evaluate127Characters(benchmark::State& state) {
    auto calc = std::make_unique<Calculator>();
    assignText(calc->state.exprText, kLongExpression);
    assignText(calc->state.displayText, kLongExpression);
    refresh(*calc, true);
    if (calc->work.evalError) state.SkipWithError("the expression does not evaluate");
    const std::size_t allocationsBefore = allocationCount;
    for (auto _ : state) {
        refresh(*calc, true);
        benchmark::DoNotOptimize(calc->state.currentValue);
    }
    addAllocationCounter(state, allocationCount - allocationsBefore, 1);
}
BENCHMARK(BM_Evaluate127Characters)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quillo

BENCHMARK_MAIN();
