// The plain C interface of the time zone module (qz-zones.so: zones.cpp on date/tz), which qzchart
// loads at first use. Only C types cross it: qzchart carries its own static C++ runtime and the module
// uses the system's shared one, so neither may see the other's strings, allocations or exceptions.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Raised whenever a structure or a function of the table changes; the loader takes no other version.
#define QZ_ZONES_ABI 1
// The module's one exported symbol, QzZonesModuleTable (below).
#define QZ_ZONES_ENTRY "QzZonesModuleTable"
#define QZ_ZONES_MODULE "qz-zones.so"

// Room for any abbreviation of a zoneinfo file (zic holds all of a zone's in 50 bytes).
#define QZ_ZONES_ABBREVIATION_SIZE 64

struct QzZoneTime {
    int year, month, day, hour, minute, second;
};

struct QzZoneOffset {
    int totalSeconds, standardSeconds, saveSeconds;
    int dst, lmt;  // 0 or 1
    char abbreviation[QZ_ZONES_ABBREVIATION_SIZE];
};

struct QzZoneResult {
    int status;  // OffsetResult::Status as a number
    QzZoneOffset offset, later;
    QzZoneTime before, after;
    size_t messageLength;  // the whole message's length, which may exceed the caller's buffer
};

struct QzZonesTable {
    int abi;  // QZ_ZONES_ABI
    // The message goes to message[0..capacity) with a terminating zero, cut short when it does not fit;
    // the caller asks again with result->messageLength + 1 bytes then.
    void (*offsetAt)(const char* zone, size_t zoneLength, const QzZoneTime* local, QzZoneResult* result,
                     char* message, size_t capacity);
    int (*offsetAtUniversal)(const char* zone, size_t zoneLength, int64_t utcSeconds, QzZoneOffset* offset);
    int (*zoneExists)(const char* zone, size_t zoneLength);
    // The version's length; the text as the message of offsetAt.
    size_t (*tzdbVersion)(char* buffer, size_t capacity);
};

// The table of the module's functions, the same for the module's whole life.
const QzZonesTable* QzZonesModuleTable(void);
typedef const QzZonesTable* (*QzZonesEntry)(void);
}
