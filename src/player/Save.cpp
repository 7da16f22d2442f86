/*
 * Turns a saved game into JSON text and back without building a tree for its statistics. Reading
 * passes over the text once: SaveSaxReader sends each parser event to the statistics reader, to
 * the tree, or nowhere while skipping. FromJson then reads the tree through FromJsonValue and
 * attaches the statistics last. Writing exists both as text and as a tree, so a new member has to
 * go into ToJson, ToJsonValue and FromJsonValue alike.
 */
#include "player/Save.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "money/MoneyBreakdownExtensions.h"
#include "player/StatsMembers.h"
#include "player/StatsSax.h"

namespace Json = Engine::Json;

namespace {

// Builds the tree of the save's text, except for its "Stats" member, whose events go to the
// streaming statistics reader instead: the bulk of a long game's save never becomes a tree.
// Only the first member named "Stats" (in any case) is read; later ones are skipped, as the
// tree reader would ignore them.
class SaveSaxReader {
public:
    using Value = Json::Value;

    // Complete only once parsing has finished; it holds no top-level "Stats" member.
    const Value& Root() const { return root_; }
    std::unique_ptr<Statistics::Stats> TakeStats() { return stats_.Take(); }

    bool null() {
        return Scalar(Value(nullptr), [&] { return stats_.null(); });
    }
    bool boolean(bool v) {
        return Scalar(Value(v), [&] { return stats_.boolean(v); });
    }
    bool number_integer(Value::number_integer_t v) {
        return Scalar(Value(v), [&] { return stats_.number_integer(v); });
    }
    bool number_unsigned(Value::number_unsigned_t v) {
        return Scalar(Value(v), [&] { return stats_.number_unsigned(v); });
    }
    bool number_float(Value::number_float_t v, const Value::string_t& text) {
        return Scalar(Value(v), [&] { return stats_.number_float(v, text); });
    }
    // Strings do not go through Scalar, which would need the text moved into a Value before it is
    // known whether the statistics reader wants it.
    bool string(Value::string_t& v) {
        if (statsActive_)
            return Forward([&] { return stats_.string(v); });
        if (Skipping(false))
            return true;
        Put(Value(std::move(v)));
        return true;
    }
    bool binary(Value::binary_t& v) {
        if (statsActive_)
            return Forward([&] { return stats_.binary(v); });
        if (Skipping(false))
            return true;
        Put(Value::binary(std::move(v)));
        return true;
    }
    bool start_object(std::size_t n) {
        if (statsActive_)
            return Forward([&] { return stats_.start_object(n); });
        if (Skipping(true))
            return true;
        // The container is placed in its parent while still empty and then filled through the
        // pointer, so closing it only has to pop the stack.
        stack_.push_back(Put(Value::object()));
        return true;
    }
    bool start_array(std::size_t n) {
        if (statsActive_)
            return Forward([&] { return stats_.start_array(n); });
        if (Skipping(true))
            return true;
        stack_.push_back(Put(Value::array()));
        return true;
    }
    bool end_object() {
        if (statsActive_)
            return Forward([&] { return stats_.end_object(); });
        // An end event can only close a container, so the depth alone decides; skipNext_ concerns
        // the start of a value.
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        stack_.pop_back();
        return true;
    }
    bool end_array() {
        if (statsActive_)
            return Forward([&] { return stats_.end_array(); });
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        stack_.pop_back();
        return true;
    }
    bool key(Value::string_t& name) {
        if (statsActive_)
            return Forward([&] { return stats_.key(name); });
        // Names inside a skipped value are dropped, which leaves key_ untouched.
        if (skipDepth_ > 0)
            return true;
        // A stack of one means the save's own object is the innermost open container; a "Stats"
        // name deeper down is an ordinary member.
        if (stack_.size() == 1 && Statistics::Detail::NameEquals(name, "Stats")) {
            if (statsSeen_) {
                skipNext_ = true;
            } else {
                // From the next event on, everything goes to the statistics reader until it
                // reports the value complete. Nothing is pushed on stack_ meanwhile, so the next
                // top-level name again finds a stack of one.
                statsSeen_ = statsActive_ = true;
            }
            return true;
        }
        // Held until the value's event arrives, when Put uses it as the member name.
        key_ = std::move(name);
        return true;
    }
    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        // The template parameter keeps the parser's concrete exception type, and a syntax error
        // leaves FromJson as an exception instead of a false result.
        throw error;
    }

private:
    template <typename F>
    bool Forward(F&& event) {
        bool ok = event();
        // Asked after the event, because that event may be the one that completes the statistics;
        // the next one then belongs to the save again.
        if (stats_.Done())
            statsActive_ = false;
        return ok;
    }
    // Shared path of the values that are cheap to build before their destination is known. The
    // event callback runs only while the statistics are being read.
    template <typename F>
    bool Scalar(Value value, F&& event) {
        if (statsActive_)
            return Forward(event);
        if (Skipping(false))
            return true;
        Put(std::move(value));
        return true;
    }
    // True while inside, or at the start of, a value being skipped.
    bool Skipping(bool opensContainer) {
        // Counts nesting so that the right end event stops the skipping. For a second "Stats"
        // holding {"a":[1]}, the depth goes 1 at the object, 2 at the array, then back to 1 and 0.
        if (skipDepth_ > 0) {
            if (opensContainer)
                ++skipDepth_;
            return true;
        }
        if (!skipNext_)
            return false;
        // Used up by the first event of the value, so this must be called just once per event. A
        // scalar ends the skipping here; a container continues it through skipDepth_.
        skipNext_ = false;
        if (opensContainer)
            skipDepth_ = 1;
        return true;
    }
    // Places a value in the open container (or as the root) and returns where it now lives.
    // Only the innermost open container grows, so the pointers on the stack stay valid.
    Value* Put(Value value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Value& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        // Creates the member, or reuses its slot when the same name came before, so the later
        // value replaces the earlier one.
        Value& slot = top[key_];
        slot = std::move(value);
        return &slot;
    }

    Value root_;
    // The open containers, outermost first; they point into root_, so the tree must not be moved
    // while parsing.
    std::vector<Value*> stack_;
    std::string key_;
    Statistics::StatsSaxReader stats_;
    bool statsActive_ = false;
    // Stays set after the statistics end, unlike statsActive_, so that a later "Stats" is
    // recognised as a repeat.
    bool statsSeen_ = false;
    bool skipNext_ = false;
    std::size_t skipDepth_ = 0;
};

}  // namespace

// The type is written ::MonthEconomics because the member of that name hides it inside the class.
// History is not a parameter and starts out default-initialised.
Save::Save(std::optional<Calendar::Month> month, std::int32_t currentDay,
           std::optional<::MonthEconomics> monthEconomics, std::string serializableMoneyBreakdown,
           std::vector<std::string> achievements, std::shared_ptr<Statistics::Stats> stats)
    : Month(std::move(month)),
      CurrentDay(currentDay),
      MonthEconomics(monthEconomics),
      SerializableMoneyBreakdown(std::move(serializableMoneyBreakdown)),
      Achievements(std::move(achievements)),
      Stats(std::move(stats)) {}

Json::Value Save::ToJsonValue() const {
    Json::Value out = Json::Value::object();
    // Absent parts are written as null rather than left out; FromJsonValue reads null and absent
    // alike.
    out["Month"] = Month ? Calendar::ToJson(*Month) : Json::Value(nullptr);
    out["CurrentDay"] = CurrentDay;
    out["MonthEconomics"] = MonthEconomics ? ::ToJson(*MonthEconomics) : Json::Value(nullptr);
    out["SerializableMoneyBreakdown"] = SerializableMoneyBreakdown;
    Json::Value achievements = Json::Value::array();
    for (const std::string& name : Achievements) achievements.push_back(name);
    out["Achievements"] = std::move(achievements);
    out["Stats"] = Stats ? Statistics::ToJson(*Stats) : Json::Value(nullptr);
    out["History"] = Statistics::ToJson(History);
    return out;
}

std::string Save::ToJson() const {
    // Written piece by piece: the statistics stream out without a tree (see StatsSax.h).
    std::string out = "{\"Month\":";
    out += Month ? Json::Dump(Calendar::ToJson(*Month)) : "null";
    out += ",\"CurrentDay\":";
    out += std::to_string(CurrentDay);
    out += ",\"MonthEconomics\":";
    out += MonthEconomics ? Json::Dump(::ToJson(*MonthEconomics)) : "null";
    out += ",\"SerializableMoneyBreakdown\":";
    // Dumped as a JSON string, which escapes the quotes inside: the cash text {"a":1} becomes
    // "{\"a\":1}".
    out += Json::Dump(Json::Value(SerializableMoneyBreakdown));
    out += ",\"Achievements\":";
    Json::Value achievements = Json::Value::array();
    for (const std::string& name : Achievements) achievements.push_back(name);
    out += Json::Dump(achievements);
    out += ",\"Stats\":";
    if (Stats) {
        // Appends straight to the output, so no second copy of the statistics text is made here.
        Statistics::AppendJson(out, *Stats);
    } else {
        out += "null";
    }
    out += ",\"History\":";
    out += Json::Dump(Statistics::ToJson(History));
    out += '}';
    return out;
}

Save Save::FromJson(std::string_view text) {
    SaveSaxReader reader;
    Json::Value::sax_parse(text.begin(), text.end(), &reader);
    Save save = FromJsonValue(reader.Root());
    // Attached after the tree was read, since the tree lacks them. When the reader has none, Stats
    // stays null and Player::LoadSave starts new ones.
    if (std::unique_ptr<Statistics::Stats> stats = reader.TakeStats())
        save.Stats = std::move(stats);
    return save;
}

namespace {

// The member, or nullptr when it is absent or null (both keep the empty value).
const Json::Value* Present(const Json::Value& object, std::string_view name) {
    const Json::Value* member = Json::Find(object, name);
    return member && !member->is_null() ? member : nullptr;
}

}  // namespace

// Fills a local record and returns it only at the end, so a member that raises leaves the caller
// with no half-read save.
Save Save::FromJsonValue(const Json::Value& value) {
    Json::AsObject(value, "Save");
    Save save;
    if (const Json::Value* month = Present(value, "Month")) {
        save.Month = Calendar::MonthFromJson(*month);
    }
    save.CurrentDay = Json::ReadInt32(value, "CurrentDay");
    if (const Json::Value* economics = Present(value, "MonthEconomics")) {
        save.MonthEconomics = MonthEconomicsFromJson(*economics);
    }
    save.SerializableMoneyBreakdown = Json::ReadString(value, "SerializableMoneyBreakdown");
    if (!save.SerializableMoneyBreakdown.empty()) {
        // Restoring the cash reads this text again later; a save is only good if it can.
        try {
            (void)Money::MoneyBreakdownExtensions::FromJson(save.SerializableMoneyBreakdown);
        } catch (const std::exception& e) {
            throw Json::ReadError(std::string("SerializableMoneyBreakdown: ") + e.what());
        }
    }
    if (const Json::Value* achievements = Present(value, "Achievements")) {
        for (const Json::Value& name : Json::AsArray(*achievements, "Achievements")) {
            save.Achievements.push_back(Json::AsString(name, "Achievements"));
        }
    }
    // Applies to a tree that still holds its statistics; coming from FromJson the member was
    // diverted, so nothing is found here.
    if (const Json::Value* stats = Present(value, "Stats")) {
        save.Stats = std::make_shared<Statistics::Stats>(Statistics::StatsFromJson(*stats));
    }
    // A save without this member keeps an empty history.
    if (const Json::Value* history = Present(value, "History")) {
        save.History = Statistics::PlayHistoryFromJson(*history);
    }
    return save;
}
