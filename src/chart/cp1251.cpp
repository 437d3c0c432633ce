// Code page 1251 <-> UTF-8 conversion of whole texts.
#include "chart/cp1251.h"

namespace qz::chart {

std::string Cp1251FromCodePoint(char32_t cp) {
    const int b = Cp1251ByteOf(cp);
    // Code point 0 gives a one-byte string, so an empty result only means no match.
    return b < 0 ? std::string() : std::string(1, static_cast<char>(b));
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    // Cyrillic letters take two bytes, but 0x88 (U+20AC) takes three, so the string may still
    // grow.
    out.reserve(cp1251.size() * 2);
    for (const char c : cp1251) AppendUtf8(out, Cp1251ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // DecodeUtf8 advances i by at least one byte, so the loop ends; a cut-off E2 82 at the end
        // gives two '?'.
        const int b = Cp1251ByteOf(DecodeUtf8(utf8, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace qz::chart
