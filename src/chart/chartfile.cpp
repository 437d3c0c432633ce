// Chart file reading and writing.
#include "chart/chartfile.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>

#include "chart/compute.h"
#include "chart/fields.h"
#include "chart/translate.h"

namespace qz::chart {

namespace {

// The rules of the values a chart can hold, from the field declarations the dialogs and qzchart use.
struct StoredRules {
    const ValueRule& year = FieldOf(FieldId::Date).values[0];
    const ValueRule& month = FieldOf(FieldId::Date).values[1];
    const ValueRule& day = FieldOf(FieldId::Date).values[2];
    const ValueRule& hour = FieldOf(FieldId::Time).values[0];
    const ValueRule& minute = FieldOf(FieldId::Time).values[1];
    const ValueRule& second = FieldOf(FieldId::Time).values[2];
    const ValueRule era = ItemRule(FieldId::Bc);
    const ValueRule dst = ItemRule(FieldId::Dst);
    const ValueRule lmt = ItemRule(FieldId::Lmt);
    const ValueRule& chartNumber = FieldOf(FieldId::ChartNumber).values[0];
    const ValueRule& gender = FieldOf(FieldId::Gender).values[0];
    const ValueRule& personType = FieldOf(FieldId::PersonType).values[0];
    const ValueRule& latDegrees = FieldOf(FieldId::Lat).values[0];
    const ValueRule& latMinutes = FieldOf(FieldId::Lat).values[1];
    const ValueRule& lonDegrees = FieldOf(FieldId::Lon).values[0];
    const ValueRule& lonMinutes = FieldOf(FieldId::Lon).values[1];
    const ValueRule west = ItemRule(FieldId::Lon);
    const ValueRule south = ItemRule(FieldId::Lat);
    // The zone as stored: hours east, or (without signed zones, at a western longitude) west as a
    // positive number, as older files have it.
    const ValueRule& zone = FieldOf(FieldId::Zone).values[0];
    const ValueRule& period = FieldOf(FieldId::Period).values[0];
    const ValueRule& ayanamsa = FieldOf(FieldId::Ayanamsa).values[0];
    const ValueRule& yearType = FieldOf(FieldId::YearType).values[0];
};

const StoredRules& Rules() {
    static const StoredRules rules;
    return rules;
}

class FieldWriter {
  public:
    explicit FieldWriter(Archive& ar) : ar_(ar) {}
    void Text(const char* f, const std::string& v) { At(f).WriteText(v); }
    void Int(const char* f, int v, const ValueRule* = nullptr) { At(f).WriteInt32(v); }
    void Byte(const char* f, std::uint8_t v, const ValueRule*) { At(f).WriteByte(v); }
    void Flag(const char* f, std::int8_t v, const ValueRule&) {
        At(f).WriteByte(static_cast<std::uint8_t>(v));
    }
    void Float(const char* f, float v, const ValueRule&) { At(f).WriteFloat(v); }
    void Double(const char* f, double v, const ValueRule&) { At(f).WriteDouble(v); }
    // Only the low 32 bits of the time stamp have a place in the file.
    void Stamp(const char* f, std::int64_t v) { At(f).WriteUInt32(static_cast<std::uint32_t>(v)); }

  private:
    Archive& At(const char* f) {
        ar_.SetField(f);
        return ar_;
    }
    Archive& ar_;
};

// Reads the fields and, when checking, refuses a value no chart holds as a format error at the field.
class FieldReader {
  public:
    FieldReader(Archive& ar, bool check) : ar_(ar), check_(check) {}
    void Text(const char* f, std::string& v) {
        const std::size_t at = At(f);
        v = ar_.ReadText();
        if (!check_) return;
        if (const std::string fault = TextFault(v); !fault.empty()) throw ArchiveError(f, at, fault);
    }
    void Int(const char* f, int& v, const ValueRule* rule = nullptr) {
        const std::size_t at = At(f);
        v = ar_.ReadInt32();
        if (rule) CheckWhole(f, at, v, *rule);
    }
    void Byte(const char* f, std::uint8_t& v, const ValueRule* rule) {
        const std::size_t at = At(f);
        v = ar_.ReadByte();
        if (rule) CheckWhole(f, at, v, *rule);
    }
    void Flag(const char* f, std::int8_t& v, const ValueRule& rule) {
        const std::size_t at = At(f);
        v = static_cast<std::int8_t>(ar_.ReadByte());
        CheckWhole(f, at, v, rule);
    }
    void Float(const char* f, float& v, const ValueRule& rule) {
        const std::size_t at = At(f);
        v = ar_.ReadFloat();
        CheckReal(f, at, v, Shortest(v), rule);
    }
    void Double(const char* f, double& v, const ValueRule& rule) {
        const std::size_t at = At(f);
        v = ar_.ReadDouble();
        CheckReal(f, at, v, Shortest(v), rule);
    }
    // Sign-extended from the 32 bits of the file.
    void Stamp(const char* f, std::int64_t& v) {
        At(f);
        v = ar_.ReadInt32();
    }

  private:
    std::size_t At(const char* f) {
        ar_.SetField(f);
        return ar_.Offset();
    }
    void CheckWhole(const char* f, std::size_t at, long long v, const ValueRule& rule) const {
        if (check_ && !rule.Holds(static_cast<double>(v)))
            throw ArchiveError(f, at, rule.Outside(std::to_string(v)));
    }
    void CheckReal(const char* f, std::size_t at, double v, const std::string& shown,
                   const ValueRule& rule) const {
        if (!check_ || rule.Holds(v)) return;
        throw ArchiveError(f, at, std::isfinite(v) ? rule.Outside(shown) : rule.NotNumber(shown));
    }
    // The shortest text that reads back as v: 2.2e+10 for the float nearest 2.2e10.
    template <class Real>
    static std::string Shortest(Real v) {
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return ec == std::errc() ? std::string(buf, end) : std::string("?");
    }
    Archive& ar_;
    bool check_;
};

// The one field sequence of a chart file, for both directions. The latitude degrees appear twice: a
// reader keeps the second copy, which follows the longitude minutes.
template <class Io, class Doc>
void TransferFields(Io& io, Doc& d) {
    const StoredRules& r = Rules();
    io.Text("field 1 (m_strName)", d.m_strName);
    io.Text("field 2 (m_strSecondName)", d.m_strSecondName);
    io.Text("field 3 (m_strPlace)", d.m_strPlace);
    io.Int("field 4 (m_natal.nYear)", d.m_natal.nYear, &r.year);
    io.Int("field 5 (m_natal.nMonth)", d.m_natal.nMonth, &r.month);
    io.Int("field 6 (m_natal.nDay)", d.m_natal.nDay, &r.day);
    io.Int("field 7 (m_natal.nHour)", d.m_natal.nHour, &r.hour);
    io.Int("field 8 (m_natal.nMinute)", d.m_natal.nMinute, &r.minute);
    io.Int("field 9 (m_natal.nSecond)", d.m_natal.nSecond, &r.second);
    io.Int("field 10 (m_natal.nDst)", d.m_natal.nDst, &r.dst);
    io.Int("field 11 (m_natal.nLmt)", d.m_natal.nLmt, &r.lmt);
    io.Int("field 12 (m_natal.nEra)", d.m_natal.nEra, &r.era);
    io.Int("field 13 (m_nChartNumber)", d.m_nChartNumber, &r.chartNumber);
    io.Int("field 14 (m_nGender)", d.m_nGender, &r.gender);
    io.Int("field 15 (m_nPersonType)", d.m_nPersonType, &r.personType);
    io.Byte("field 16 (m_natalPlace.nLatDeg)", d.m_natalPlace.nLatDeg, nullptr);  // replaced by field 20
    io.Byte("field 17 (m_natalPlace.nLatMin)", d.m_natalPlace.nLatMin, &r.latMinutes);
    io.Byte("field 18 (m_natalPlace.nLonDeg)", d.m_natalPlace.nLonDeg, &r.lonDegrees);
    io.Byte("field 19 (m_natalPlace.nLonMin)", d.m_natalPlace.nLonMin, &r.lonMinutes);
    io.Byte("field 20 (m_natalPlace.nLatDeg)", d.m_natalPlace.nLatDeg, &r.latDegrees);
    io.Flag("field 21 (m_natalPlace.bWest)", d.m_natalPlace.bWest, r.west);
    io.Flag("field 22 (m_natalPlace.bSouth)", d.m_natalPlace.bSouth, r.south);
    io.Float("field 23 (m_natalPlace.fZone)", d.m_natalPlace.fZone, r.zone);
    io.Int("field 24 (m_natalPlace.nPlaceIndex)", d.m_natalPlace.nPlaceIndex);
    io.Text("field 25 (m_strTransitName)", d.m_strTransitName);
    io.Text("field 26 (m_strTransitPlace)", d.m_strTransitPlace);
    io.Int("field 27 (m_transit.nYear)", d.m_transit.nYear, &r.year);
    io.Int("field 28 (m_transit.nMonth)", d.m_transit.nMonth, &r.month);
    io.Int("field 29 (m_transit.nDay)", d.m_transit.nDay, &r.day);
    io.Int("field 30 (m_transit.nHour)", d.m_transit.nHour, &r.hour);
    io.Int("field 31 (m_transit.nMinute)", d.m_transit.nMinute, &r.minute);
    io.Int("field 32 (m_transit.nSecond)", d.m_transit.nSecond, &r.second);
    io.Int("field 33 (m_transit.nDst)", d.m_transit.nDst, &r.dst);
    io.Int("field 34 (m_transit.nLmt)", d.m_transit.nLmt, &r.lmt);
    io.Int("field 35 (m_transit.nEra)", d.m_transit.nEra, &r.era);
    io.Byte("field 36 (m_transitPlace.nLatDeg)", d.m_transitPlace.nLatDeg, nullptr);  // replaced by field 40
    io.Byte("field 37 (m_transitPlace.nLatMin)", d.m_transitPlace.nLatMin, &r.latMinutes);
    io.Byte("field 38 (m_transitPlace.nLonDeg)", d.m_transitPlace.nLonDeg, &r.lonDegrees);
    io.Byte("field 39 (m_transitPlace.nLonMin)", d.m_transitPlace.nLonMin, &r.lonMinutes);
    io.Byte("field 40 (m_transitPlace.nLatDeg)", d.m_transitPlace.nLatDeg, &r.latDegrees);
    io.Flag("field 41 (m_transitPlace.bWest)", d.m_transitPlace.bWest, r.west);
    io.Flag("field 42 (m_transitPlace.bSouth)", d.m_transitPlace.bSouth, r.south);
    io.Float("field 43 (m_transitPlace.fZone)", d.m_transitPlace.fZone, r.zone);
    io.Int("field 44 (m_transitPlace.nPlaceIndex)", d.m_transitPlace.nPlaceIndex);
    io.Double("field 45 (m_dPeriodDays)", d.m_dPeriodDays, r.period);
    io.Int("field 46 (m_nAyanamsaType)", d.m_nAyanamsaType, &r.ayanamsa);
    io.Int("field 47 (m_nYearType)", d.m_nYearType, &r.yearType);
    io.Stamp("field 48 (m_tCreated)", d.m_tCreated);
    io.Text("field 49 (m_strNotes)", d.m_strNotes);
}

void StoreFields(Archive& ar, const CQZDoc& doc) {
    FieldWriter w(ar);
    TransferFields(w, doc);
    ar.SetField("");
}

std::vector<std::uint8_t> FieldBytes(const CQZDoc& doc) {
    Archive ar;
    StoreFields(ar, doc);
    return ar.Bytes();
}

// The one case the older reading gets wrong: a zone east of Greenwich at a western longitude.
bool EastZoneInTheWest(const PlaceData& place) {
    return place.bWest == 1 && place.fZone > 0.0f;
}

// What goes into the block when doc is saved with these fields. Signed zones only where they change
// the reading, so that every other chart keeps the bytes it always had. An entry of a newer version
// whose value may depend on the fields (an atlas place, say) goes back only beside the fields it was
// read with: once they are edited here it could contradict them.
ChartExtension ExtensionToSave(const CQZDoc& doc, std::span<const std::uint8_t> fields) {
    const ChartExtension& held = doc.m_extension;
    ChartExtension ext;
    ext.signedZones =
        held.signedZones && (EastZoneInTheWest(doc.m_natalPlace) || EastZoneInTheWest(doc.m_transitPlace));
    // The engine of a precise chart; a classic chart saves the bytes it always did.
    if (held.engine == 1) {
        ext.engine = 1;
        ext.node = held.node == 1 ? 1 : 0;
    }
    ext.natalAtlas = held.natalAtlas;
    ext.transitAtlas = held.transitAtlas;
    const bool fieldsAsRead = Fnv1a64(fields) == held.fieldsDigest;
    for (const ExtensionEntry& e : held.unknown) {
        if (fieldsAsRead || (e.tag & kTagKeptThroughEdits) != 0) ext.unknown.push_back(e);
    }
    return ext;
}

void Store(Archive& ar, const CQZDoc& doc) {
    const std::size_t start = ar.Bytes().size();
    StoreFields(ar, doc);
    const std::span<const std::uint8_t> fields(ar.Bytes().data() + start, ar.Bytes().size() - start);
    const std::vector<std::uint8_t> block = EncodeExtension(ExtensionToSave(doc, fields));
    ar.WriteBytes(block);
}

// Reads the fields and the block into staged; returns the block's warning.
std::string Load(Archive& ar, CQZDoc& staged, bool check = true) {
    FieldReader r(ar, check);
    TransferFields(r, staged);
    ar.SetField("");
    ExtensionRead read = DecodeExtension(ar.ReadRest());
    staged.m_extension = std::move(read.ext);
    if (!staged.m_extension.unknown.empty()) staged.m_extension.fieldsDigest = Fnv1a64(FieldBytes(staged));
    return read.warning;
}

// "cannot read "<path>": <why>" in the interface's language: pattern has %1 for the path, %2 for why.
std::string Problem(const char* pattern, const std::filesystem::path& path, const std::string& why) {
    return Args(Translate("ChartFile", pattern), {path.string(), why});
}

// ""<path>": <what>", the same way.
std::string Named(const std::filesystem::path& path, const std::string& what) {
    std::string s = "\"";
    s += path.string();
    s += "\": ";
    s += what;
    return s;
}

}  // namespace

std::vector<std::uint8_t> StoreChart(const CQZDoc& doc) {
    Archive ar;
    Store(ar, doc);
    return ar.Bytes();
}

std::string LoadChartInput(std::span<const std::uint8_t> bytes, CQZDoc& doc) {
    Archive ar(bytes);
    CQZDoc staged = doc;
    std::string warning = Load(ar, staged);
    doc = std::move(staged);
    return warning;
}

std::string LoadChartInputUnchecked(std::span<const std::uint8_t> bytes, CQZDoc& doc) {
    Archive ar(bytes);
    CQZDoc staged = doc;
    std::string warning = Load(ar, staged, false);
    doc = std::move(staged);
    return warning;
}

std::string Serialize(Archive& ar, CQZDoc& doc) {
    if (ar.IsStoring()) {
        Store(ar, doc);
        return {};
    }
    CQZDoc staged = doc;
    std::string warning = Load(ar, staged);
    ComputeChart(staged);
    doc = std::move(staged);
    return warning;
}

FileResult LoadChartFile(const std::filesystem::path& path, CQZDoc& doc) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ReadRegularFile(path, kChartFileMaxBytes, QZ_TR_NOOP("ChartFile", "chart file"), bytes, why)) {
        return {false, Problem(QZ_TR_NOOP("ChartFile", "cannot read \"%1\": %2"), path, why)};
    }
    FileResult result;
    try {
        Archive ar(bytes);
        const std::string warning = Serialize(ar, doc);
        if (!warning.empty()) result.warning = Named(path, warning);
    } catch (const ArchiveError& e) {
        return {false, Problem(QZ_TR_NOOP("ChartFile", "cannot load \"%1\": %2"), path, e.what()), {}};
    }
    return result;
}

FileResult CheckChartFile(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ReadRegularFile(path, kChartFileMaxBytes, QZ_TR_NOOP("ChartFile", "chart file"), bytes, why)) {
        return {false, Problem(QZ_TR_NOOP("ChartFile", "cannot read \"%1\": %2"), path, why)};
    }
    try {
        CQZDoc scratch;
        LoadChartInput(bytes, scratch);
    } catch (const ArchiveError& e) {
        return {false, Problem(QZ_TR_NOOP("ChartFile", "cannot load \"%1\": %2"), path, e.what())};
    }
    return {};
}

FileResult SaveChartFile(const std::filesystem::path& path, const CQZDoc& doc) {
    const std::vector<std::uint8_t> bytes = StoreChart(doc);
    if (bytes.size() > kChartFileMaxBytes) {
        return {false,
                Problem(QZ_TR_NOOP("ChartFile", "cannot save \"%1\": %2"), path,
                        Args(QZ_TR("ChartFile", "the chart has %1 bytes, more than the %2 of any chart file"),
                             {std::to_string(bytes.size()), std::to_string(kChartFileMaxBytes)}))};
    }
    return WriteFileAtomically(path, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

}  // namespace qz::chart
