// Chart file reading and writing.
#include "chart/chartfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "chart/compute.h"

namespace qz::chart {

namespace {

class FieldWriter {
  public:
    explicit FieldWriter(Archive& ar) : ar_(ar) {}
    void Text(const char* f, const std::string& v) { At(f).WriteText(v); }
    void Int(const char* f, int v) { At(f).WriteInt32(v); }
    void Byte(const char* f, std::uint8_t v) { At(f).WriteByte(v); }
    void Flag(const char* f, std::int8_t v) { At(f).WriteByte(static_cast<std::uint8_t>(v)); }
    void Float(const char* f, float v) { At(f).WriteFloat(v); }
    void Double(const char* f, double v) { At(f).WriteDouble(v); }
    // Only the low 32 bits of the time stamp have a place in the file.
    void Stamp(const char* f, std::int64_t v) { At(f).WriteUInt32(static_cast<std::uint32_t>(v)); }

  private:
    Archive& At(const char* f) {
        ar_.SetField(f);
        return ar_;
    }
    Archive& ar_;
};

class FieldReader {
  public:
    explicit FieldReader(Archive& ar) : ar_(ar) {}
    void Text(const char* f, std::string& v) { v = At(f).ReadText(); }
    void Int(const char* f, int& v) { v = At(f).ReadInt32(); }
    void Byte(const char* f, std::uint8_t& v) { v = At(f).ReadByte(); }
    void Flag(const char* f, std::int8_t& v) { v = static_cast<std::int8_t>(At(f).ReadByte()); }
    void Float(const char* f, float& v) { v = At(f).ReadFloat(); }
    void Double(const char* f, double& v) { v = At(f).ReadDouble(); }
    // Sign-extended from the 32 bits of the file.
    void Stamp(const char* f, std::int64_t& v) { v = At(f).ReadInt32(); }

  private:
    Archive& At(const char* f) {
        ar_.SetField(f);
        return ar_;
    }
    Archive& ar_;
};

// The one field sequence of a chart file, for both directions. The latitude degrees appear twice: a
// reader keeps the second copy, which follows the longitude minutes.
template <class Io, class Doc>
void TransferFields(Io& io, Doc& d) {
    io.Text("field 1 (m_strName)", d.m_strName);
    io.Text("field 2 (m_strSecondName)", d.m_strSecondName);
    io.Text("field 3 (m_strPlace)", d.m_strPlace);
    io.Int("field 4 (m_natal.nYear)", d.m_natal.nYear);
    io.Int("field 5 (m_natal.nMonth)", d.m_natal.nMonth);
    io.Int("field 6 (m_natal.nDay)", d.m_natal.nDay);
    io.Int("field 7 (m_natal.nHour)", d.m_natal.nHour);
    io.Int("field 8 (m_natal.nMinute)", d.m_natal.nMinute);
    io.Int("field 9 (m_natal.nSecond)", d.m_natal.nSecond);
    io.Int("field 10 (m_natal.nDst)", d.m_natal.nDst);
    io.Int("field 11 (m_natal.nLmt)", d.m_natal.nLmt);
    io.Int("field 12 (m_natal.nEra)", d.m_natal.nEra);
    io.Int("field 13 (m_nChartNumber)", d.m_nChartNumber);
    io.Int("field 14 (m_nGender)", d.m_nGender);
    io.Int("field 15 (m_nPersonType)", d.m_nPersonType);
    io.Byte("field 16 (m_natalPlace.nLatDeg)", d.m_natalPlace.nLatDeg);
    io.Byte("field 17 (m_natalPlace.nLatMin)", d.m_natalPlace.nLatMin);
    io.Byte("field 18 (m_natalPlace.nLonDeg)", d.m_natalPlace.nLonDeg);
    io.Byte("field 19 (m_natalPlace.nLonMin)", d.m_natalPlace.nLonMin);
    io.Byte("field 20 (m_natalPlace.nLatDeg)", d.m_natalPlace.nLatDeg);
    io.Flag("field 21 (m_natalPlace.bWest)", d.m_natalPlace.bWest);
    io.Flag("field 22 (m_natalPlace.bSouth)", d.m_natalPlace.bSouth);
    io.Float("field 23 (m_natalPlace.fZone)", d.m_natalPlace.fZone);
    io.Int("field 24 (m_natalPlace.nPlaceIndex)", d.m_natalPlace.nPlaceIndex);
    io.Text("field 25 (m_strTransitName)", d.m_strTransitName);
    io.Text("field 26 (m_strTransitPlace)", d.m_strTransitPlace);
    io.Int("field 27 (m_transit.nYear)", d.m_transit.nYear);
    io.Int("field 28 (m_transit.nMonth)", d.m_transit.nMonth);
    io.Int("field 29 (m_transit.nDay)", d.m_transit.nDay);
    io.Int("field 30 (m_transit.nHour)", d.m_transit.nHour);
    io.Int("field 31 (m_transit.nMinute)", d.m_transit.nMinute);
    io.Int("field 32 (m_transit.nSecond)", d.m_transit.nSecond);
    io.Int("field 33 (m_transit.nDst)", d.m_transit.nDst);
    io.Int("field 34 (m_transit.nLmt)", d.m_transit.nLmt);
    io.Int("field 35 (m_transit.nEra)", d.m_transit.nEra);
    io.Byte("field 36 (m_transitPlace.nLatDeg)", d.m_transitPlace.nLatDeg);
    io.Byte("field 37 (m_transitPlace.nLatMin)", d.m_transitPlace.nLatMin);
    io.Byte("field 38 (m_transitPlace.nLonDeg)", d.m_transitPlace.nLonDeg);
    io.Byte("field 39 (m_transitPlace.nLonMin)", d.m_transitPlace.nLonMin);
    io.Byte("field 40 (m_transitPlace.nLatDeg)", d.m_transitPlace.nLatDeg);
    io.Flag("field 41 (m_transitPlace.bWest)", d.m_transitPlace.bWest);
    io.Flag("field 42 (m_transitPlace.bSouth)", d.m_transitPlace.bSouth);
    io.Float("field 43 (m_transitPlace.fZone)", d.m_transitPlace.fZone);
    io.Int("field 44 (m_transitPlace.nPlaceIndex)", d.m_transitPlace.nPlaceIndex);
    io.Double("field 45 (m_dPeriodDays)", d.m_dPeriodDays);
    io.Int("field 46 (m_nAyanamsaType)", d.m_nAyanamsaType);
    io.Int("field 47 (m_nYearType)", d.m_nYearType);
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
std::string Load(Archive& ar, CQZDoc& staged) {
    FieldReader r(ar);
    TransferFields(r, staged);
    ar.SetField("");
    ExtensionRead read = DecodeExtension(ar.ReadRest());
    staged.m_extension = std::move(read.ext);
    if (!staged.m_extension.unknown.empty()) staged.m_extension.fieldsDigest = Fnv1a64(FieldBytes(staged));
    return read.warning;
}

// "<verb> "<path>": <why>", built piecewise (GCC 12 warns falsely on chained operator+ here).
std::string Problem(const char* verb, const std::filesystem::path& path, const std::string& why) {
    std::string s = verb;
    s += " \"";
    s += path.string();
    s += "\": ";
    s += why;
    return s;
}

// ""<path>": <what>", the same way.
std::string Named(const std::filesystem::path& path, const std::string& what) {
    std::string s = "\"";
    s += path.string();
    s += "\": ";
    s += what;
    return s;
}

std::string SystemReason(int err) {
    return std::generic_category().message(err);
}

// Reads a whole regular file; the buffer is never larger than the file.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = SystemReason(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = SystemReason(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = SystemReason(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // the file shrank while we read it
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return true;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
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
    if (!ReadWholeFile(path, bytes, why)) return {false, Problem("cannot read", path, why)};
    FileResult result;
    try {
        Archive ar(bytes);
        const std::string warning = Serialize(ar, doc);
        if (!warning.empty()) result.warning = Named(path, warning);
    } catch (const ArchiveError& e) {
        return {false, Problem("cannot load", path, e.what()), {}};
    }
    return result;
}

FileResult SaveChartFile(const std::filesystem::path& path, const CQZDoc& doc) {
    const std::vector<std::uint8_t> bytes = StoreChart(doc);
    return WriteFileAtomically(path, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

FileResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const auto fail = [&](const std::string& why) {
        return FileResult{false, Problem("cannot save", path, why), {}};
    };

    // A link is followed, so that the file it names is the one replaced.
    std::filesystem::path target = path;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        target = std::filesystem::weakly_canonical(path, ec);
        if (ec) return fail(ec.message());
    }
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";

    // The new file takes the old one's permissions, or the usual ones of a new file.
    mode_t mode;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return fail("is a directory");
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string tmpLeaf = ".";
    tmpLeaf += target.filename().string();
    tmpLeaf += ".XXXXXX";
    std::string tmpName = (dir / tmpLeaf).string();
    const int fd = ::mkstemp(tmpName.data());
    if (fd < 0) return fail(SystemReason(errno));
    const auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(tmpName.c_str());
        return fail(SystemReason(err));
    };
    if (!WriteAll(fd, bytes)) return abandon(errno ? errno : EIO);
    if (::fchmod(fd, mode) != 0) return abandon(errno);
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpName.c_str());
        return fail(SystemReason(err));
    }
    if (::rename(tmpName.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpName.c_str());
        return fail(SystemReason(err));
    }
    // The rename itself reaches the disk with the folder.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

}  // namespace qz::chart
