// Breaking the monthly salary into a random mix, the largest job the money model does at the
// start of each month; also the JSON round trip the save does with the player's cash.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "money/MoneyBreakdownExtensions.h"
#include "money/MoneyManager.h"

namespace {

void BM_GenerateSalary(benchmark::State& state) {
    Engine::Random::Seed(1);
    Money::MoneyManager manager;
    for (auto _ : state) {
        auto breakdown = manager.GenerateRandomBreakdown(800.0f, false);
        benchmark::DoNotOptimize(breakdown);
    }
}
BENCHMARK(BM_GenerateSalary);

void BM_GenerateSalaryAllDenominations(benchmark::State& state) {
    Engine::Random::Seed(1);
    Money::MoneyManager manager;
    manager.useCommonDenominations = false;
    for (auto _ : state) {
        auto breakdown = manager.GenerateRandomBreakdown(800.0f, false);
        benchmark::DoNotOptimize(breakdown);
    }
}
BENCHMARK(BM_GenerateSalaryAllDenominations);

void BM_BreakdownJsonRoundTrip(benchmark::State& state) {
    Engine::Random::Seed(1);
    Money::MoneyManager manager;
    const auto cash = manager.GenerateRandomBreakdown(800.0f, false);
    for (auto _ : state) {
        auto back = Money::MoneyBreakdownExtensions::FromJson(
            Money::MoneyBreakdownExtensions::ToJson(*cash));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_BreakdownJsonRoundTrip);

}  // namespace
