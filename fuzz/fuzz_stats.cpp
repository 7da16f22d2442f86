// Bytes -> the statistics reader. Refusals are exceptions of std::exception's family. A Stats
// that reads must write and read back to the same text and go on recording by kind, and the
// streaming reader must agree with the tree reader (on texts without repeated member names,
// where the two keep different ones of the repeats).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "player/Stats.h"

namespace {

bool HasRepeatedNames(std::string_view text) {
    std::vector<std::set<std::string>> names;
    bool repeated = false;
    try {
        (void)Engine::Json::Value::parse(
            text.begin(), text.end(),
            [&](int depth, nlohmann::json::parse_event_t event, Engine::Json::Value& parsed) {
                auto d = static_cast<size_t>(depth);
                if (event == nlohmann::json::parse_event_t::object_start) {
                    if (names.size() <= d + 1)
                        names.resize(d + 2);
                    names[d + 1].clear();
                } else if (event == nlohmann::json::parse_event_t::key) {
                    if (names.size() <= d)
                        names.resize(d + 1);
                    if (!names[d].insert(parsed.get<std::string>()).second)
                        repeated = true;
                }
                return true;
            });
    } catch (const std::exception&) {
    }
    return repeated;
}

}  // namespace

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
    if (!HasRepeatedNames(text)) {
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
