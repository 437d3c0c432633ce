// The moment lines of the basic and transit reports.
#include "reports/moment_header.h"

#include <cstdio>

namespace qz::reports {

std::string MomentHeader(const chart::MomentData& moment, const chart::SunTimes& sun) {
    using chart::CQZDoc;
    char buf[256];
    std::snprintf(buf, sizeof buf, "\r\nJulian day: %.4f Day J2000.0: %.4f\r\nZone: %g Date: ", moment.dMjd,
                  moment.dMjd - 51544.5, moment.dZone);
    std::string out = buf;
    out += CQZDoc::FormatMjd(moment.dMjd);
    const double zone = moment.dZone / 24.0;  // sunrise and sunset are universal time: shown in local time
    out += "\r\nSunrise: " + CQZDoc::FormatMjd(zone + sun.dSunrise);
    out += " Sunset: " + CQZDoc::FormatMjd(zone + sun.dSunset);
    return out;
}

}  // namespace qz::reports
