// The time zone module's side of its C interface: zones.cpp's functions with their results copied into
// plain structures. Built with hidden visibility, so that only the entry is exported and the module's
// calls into zones.cpp never bind to the same-named functions of the program that loads it.
#include "places/zones_module.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "places/zones.h"

namespace {

using qz::places::LocalTime;
using qz::places::OffsetResult;
using qz::places::ZoneOffset;

// Copies text into buffer[0..capacity) with a terminating zero, cut short if need be; gives its length.
size_t CopyText(const std::string& text, char* buffer, size_t capacity) {
    if (capacity > 0) {
        const size_t n = std::min(text.size(), capacity - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return text.size();
}

QzZoneOffset ToC(const ZoneOffset& z) {
    QzZoneOffset c{};
    c.totalSeconds = z.totalSeconds;
    c.standardSeconds = z.standardSeconds;
    c.saveSeconds = z.saveSeconds;
    c.dst = z.dst ? 1 : 0;
    c.lmt = z.lmt ? 1 : 0;
    CopyText(z.abbreviation, c.abbreviation, sizeof c.abbreviation);
    return c;
}

QzZoneTime ToC(const LocalTime& t) {
    return QzZoneTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// Nothing thrown may leave the module: the caller's C++ runtime could not catch it.
void OffsetAtC(const char* zone, size_t zoneLength, const QzZoneTime* local, QzZoneResult* result,
               char* message, size_t capacity) noexcept {
    OffsetResult r;
    try {
        const LocalTime t{local->year, local->month, local->day, local->hour, local->minute, local->second};
        r = qz::places::OffsetAt(std::string_view(zone, zoneLength), t);
    } catch (const std::bad_alloc&) {
        r = OffsetResult{};
        r.message = "time zone database: out of memory";
    } catch (...) {
        r = OffsetResult{};
        r.message = "time zone database: failed";
    }
    *result = QzZoneResult{};
    result->status = static_cast<int>(r.status);
    result->offset = ToC(r.offset);
    result->later = ToC(r.later);
    result->before = ToC(r.before);
    result->after = ToC(r.after);
    result->messageLength = CopyText(r.message, message, capacity);
}

int OffsetAtUniversalC(const char* zone, size_t zoneLength, int64_t utcSeconds,
                       QzZoneOffset* offset) noexcept {
    try {
        const auto z = qz::places::OffsetAtUniversal(std::string_view(zone, zoneLength), utcSeconds);
        if (!z) return 0;
        *offset = ToC(*z);
        return 1;
    } catch (...) {
        return 0;
    }
}

int ZoneExistsC(const char* zone, size_t zoneLength) noexcept {
    try {
        return qz::places::ZoneExists(std::string_view(zone, zoneLength)) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

size_t TzdbVersionC(char* buffer, size_t capacity) noexcept {
    try {
        return CopyText(qz::places::TzdbVersion(), buffer, capacity);
    } catch (...) {
        return CopyText(std::string(), buffer, capacity);
    }
}

constexpr QzZonesTable kTable{QZ_ZONES_ABI, OffsetAtC, OffsetAtUniversalC, ZoneExistsC, TzdbVersionC};

}  // namespace

extern "C" __attribute__((visibility("default"))) const QzZonesTable* QzZonesModuleTable(void) {
    return &kTable;
}
