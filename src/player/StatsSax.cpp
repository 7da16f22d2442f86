/*
 * Writes the statistics as compact JSON text and reads them back event by event, without a tree.
 * While reading, target_ says where the next value goes: key() sets it from the member name, the
 * value handlers store through it, and Finish() resets it for the enclosing container. frames_
 * holds the open containers that are being read, whereas skipDepth_ counts the nesting inside an
 * ignored value. The opening of the root object creates the Stats that the later events fill. A
 * reader serves one value, since nothing sets done_ back.
 */
#include "player/StatsSax.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "player/StatsMembers.h"

namespace Statistics {
namespace Json = Engine::Json;
using Detail::kEvaluations;
using Detail::NameEquals;

namespace {

// The longest value, -9223372036854775808, takes 20 characters, so the buffer has room and the
// error code of to_chars needs no check.
void AppendInt(std::string& out, std::int64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Order matters: key() pairs these names by index with its array of targets, and TargetName()
// picks them by index too.
constexpr const char* kNumberNames[] = {"PerfectPayments", "TotalSpendingsInEuro",
                                        "TotalSavingsPerMonth"};

}  // namespace

// Has to stay in step with ToJson(const Stats&): a member added, renamed or moved there needs the
// same change here, or the two forms write different text. Text already in the string is kept, so
// this can write into the middle of a larger record.
void AppendJson(std::string& out, const Stats& stats) {
    // Enough for the names and punctuation of a record without actions, about 800 characters; long
    // lists still make the string grow.
    out.reserve(out.size() + 1024);
    out += '{';
    for (const auto& member : kEvaluations) {
        const EventEvaluation& evaluation = stats.*member.field;
        out += '"';
        out += member.name;
        out += "\":{\"Actions\":[";
        bool first = true;
        for (const Action& action : evaluation.Actions()) {
            out += first ? "{\"Type\":" : ",{\"Type\":";
            first = false;
            AppendInt(out, static_cast<std::int32_t>(action.Type));
            out += ",\"Evaluation\":";
            AppendInt(out, action.Evaluation);
            out += '}';
        }
        out += "],\"TotalScore\":";
        AppendInt(out, evaluation.TotalScore());
        out += ",\"Attempts\":";
        AppendInt(out, evaluation.Attempts());
        // The comma is right after the last evaluation too, because PerfectPayments follows.
        out += "},";
    }
    out += "\"PerfectPayments\":";
    AppendInt(out, stats.PerfectPayments);
    out += ",\"TotalSpendingsInEuro\":";
    // Uses the tree's own float conversion, so both forms print the same digits.
    out += Json::Dump(Json::FromFloat(stats.TotalSpendingsInEuro));
    out += ",\"TotalSavingsPerMonth\":";
    AppendInt(out, stats.TotalSavingsPerMonth);
    out += '}';
}

// --- reading ---------------------------------------------------------------------------------

const char* StatsSaxReader::TargetName() const {
    switch (target_) {
        case Target::Root:
            return "Stats";
        case Target::Evaluation:
            return kEvaluations[static_cast<size_t>(evaluationIndex_)].name;
        case Target::Actions:
            return "Actions";
        case Target::TotalScore:
            return "TotalScore";
        case Target::PerfectPayments:
            return kNumberNames[0];
        case Target::TotalSpendings:
            return kNumberNames[1];
        case Target::TotalSavings:
            return kNumberNames[2];
        case Target::ActionElement:
            return "Action";
        case Target::ActionType:
            return "Type";
        case Target::ActionEvaluation:
            return "Evaluation";
        case Target::Skip:
            break;
    }
    // Skip is not refused anywhere, so this is only a fallback.
    return "value";
}

// Does not return, which the switches in Scalar() and null() rely on: their refusing cases have no
// break and would otherwise fall through.
void StatsSaxReader::Refuse(const char* expected, const char* got) const {
    throw Json::ReadError(std::string(TargetName()) + ": expected " + expected + ", got " + got);
}

// The value for the current target is complete: back to the enclosing container.
void StatsSaxReader::Finish() {
    // With no container open, the root value itself has ended. Inside the Actions array the next
    // value is another element; inside an object nothing is wanted until key() chooses a target,
    // so the target rests on Skip.
    if (frames_.empty()) {
        done_ = true;
        return;
    }
    target_ = frames_.back() == Frame::Actions ? Target::ActionElement : Target::Skip;
}

// A scalar that is not a number (kind "string", "boolean", "binary"), or a number that the
// target cannot take.
void StatsSaxReader::Scalar(const char* kind) {
    switch (target_) {
        case Target::Skip:
            Finish();
            return;
        case Target::Root:
        case Target::Evaluation:
        case Target::ActionElement:
            Refuse("object", kind);
        case Target::Actions:
            Refuse("array", kind);
        case Target::TotalSpendings:
            Refuse("number", kind);
        // The integer targets end here: a string for TotalScore gives "TotalScore: expected
        // integer, got string".
        default:
            Refuse("integer", kind);
    }
}

bool StatsSaxReader::null() {
    if (skipDepth_ > 0)
        return true;
    switch (target_) {
        // A null member counts as absent, but a null list element would be an attempt without
        // content, so it is refused.
        case Target::ActionElement:
            Refuse("object", "null");
        // stats_ is still unset here, so Take() returns null and the caller decides whether that
        // is an error.
        case Target::Root:
            done_ = true;  // no Stats
            return true;
        default:
            // Null members keep their empty values; nothing to store.
            Finish();
            return true;
    }
}

bool StatsSaxReader::boolean(bool) {
    if (skipDepth_ == 0)
        Scalar("boolean");
    return true;
}

bool StatsSaxReader::string(Value::string_t&) {
    if (skipDepth_ == 0)
        Scalar("string");
    return true;
}

bool StatsSaxReader::binary(Value::binary_t&) {
    if (skipDepth_ == 0)
        Scalar("binary");
    return true;
}

void StatsSaxReader::Integer(std::int64_t value, bool fitsInt64) {
    if (target_ == Target::TotalSpendings) {
        // Through double, as the tree reader converts numbers.
        stats_->TotalSpendingsInEuro = static_cast<float>(static_cast<double>(value));
        Finish();
        return;
    }
    bool isIntTarget = target_ == Target::TotalScore || target_ == Target::PerfectPayments ||
                       target_ == Target::TotalSavings || target_ == Target::ActionType ||
                       target_ == Target::ActionEvaluation;
    if (!isIntTarget) {
        Scalar("number");
        return;
    }
    // Checked before the narrowing cast: 2147483647 is accepted, 2147483648 refused.
    if (!fitsInt64 || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        Refuse("32-bit integer", "number");
    }
    auto v = static_cast<std::int32_t>(value);
    switch (target_) {
        case Target::TotalScore:
            evaluation_->totalScore_ = v;
            break;
        case Target::PerfectPayments:
            stats_->PerfectPayments = v;
            break;
        case Target::TotalSavings:
            stats_->TotalSavingsPerMonth = v;
            break;
        case Target::ActionType:
            action_.Type = static_cast<PaymentEvents::Type>(v);
            break;
        // Only ActionEvaluation is left, given the isIntTarget test above.
        default:
            action_.Evaluation = v;
            break;
    }
    Finish();
}

bool StatsSaxReader::number_integer(Value::number_integer_t value) {
    if (skipDepth_ == 0)
        Integer(value, true);
    return true;
}

bool StatsSaxReader::number_unsigned(Value::number_unsigned_t value) {
    if (skipDepth_ > 0)
        return true;
    // nlohmann reports 12 as unsigned, -12 as signed and 12.0 as float, so three handlers serve
    // this target. It is handled before the signed conversion below, so an amount above the int64
    // maximum is still taken.
    if (target_ == Target::TotalSpendings) {
        stats_->TotalSpendingsInEuro = static_cast<float>(static_cast<double>(value));
        Finish();
        return true;
    }
    bool fits = value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A value too large for int64 travels as 0 with the flag false: an integer target refuses it
    // because of the flag, and a skipped member ignores it.
    Integer(fits ? static_cast<std::int64_t>(value) : 0, fits);
    return true;
}

bool StatsSaxReader::number_float(Value::number_float_t value, const Value::string_t&) {
    if (skipDepth_ > 0)
        return true;
    if (target_ != Target::TotalSpendings) {
        // Integer members refuse fractions; containers refuse numbers.
        if (target_ == Target::Skip) {
            Finish();
            return true;
        }
        // The spelling decides, not the value: 2.0 arrives as a float and is refused for
        // TotalScore, although 2 is accepted.
        Scalar("number");
        return true;
    }
    // Must come before the cast, since converting a double outside float's range is undefined.
    // 1e38 passes, 1e39 is refused.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        Refuse("single-precision number", "number");
    }
    stats_->TotalSpendingsInEuro = static_cast<float>(value);
    Finish();
    return true;
}

bool StatsSaxReader::start_object(std::size_t) {
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    switch (target_) {
        case Target::Skip:
            // The ignored value's own opening counts as 1. For {"a":[1]} the depth runs 1, 2, 1,
            // 0, and only at 0 does Finish() resume normal reading.
            skipDepth_ = 1;
            return true;
        case Target::Root:
            stats_ = std::make_unique<Stats>();
            frames_.push_back(Frame::Stats);
            seenStats_ = 0;
            break;
        case Target::Evaluation:
            // Points into the Stats that stats_ owns, so Take() has to wait for Done():
            // end_object() still appends through this pointer.
            evaluation_ = &(*stats_.*kEvaluations[static_cast<size_t>(evaluationIndex_)].field);
            frames_.push_back(Frame::Evaluation);
            seenEvaluation_ = 0;
            break;
        case Target::ActionElement:
            // Back to the defaults, so that an element lacking Type or Evaluation does not inherit
            // them from the element before.
            action_ = Action{};
            frames_.push_back(Frame::Action);
            seenAction_ = 0;
            break;
        default:
            // Scalar() throws for all targets that get here, such as Actions or TotalScore.
            Scalar("object");
            return true;
    }
    target_ = Target::Skip;  // until a key names a member worth reading
    return true;
}

bool StatsSaxReader::start_array(std::size_t) {
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    if (target_ == Target::Skip) {
        skipDepth_ = 1;
    } else if (target_ == Target::Actions) {
        frames_.push_back(Frame::Actions);
        target_ = Target::ActionElement;
    } else {
        Scalar("array");
    }
    return true;
}

bool StatsSaxReader::key(Value::string_t& name) {
    if (skipDepth_ > 0)
        return true;
    // Set first, so that unknown and repeated names leave through the returns below with their
    // value skipped.
    target_ = Target::Skip;
    switch (frames_.back()) {
        case Frame::Stats: {
            // Bits 0-10 the evaluations, 11-13 the three numbers; a name seen before is skipped.
            for (size_t i = 0; i < kEvaluations.size(); ++i) {
                if (!NameEquals(name, kEvaluations[i].name))
                    continue;
                if (seenStats_ & (1u << i))
                    return true;
                seenStats_ |= 1u << i;
                // Kept for start_object(), which opens this evaluation, and for TargetName() in
                // messages.
                evaluationIndex_ = static_cast<std::int32_t>(i);
                target_ = Target::Evaluation;
                return true;
            }
            constexpr Target numbers[] = {Target::PerfectPayments, Target::TotalSpendings,
                                          Target::TotalSavings};
            for (size_t i = 0; i < 3; ++i) {
                if (!NameEquals(name, kNumberNames[i]))
                    continue;
                // TotalSavingsPerMonth has i = 2 and so gets bit 11 + 2 = 13, clear of the
                // evaluations' bits.
                std::uint32_t bit = 1u << (kEvaluations.size() + i);
                if (seenStats_ & bit)
                    return true;
                seenStats_ |= bit;
                target_ = numbers[i];
                return true;
            }
            return true;
        }
        case Frame::Evaluation:
            // A name is marked as seen before its value arrives, so a null uses it up: after
            // "TotalScore":null, a later "TotalScore":5 is skipped and the total stays 0.
            if (NameEquals(name, "Actions") && !(seenEvaluation_ & 1)) {
                seenEvaluation_ |= 1;
                target_ = Target::Actions;
            } else if (NameEquals(name, "TotalScore") && !(seenEvaluation_ & 2)) {
                seenEvaluation_ |= 2;
                target_ = Target::TotalScore;
            }
            return true;
        case Frame::Action:
            if (NameEquals(name, "Type") && !(seenAction_ & 1)) {
                seenAction_ |= 1;
                target_ = Target::ActionType;
            } else if (NameEquals(name, "Evaluation") && !(seenAction_ & 2)) {
                seenAction_ |= 2;
                target_ = Target::ActionEvaluation;
            }
            return true;
        case Frame::Actions:
            break;  // arrays have no keys
    }
    return true;
}

bool StatsSaxReader::end_object() {
    if (skipDepth_ > 0) {
        if (--skipDepth_ == 0)
            Finish();
        return true;
    }
    Frame frame = frames_.back();
    // Popped before Finish(), which looks at the top frame: closing an action uncovers Actions and
    // the next element is expected, while closing the root leaves no frame and sets done_.
    frames_.pop_back();
    if (frame == Frame::Action) {
        // As written: a stored list is taken over whole, not filtered by kind.
        evaluation_->actions_.push_back(action_);
    } else if (frame == Frame::Evaluation) {
        evaluation_ = nullptr;
    }
    Finish();
    return true;
}

bool StatsSaxReader::end_array() {
    if (skipDepth_ > 0) {
        if (--skipDepth_ == 0)
            Finish();
        return true;
    }
    // An array that was not skipped can only be Actions, as start_array() pushes a frame for no
    // other target.
    frames_.pop_back();  // the Actions array
    Finish();
    return true;
}

}  // namespace Statistics
