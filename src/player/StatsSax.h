#pragma once
// Streaming forms of the statistics JSON. A long game holds tens of thousands of attempts, and
// the save is written after every payment: building a JSON tree for each attempt cost more than
// the rest of the save together. These read and write the same text as the tree-based forms in
// Stats.h, with the same rules (case-insensitive names, first of equal names wins, missing or
// null members empty, unknown members skipped whatever their shape, wrong types refused with
// Engine::Json::ReadError).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "player/Stats.h"

namespace Statistics {

// Appends ToJson(stats) as compact text.
void AppendJson(std::string& out, const Stats& stats);

// A SAX handler (nlohmann's event interface) that reads one Stats value: either a whole
// document, or forwarded the events of one member's value by an enclosing reader, which then
// stops forwarding once Done(). A null value reads as no Stats.
class StatsSaxReader {
public:
    using Value = Engine::Json::Value;

    bool Done() const { return done_; }
    // The Stats read; null when the value was null.
    std::unique_ptr<Stats> Take() { return std::move(stats_); }

    bool null();
    bool boolean(bool value);
    bool number_integer(Value::number_integer_t value);
    bool number_unsigned(Value::number_unsigned_t value);
    bool number_float(Value::number_float_t value, const Value::string_t& text);
    bool string(Value::string_t& value);
    bool binary(Value::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(Value::string_t& name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    enum class Frame : std::uint8_t { Stats, Evaluation, Actions, Action };
    // Where the next value goes.
    enum class Target : std::uint8_t {
        Root,
        Skip,
        Evaluation,
        Actions,
        TotalScore,
        PerfectPayments,
        TotalSpendings,
        TotalSavings,
        ActionElement,
        ActionType,
        ActionEvaluation,
    };

    // A scalar or the start of a container arrives for the current target; `kind` names it in
    // messages as nlohmann's type names do.
    void Scalar(const char* kind);
    void Integer(std::int64_t value, bool fitsInt64);
    void Finish();
    [[noreturn]] void Refuse(const char* expected, const char* got) const;
    // The name of the member or element the current target reads, for messages.
    const char* TargetName() const;

    std::unique_ptr<Stats> stats_;
    std::vector<Frame> frames_;
    Target target_ = Target::Root;
    // Depth inside a value being skipped; 0 when not skipping.
    std::size_t skipDepth_ = 0;
    EventEvaluation* evaluation_ = nullptr;
    Action action_;
    std::int32_t evaluationIndex_ = -1;
    // Members of the current object already taken (first of equal names wins).
    std::uint32_t seenStats_ = 0;
    std::uint8_t seenEvaluation_ = 0;
    std::uint8_t seenAction_ = 0;
    bool done_ = false;
};

}  // namespace Statistics
