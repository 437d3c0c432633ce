// qzchart's time zone functions: zones.cpp and date/tz live in the module qz-zones.so, opened when a
// zone is first asked for, so that a chart with a numeric zone starts without the shared C++ runtime
// that date/tz needs. The module is looked for only at fixed places relative to the program's own file
// (beside it in the build tree, the installed library folder otherwise): no folder of the caller's or
// the environment's can make the program load other code.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "places/zones.h"
#include "places/zones_module.h"

#ifndef QZ_ZONES_INSTALLED_DIR
#error "QZ_ZONES_INSTALLED_DIR: the module's installed folder relative to the program's"
#endif

namespace qz::places {

namespace {

struct Module {
    const QzZonesTable* table = nullptr;
    std::string error;  // why there is no table
};

// The folder of the running program's file, symbolic links resolved; empty if the system does not say.
std::string ProgramFolder() {
    std::vector<char> buffer(512);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<size_t>(n));
            const size_t slash = path.rfind('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string LoadFailure(const std::string& why) {
    return "cannot load the time zone module " QZ_ZONES_MODULE ": " + why;
}

Module Load() {
    Module m;
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        m.error = LoadFailure("the program's own path is unknown");
        return m;
    }
    const std::string places[] = {folder + "/" QZ_ZONES_MODULE,
                                  folder + "/" QZ_ZONES_INSTALLED_DIR "/" QZ_ZONES_MODULE};
    for (const std::string& path : places) {
        // Lazily bound: the shared C++ runtime's thousand-odd functions are resolved only as date/tz
        // calls them (the module is linked with --no-undefined, so each one is there). Local: nothing
        // of the module or its libraries joins the program's own symbols.
        void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            m.error = LoadFailure(why ? why : path);
            // A module that is there and does not load is the fault to report; none is taken elsewhere.
            if (::access(path.c_str(), F_OK) == 0) break;
            continue;
        }
        const auto entry = reinterpret_cast<QzZonesEntry>(::dlsym(handle, QZ_ZONES_ENTRY));
        const QzZonesTable* table = entry ? entry() : nullptr;
        if (!table || table->abi != QZ_ZONES_ABI) {
            m.error = LoadFailure(path + ": not a time zone module of this program's version");
            ::dlclose(handle);
            break;
        }
        // Kept open for the process's life: its functions are called from any thread at any time.
        m.table = table;
        m.error.clear();
        return m;
    }
    return m;
}

// Opened once, whichever thread asks first; the others wait for it.
const Module& Loaded() {
    static const Module module = Load();
    return module;
}

std::string TextOf(const char* text, size_t capacity) {
    return std::string(text, ::strnlen(text, capacity));
}

ZoneOffset FromC(const QzZoneOffset& c) {
    ZoneOffset z;
    z.totalSeconds = c.totalSeconds;
    z.standardSeconds = c.standardSeconds;
    z.saveSeconds = c.saveSeconds;
    z.dst = c.dst != 0;
    z.lmt = c.lmt != 0;
    z.abbreviation = TextOf(c.abbreviation, sizeof c.abbreviation);
    return z;
}

LocalTime FromC(const QzZoneTime& c) {
    return LocalTime{c.year, c.month, c.day, c.hour, c.minute, c.second};
}

}  // namespace

OffsetResult OffsetAt(std::string_view zone, const LocalTime& local) {
    OffsetResult r;
    const Module& module = Loaded();
    if (!module.table) {
        r.status = OffsetResult::Status::unknownZone;
        r.message = module.error;
        return r;
    }
    const QzZoneTime t{local.year, local.month, local.day, local.hour, local.minute, local.second};
    QzZoneResult c{};
    char message[256];
    module.table->offsetAt(zone.data(), zone.size(), &t, &c, message, sizeof message);
    if (c.messageLength < sizeof message) {
        r.message.assign(message, c.messageLength);
    } else {
        std::string whole(c.messageLength + 1, '\0');
        module.table->offsetAt(zone.data(), zone.size(), &t, &c, whole.data(), whole.size());
        whole.resize(c.messageLength);
        r.message = std::move(whole);
    }
    r.status = static_cast<OffsetResult::Status>(c.status);
    r.offset = FromC(c.offset);
    r.later = FromC(c.later);
    r.before = FromC(c.before);
    r.after = FromC(c.after);
    return r;
}

std::optional<ZoneOffset> OffsetAtUniversal(std::string_view zone, std::int64_t utcSeconds) {
    const Module& module = Loaded();
    QzZoneOffset c{};
    if (!module.table || !module.table->offsetAtUniversal(zone.data(), zone.size(), utcSeconds, &c))
        return std::nullopt;
    return FromC(c);
}

bool ZoneExists(std::string_view zone) {
    const Module& module = Loaded();
    return module.table && module.table->zoneExists(zone.data(), zone.size()) != 0;
}

std::string TzdbVersion() {
    const Module& module = Loaded();
    if (!module.table) return std::string();
    char version[64];
    const size_t n = module.table->tzdbVersion(version, sizeof version);
    if (n < sizeof version) return std::string(version, n);
    std::string whole(n + 1, '\0');
    whole.resize(module.table->tzdbVersion(whole.data(), whole.size()));
    return whole;
}

}  // namespace qz::places
