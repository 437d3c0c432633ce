// The folded form of a name that an exact match compares: lower case (ASCII, Latin-1 and Cyrillic
// letters), "ё" as "е", runs of blanks as one space, no blanks at the ends. Shared by the build of the
// database and the search, so that both fold alike.
#pragma once

#include <string>
#include <string_view>

namespace qz::places {

inline std::string FoldName(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool blank = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0u;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + 32);
        } else if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {  // À..Þ but ×
            out += static_cast<char>(0xC3);
            out += static_cast<char>(next + 0x20);
            ++i;
        } else if (c == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А..П
            out += static_cast<char>(0xD0);
            out += static_cast<char>(next + 0x20);
            ++i;
        } else if (c == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р..Я
            out += static_cast<char>(0xD1);
            out += static_cast<char>(next - 0x20);
            ++i;
        } else if ((c == 0xD0 && next == 0x81) || (c == 0xD1 && next == 0x91)) {  // Ё ё
            out += "\xD0\xB5";
            ++i;
        } else if (c == 0xD0 && next >= 0x80 && next <= 0x8F) {  // Ѐ..Џ
            out += static_cast<char>(0xD1);
            out += static_cast<char>(next + 0x10);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace qz::places
