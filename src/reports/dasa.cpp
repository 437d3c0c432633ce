// Vimsottari dasas, bhuktis and antardasas.
#include "reports/dasa.h"

#include <cmath>
#include <cstdio>

#include "chart/moment.h"
#include "chart/names.h"

namespace qz::reports {

double DasaBoundary(int m, int k, double s, double e) {
    int years = 0;
    for (int n = 0; n <= m; ++n) years += kVimsottariYears[(k + n) % 9];
    return s + std::fabs(e - s) * years / 120.0;
}

DasaPeriods Dasas(const chart::CQZDoc& doc) {
    const double q = doc.m_bodies[chart::kBodyMoon].dLon * 27.0 / 360.0;
    const int n = static_cast<int>(q);
    const double f = q - std::floor(q);  // the part of the nakshatra already traversed
    const int k0 = n % 9;
    const double y = doc.m_dYearLength;
    DasaPeriods out{};
    double end = doc.m_natal.dMjd + (1.0 - f) * kVimsottariYears[k0] * y;
    double start = end - kVimsottariYears[k0] * y;
    for (int i = 0; i < 9; ++i) {
        const int k = (k0 + i) % 9;
        if (i > 0) {
            start = out[i - 1].end;
            end = start + kVimsottariYears[k] * y;
        }
        out[i] = DasaPeriod{k, start, end};
    }
    return out;
}

DasaPeriods SubPeriods(const DasaPeriod& period) {
    DasaPeriods out{};
    double start = period.start;
    for (int m = 0; m < 9; ++m) {
        // Every boundary from the start of the enclosing period, so the last one is its end exactly.
        const double end = DasaBoundary(m, period.lord, period.start, period.end);
        out[m] = DasaPeriod{(period.lord + m) % 9, start, end};
        start = end;
    }
    return out;
}

namespace {

void AppendDate(std::string& out, double mjd) {
    const chart::CalendarDate d = chart::MjdToCalendar(mjd);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
    out += buf;
}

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
    std::snprintf(buf, sizeof buf, "\r\nInitial point: %02d.%02d.%04d %g\r\n", birth.day, birth.month,
                  birth.year, birth.hours);
    out += buf;
    for (const DasaPeriod& dasa : Dasas(doc)) {
        std::snprintf(buf, sizeof buf, "DASA %s: ", chart::BodyName(kVimsottariLord[dasa.lord]));
        out += "\r\n" + Upper(buf);
        AppendDate(out, dasa.start);
        out += " - ";
        AppendDate(out, dasa.end);
        std::snprintf(buf, sizeof buf, " (%.0f years)", (dasa.end - dasa.start) / 360.0);
        out += buf;
        for (const DasaPeriod& bhukti : SubPeriods(dasa)) {
            std::snprintf(buf, sizeof buf,
                          "\r\n   Bhukti %s: ", chart::BodyName(kVimsottariLord[bhukti.lord]));
            out += buf;
            AppendDate(out, bhukti.start);
            out += " - ";
            AppendDate(out, bhukti.end);
            std::snprintf(buf, sizeof buf, " (%.0f days)", bhukti.end - bhukti.start);
            out += buf;
            out += "\r\n      Antardasas:";
            for (const DasaPeriod& antar : SubPeriods(bhukti)) {
                std::snprintf(buf, sizeof buf,
                              "\r\n      %s: ", chart::BodyCode(kVimsottariLord[antar.lord]));
                out += buf;
                AppendDate(out, antar.start);
                out += " - ";
                AppendDate(out, antar.end);
                std::snprintf(buf, sizeof buf, " (%.1f)", antar.end - antar.start);
                out += buf;
            }
        }
    }
    return out;
}

}  // namespace qz::reports
