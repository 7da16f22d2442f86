#pragma once
// A numbered sequence of offline saves, each one a little different from the one before: the
// day index is the number, the statistics grow by one attempt, the month's spending, the cash
// and the list of achievements change with it. Every field can be checked against the number,
// so a reader can tell a whole save of the sequence from a torn or foreign one, and which
// write of the sequence it is.
#include <cstdint>
#include <optional>

#include "player/Save.h"

namespace SaveWriter {

// The save after `previous` (number previous->CurrentDay + 1), or number 1 without one. The
// statistics are a grown copy: `previous` is left as it was.
Save NextSave(const Save* previous);

// The number of `save` when every field is what that number of the sequence holds; none
// when any field is not.
std::optional<std::int32_t> SequenceNumber(const Save& save);

}  // namespace SaveWriter
