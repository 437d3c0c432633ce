// The world atlas: about 171,000 places from the GeoNames gazetteer in an SQLite database, found by a
// few typed letters (any case, with or without accents, Latin or Cyrillic), best guess first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace qz::places {

// One place of the atlas. Texts are UTF-8.
struct Place {
    std::int64_t id = 0;          // GeoNames id (below 2^40), else a stable id made from the record
    std::string name;             // as the gazetteer writes it, "São Paulo"
    std::string asciiName;        // "Sao Paulo"; empty when the name is ASCII already or has no form
    std::string nameRu;           // Russian name where the data has one, else empty
    std::string region;           // first-level division, "England"; empty when unknown
    std::string country;          // ISO 3166-1 alpha-2 code, "GB"
    std::string countryName;      // "United Kingdom"
    std::string countryNameRu;    // "Великобритания"
    double latitude = 0.0;        // degrees, north positive
    double longitude = 0.0;       // degrees, east positive
    std::int64_t population = 0;  // 0 when unknown
    std::string zone;             // IANA zone name, "Europe/London"
};

// "London, England, United Kingdom": the name with its region and country, each left out when empty
// or the same as the part before it.
std::string PlaceLabel(const Place& place);

struct SearchOptions {
    std::string country;  // ISO code that the places must have ("GB"), empty for any
    int limit = 10;       // at most this many places (1..1000)
};

// Where the database was looked for and what went wrong, for a message naming the file.
struct AtlasError {
    std::string path;
    std::string message;
};

class Atlas {
  public:
    // Opens the database read-only; on failure returns nothing and fills error when given.
    static std::unique_ptr<Atlas> Open(const std::string& path, AtlasError* error = nullptr);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Places whose names have words beginning with the words of the query, in any order: "new y",
    // "sao paulo", "Москва", "rostov-na". Parts after a comma narrow the search to places whose country
    // (code, name or alias, in English or Russian) or region begins with them: "London, Canada",
    // "London, GB", "Springfield, Illinois". Old and foreign names count too ("Kiev", "Bombay",
    // "Ленинград"). Ranked by population weighted by how well the name matches: the place's own name
    // typed in full (x20) or beginning with the query (x1), an alternate spelling beginning with it or
    // any spelling containing its words (x0.05). An empty or unusable query finds nothing. Never throws.
    std::vector<Place> Search(std::string_view query, const SearchOptions& options = {}) const;

    std::optional<Place> FindById(std::int64_t id) const;

    // The place nearest to a point (degrees, north and east positive), by great-circle distance, with
    // that distance in kilometres; nothing only when the atlas is empty.
    struct NearestPlace {
        Place place;
        double kilometres = 0.0;
    };
    std::optional<NearestPlace> Nearest(double latitude, double longitude) const;

    std::int64_t PlaceCount() const;
    std::int64_t CountryCount() const;
    // Every zone name that some place uses, sorted.
    std::vector<std::string> Zones() const;
    // The provenance lines stored with the data.
    std::string Sources() const;

    const std::string& Path() const { return path_; }

  private:
    Atlas(sqlite3* db, std::string path);
    std::vector<std::int64_t> MatchIds(const std::string& names, const std::vector<std::string>& areas,
                                       const std::string& country, int limit, bool ownNamesOnly) const;
    std::vector<std::int64_t> ExactIds(const std::string& key, const std::vector<std::string>& areas,
                                       const std::string& country, int limit) const;
    std::vector<Place> Load(const std::vector<std::int64_t>& ids) const;
    std::optional<NearestPlace> NearestWithin(double latitude, double longitude, double band) const;

    sqlite3* db_;
    std::string path_;
};

// The database file: $QZ_ATLAS, else places.db beside the executable, else share/qz/places.db of the
// tree the executable sits in (<prefix>/bin/..), else the installed data folder.
std::string AtlasPath();

// The credit the GeoNames licence asks for, with the other sources, for the About box.
extern const char* const kAtlasCredit;

}  // namespace qz::places
