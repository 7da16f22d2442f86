/*
 * Keeps one reader function for the whole program and calls it at each query, so nothing here
 * stores a position that could grow old.
 */
#include "rest/CalendarPositionSource.h"

#include <utility>

namespace {
CalendarPositionSource::Reader& Registered() {
    // Built on first use, so registering works even during static initialisation.
    static CalendarPositionSource::Reader reader;
    return reader;
}
}  // namespace

void CalendarPositionSource::Register(Reader reader) {
    Registered() = std::move(reader);
}

void CalendarPositionSource::Unregister() {
    Registered() = nullptr;
}

std::optional<CalendarPosition> CalendarPositionSource::Current() {
    const Reader& reader = Registered();
    return reader ? reader() : std::nullopt;
}
