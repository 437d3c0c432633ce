// The engine against apparent positions from an independent ephemeris at 600 moments. Each body must
// stay inside the largest difference a correct evaluation of these series shows; the rms and the
// maximum are printed so that a drift is visible before it fails.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/ephemeris.h"

namespace {

using namespace qz::astro;

// Reads tables of reference positions from CSV files and compares the classic body routines with
// them. The header names the columns, and CheckFile finds each body's longitude and latitude by
// name, with -1 meaning that the column is absent. For each row it builds a moment from the time T
// with no ayanamsa, runs the body's routine and checks the differences against that body's bound
// for the file. A last test uses only the times of one file to compare Ketu with Rahu.
struct Table {
    std::vector<std::string> columns;
    std::vector<std::vector<double>> rows;
    int Column(const std::string& name) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name) return static_cast<int>(i);
        return -1;
    }
};

Table ReadCsv(const std::string& path) {
    Table t;
    std::ifstream in(path);
    std::string line;
    // A file that is missing or empty yields an empty table and no error here; the row count in
    // CheckFile catches it.
    if (!std::getline(in, line)) return t;
    std::stringstream head(line);
    for (std::string cell; std::getline(head, cell, ',');) t.columns.push_back(cell);
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::vector<double> row;
        // std::stod throws on a cell that does not start with a number, so a damaged file ends the
        // test with an exception.
        for (std::string cell; std::getline(ss, cell, ',');) row.push_back(std::stod(cell));
        t.rows.push_back(row);
    }
    return t;
}

using BodyRoutine = void (*)(BodyPosition&, const Moment&);

// The Moon and the nodes need only the frame of a moment.
void Moon(BodyPosition& rec, const Moment& m) {
    CalcMoon(rec, m);
}
// A function pointer must match its type exactly, so a routine that takes a frame needs this
// wrapper, where the moment converts to a frame in the call.
void Rahu(BodyPosition& rec, const Moment& m) {
    CalcRahu(rec, m);
}

// The wider span of years has its own, looser limits, as the differences grow away from the
// present.
struct BodyCase {
    const char* name;
    BodyRoutine routine;
    double lonBound1900;  // arc-seconds, 1900..2100
    double lonBound1800;  // arc-seconds, 1800..2200 (0: not in that file)
};

// clang-format off
const BodyCase kBodies[] = {
    {"sun", CalcSun, 4, 5},           {"moon", Moon, 6, 12},       {"mercury", CalcMercury, 7, 8},
    {"venus", CalcVenus, 11, 13},     {"mars", CalcMars, 13, 23},      {"jupiter", CalcJupiter, 7, 11},
    {"saturn", CalcSaturn, 9, 13},    {"uranus", CalcUranus, 10, 11},  {"neptune", CalcNeptune, 24, 42},
    {"pluto", CalcPluto, 19, 0},      {"rahu", Rahu, 1, 1},
};
// clang-format on
constexpr double kLatBound = 15.0;  // arc-seconds, every body

double AngleDiffArcsec(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d * 3600.0;
}

void CheckFile(const char* file, bool wide) {
    const Table ref = ReadCsv(std::string(QZ_TEST_DATA) + "/" + file);
    // Stops before the columns are used if the file was not read or was cut short.
    ASSERT_EQ(ref.rows.size(), 300u) << file;
    const int tCol = ref.Column("T");
    // T must be the first column: the Ketu test reads it as row[0] without looking it up.
    ASSERT_EQ(tCol, 0);
    for (const BodyCase& body : kBodies) {
        const double bound = wide ? body.lonBound1800 : body.lonBound1900;
        const int lonCol = ref.Column(std::string(body.name) + "_lon");
        const int latCol = ref.Column(std::string(body.name) + "_lat");
        // A zero bound marks a body the file leaves out. Checking that the column is absent makes
        // the test fail if data is added without a bound.
        if (bound == 0) {
            EXPECT_EQ(lonCol, -1) << body.name;
            continue;
        }
        ASSERT_GE(lonCol, 0) << body.name;
        ASSERT_GE(latCol, 0) << body.name;
        double maxLon = 0, maxLat = 0, sumLon2 = 0;
        for (const auto& row : ref.rows) {
            const double t = row[tCol];
            BodyPosition rec;
            // The zero ayanamsa does not matter to the comparison, which uses the tropical
            // longitude.
            body.routine(rec, MakeMoment(t, 0.0));
            const double dLon = AngleDiffArcsec(rec.dTropLon, row[lonCol]);
            const double dLat = (rec.dEclLat - row[latCol]) * 3600.0;
            EXPECT_LE(std::abs(dLon), bound) << body.name << " longitude at T = " << t;
            EXPECT_LE(std::abs(dLat), kLatBound) << body.name << " latitude at T = " << t;
            maxLon = std::max(maxLon, std::abs(dLon));
            maxLat = std::max(maxLat, std::abs(dLat));
            sumLon2 += dLon * dLon;
        }
        std::printf("%-16s %-8s longitude rms %6.2f\" max %6.2f\" (bound %4.0f\"), latitude max %6.2f\"\n",
                    file, body.name, std::sqrt(sumLon2 / ref.rows.size()), maxLon, bound, maxLat);
    }
}

TEST(EngineReference, Years1900To2100) {
    CheckFile("positions-1900-2100.csv", false);
}
TEST(EngineReference, Years1800To2200) {
    CheckFile("positions-1800-2200.csv", true);
}

TEST(EngineReference, KetuOppositeRahu) {
    for (const auto& row : ReadCsv(std::string(QZ_TEST_DATA) + "/positions-1900-2100.csv").rows) {
        // Both nodes are computed from the same frame, so the ayanamsa cancels in the difference
        // of their longitudes.
        const Frame f = MakeFrame(row[0], CalcAyanamsa(1, row[0]));
        BodyPosition rahu, ketu;
        CalcRahu(rahu, f);
        CalcKetu(ketu, f);
        EXPECT_NEAR(AngleDiffArcsec(ketu.dLon, rahu.dLon + 180.0), 0.0, 1e-6);
        EXPECT_NEAR(ketu.dEclLat, -rahu.dEclLat, 1e-12);  // nutation tilts the two points oppositely
    }
}

}  // namespace
