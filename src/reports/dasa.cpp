// The Vimsottari dasa report.
#include "reports/dasa.h"

#include <cstdio>

#include "chart/dasa.h"
#include "chart/moment.h"
#include "chart/names.h"

namespace qz::reports {

namespace {

// Prints a three-level tree of periods as indented text. DasaReport walks the chart's dasas and
// calls SubPeriods on each, then again on each result, so the inner dates derive from the period
// around them. Every level stores its lord as an index into the Vimsottari sequence, which must go
// through kVimsottariLord before a name or code can be looked up.
void AppendDate(std::string& out, double mjd) {
    const chart::CalendarDate d = chart::MjdToCalendar(mjd);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
    out += buf;
}

// Shifts ASCII letters only; digits, punctuation and bytes above 127 pass unchanged, whatever the
// locale.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

}  // namespace

std::string DasaReport(const chart::CQZDoc& doc) {
    std::string out = "VIMSOTTARI DASA\r\n";
    char buf[256];
    const chart::CalendarDate birth = chart::MjdToCalendar(doc.m_natal.dMjd);
    // The hours print as a decimal number, so half past two in the afternoon appears as 14.5.
    std::snprintf(buf, sizeof buf, "\r\nInitial point: %02d.%02d.%04d %g\r\n", birth.day, birth.month,
                  birth.year, birth.hours);
    out += buf;
    for (const chart::DasaPeriod& dasa : chart::Dasas(doc)) {
        std::snprintf(buf, sizeof buf, "DASA %s: ", chart::BodyName(chart::kVimsottariLord[dasa.lord]));
        out += "\r\n" + Upper(buf);
        AppendDate(out, dasa.start);
        out += " - ";
        AppendDate(out, dasa.end);
        // Rounding to whole years absorbs a longer year: 20 years of 365.25 days are 7305 days,
        // and 7305 / 360 = 20.29 still prints 20.
        std::snprintf(buf, sizeof buf, " (%.0f years)", (dasa.end - dasa.start) / 360.0);
        out += buf;
        for (const chart::DasaPeriod& bhukti : chart::SubPeriods(dasa)) {
            std::snprintf(buf, sizeof buf,
                          "\r\n   Bhukti %s: ", chart::BodyName(chart::kVimsottariLord[bhukti.lord]));
            out += buf;
            AppendDate(out, bhukti.start);
            out += " - ";
            AppendDate(out, bhukti.end);
            std::snprintf(buf, sizeof buf, " (%.0f days)", bhukti.end - bhukti.start);
            out += buf;
            out += "\r\n      Antardasas:";
            for (const chart::DasaPeriod& antar : chart::SubPeriods(bhukti)) {
                std::snprintf(buf, sizeof buf,
                              "\r\n      %s: ", chart::BodyCode(chart::kVimsottariLord[antar.lord]));
                out += buf;
                AppendDate(out, antar.start);
                out += " - ";
                AppendDate(out, antar.end);
                // Antardasas are short enough that a tenth of a day is shown, where the bhuktis
                // round to whole days.
                std::snprintf(buf, sizeof buf, " (%.1f)", antar.end - antar.start);
                out += buf;
            }
        }
    }
    return out;
}

}  // namespace qz::reports
