// The atlas database's layout, shared by the build tool that writes it and the library that reads it.
#pragma once

namespace qz::places {

// Raised whenever the tables or their meaning change, so that a stale database is refused.
inline constexpr int kAtlasSchemaVersion = 4;

// Places, their names for search (one row per spelling: name, ASCII name, Russian and other Cyrillic
// names), and the names of countries (with aliases and ISO codes) and first-level divisions that narrow
// a search. The name tables fold case and diacritics in their tokenizer; the build folds "ё" to "е"
// besides, as the search does with the query. Name rows are numbered from the most populous place
// down, so that a match read in rowid order comes ranked and a search can stop at its limit. The keys
// are the folded name, ASCII name and Russian name (fold.h), for the places whose whole name the user
// typed; `alternate` marks the other spellings, which rank lower. Places are indexed by latitude too, for
// the place nearest to typed coordinates.
inline constexpr const char* kAtlasSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE country(code TEXT PRIMARY KEY, name TEXT NOT NULL, name_ru TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE region(id INTEGER PRIMARY KEY, country TEXT NOT NULL, code TEXT NOT NULL, name TEXT NOT NULL);
CREATE TABLE zone(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE place(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  ascii TEXT NOT NULL,
  name_ru TEXT NOT NULL,
  region INTEGER,
  country TEXT NOT NULL,
  lat REAL NOT NULL,
  lon REAL NOT NULL,
  population INTEGER NOT NULL,
  zone INTEGER NOT NULL);
CREATE TABLE place_key(key TEXT NOT NULL, place INTEGER NOT NULL, PRIMARY KEY(key, place)) WITHOUT ROWID;
CREATE VIRTUAL TABLE place_name USING fts5(
  name, country, place UNINDEXED, region UNINDEXED, alternate UNINDEXED,
  tokenize = 'unicode61 remove_diacritics 2', prefix = '2 3');
CREATE VIRTUAL TABLE area_name USING fts5(
  name, country UNINDEXED, region UNINDEXED, tokenize = 'unicode61 remove_diacritics 2');
)sql";

}  // namespace qz::places
