// Bytes -> the statistics reader. Refusals are exceptions of std::exception's family. A Stats
// that reads must write and read back to the same text and go on recording by kind, and the
// streaming reader must agree with the tree reader (on texts without repeated member names,
// where the two keep different ones of the repeats).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "RepeatedNames.h"
#include "engine/core/Json.h"
#include "player/Stats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<Statistics::Stats> stats;
    try {
        stats = Statistics::StatsFromJsonText(text);
    } catch (const std::exception&) {
    }
    std::optional<std::string> streamed;
    if (stats) {
        streamed = Statistics::ToJsonText(*stats);
        if (Statistics::ToJsonText(Statistics::StatsFromJsonText(*streamed)) != *streamed)
            __builtin_trap();
        int before = stats->PayRentEvaluation.Attempts();
        for (int kind = -1; kind <= 12; ++kind)
            stats->AddEvaluation(static_cast<PaymentEvents::Type>(kind), 2);
        if (stats->PayRentEvaluation.Attempts() != before + 1)
            __builtin_trap();
    }
    if (!FuzzSupport::HasRepeatedNames(text)) {
        std::optional<std::string> tree;
        try {
            tree = Engine::Json::Dump(
                Statistics::ToJson(Statistics::StatsFromJson(Engine::Json::Parse(text))));
        } catch (const std::exception&) {
        }
        if (streamed != tree)
            __builtin_trap();
    }
    return 0;
}
