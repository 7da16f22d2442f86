// The offline save's round trip: LocalSaveStorage::Write then Load of a save whose statistics
// hold 10,000 attempts, in a private temporary data folder. The game saves after every payment,
// so this is the cost a long game pays each time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Files.h"
#include "money/EuroDenominations.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/LocalSaveStorage.h"

namespace {

std::shared_ptr<Save> LongGameSave(int actions) {
    auto stats = std::make_shared<Statistics::Stats>();
    for (int i = 0; i < actions; ++i) {
        stats->AddEvaluation(static_cast<PaymentEvents::Type>(i % 11), i % 3);
    }
    stats->TotalSpendingsInEuro = 123456.75f;
    Calendar::Month month;
    for (int d = 1; d <= 31; ++d) {
        month.Days.push_back(
            {"Wednesday", d,
             d % 4 ? PaymentEvents::Type::NO_EVENT : PaymentEvents::Type::DINNER_EVENT});
    }
    month.FirstDay = month.Days.front();
    month.LastDay = month.Days.back();
    Money::MoneyBreakdown cash(0);
    for (const auto& d : Money::EuroDenominations::Common()) cash.AddDenomination(d, 3);
    return std::make_shared<Save>(month, 17, MonthEconomics(61234, 12000),
                                  Money::MoneyBreakdownExtensions::ToJson(cash),
                                  std::vector<std::string>{"FirstPayment", "Perfectionist"}, stats);
}

void BM_SaveRoundTrip(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "eb-bench-save-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    Engine::Files::SetDataDir(tmpl);
    auto save = LongGameSave(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!LocalSaveStorage::Write(save)) {
            state.SkipWithError("write failed");
            break;
        }
        auto loaded = LocalSaveStorage::Load();
        if (!loaded || loaded->Stats->PayRentEvaluation.Attempts() !=
                           save->Stats->PayRentEvaluation.Attempts()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(LocalSaveStorage::SaveFilePath()));
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_SaveRoundTrip)->Arg(10000)->Unit(benchmark::kMillisecond);

// The two halves without the file: where the time goes.
void BM_SaveToJson(benchmark::State& state) {
    auto save = LongGameSave(10000);
    for (auto _ : state) benchmark::DoNotOptimize(save->ToJson());
}
BENCHMARK(BM_SaveToJson)->Unit(benchmark::kMillisecond);

void BM_SaveFromJson(benchmark::State& state) {
    std::string text = LongGameSave(10000)->ToJson();
    for (auto _ : state) benchmark::DoNotOptimize(Save::FromJson(text));
}
BENCHMARK(BM_SaveFromJson)->Unit(benchmark::kMillisecond);

// The file alone: the same bytes through WriteAtomic (which flushes to the disk before the
// rename) and ReadText, without any JSON.
void BM_SaveFileOnly(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "eb-bench-file-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    std::filesystem::path file = std::filesystem::path(tmpl) / "offline-save.json";
    std::string text = LongGameSave(10000)->ToJson();
    for (auto _ : state) {
        Engine::Files::WriteAtomic(file, text);
        benchmark::DoNotOptimize(Engine::Files::ReadText(file));
    }
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_SaveFileOnly)->Unit(benchmark::kMillisecond);

}  // namespace
