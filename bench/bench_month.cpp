// Generating a month with the shipped event library: once with one generator, and as the
// calendar does it, with a new generator (and a fresh seed) for every month.
#include <benchmark/benchmark.h>

#include "calendar/MonthGenerator.h"
#include "engine/core/Resources.h"

namespace {

const PaymentEvents::Event_Library& ShippedLibrary() {
    static const PaymentEvents::Event_Library library = [] {
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        return PaymentEvents::Event_Library::LoadFromResources();
    }();
    return library;
}

void BM_GenerateMonth31(benchmark::State& state) {
    Calendar::MonthGenerator generator(ShippedLibrary(), 1u);
    Calendar::Day previous{"Sunday", 30, PaymentEvents::Type::NO_EVENT};
    int count = 0;
    for (auto _ : state) {
        Calendar::Month month = generator.GenerateMonth(31, previous, count++);
        previous = month.LastDay;
        benchmark::DoNotOptimize(month);
    }
}
BENCHMARK(BM_GenerateMonth31);

void BM_NewGeneratorAndMonth31(benchmark::State& state) {
    Calendar::Day previous{"Sunday", 30, PaymentEvents::Type::NO_EVENT};
    std::uint32_t seed = 1;
    for (auto _ : state) {
        Calendar::MonthGenerator generator(ShippedLibrary(), seed++);
        Calendar::Month month = generator.GenerateMonth(31, previous, 0);
        previous = month.LastDay;
        benchmark::DoNotOptimize(month);
    }
}
BENCHMARK(BM_NewGeneratorAndMonth31);

}  // namespace
