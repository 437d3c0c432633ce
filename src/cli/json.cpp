// JSON output of qzchart.
#include "cli/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/cp1251.h"

namespace qz::cli {

// Works byte by byte: only ASCII characters are escaped, and bytes of 0x80 and above, the parts of
// multi-byte UTF-8 characters, pass through unchanged.
std::string JsonQuote(std::string_view utf8) {
    std::string s = "\"";
    for (const char ch : utf8) {
        // The unsigned copy matters where char is signed: a byte such as 0xD0 would be negative
        // there, pass the test c < 0x20 and be escaped as a control character.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                s += "\\\"";
                break;
            case '\\':
                s += "\\\\";
                break;
            case '\n':
                s += "\\n";
                break;
            case '\r':
                s += "\\r";
                break;
            case '\t':
                s += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    s += buf;
                } else {
                    s += ch;
                }
        }
    }
    return s + "\"";
}

void JsonWriter::Newline(std::size_t depth) {
    char* p = Room(1 + 2 * depth);
    *p = '\n';
    std::memset(p + 1, ' ', 2 * depth);
    len_ += 1 + 2 * depth;
}

// Called before a key or value is written. A value right after its key needs neither comma nor
// line break; other members get a comma unless they are the first of their frame, and a new line
// unless the frame is flat. Outside any frame nothing is added.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (stack_.empty()) return;
    Frame& f = stack_.back();
    if (f.count++ > 0) Put(f.flat ? std::string_view(", ") : std::string_view(","));
    if (!f.flat) Newline(stack_.size());
}

void JsonWriter::BeginObject(bool flat) {
    // A chart's record is some 160 KB: room for it at once rather than a dozen doublings.
    if (len_ == 0) Room(std::size_t{1} << 18);
    BeforeValue();
    Put('{');
    stack_.push_back({false, flat || oneLine_, 0});
}

void JsonWriter::EndObject() {
    // The frame is popped before the line break, so the closing brace is indented like the line
    // that opened the object. An empty object gets no break and stays {}.
    const Frame f = stack_.back();
    stack_.pop_back();
    if (!f.flat && f.count > 0) Newline(stack_.size());
    Put('}');
}

void JsonWriter::BeginArray(bool flat) {
    BeforeValue();
    Put('[');
    stack_.push_back({true, flat || oneLine_, 0});
}

void JsonWriter::EndArray() {
    const Frame f = stack_.back();
    stack_.pop_back();
    if (!f.flat && f.count > 0) Newline(stack_.size());
    Put(']');
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    // The record's keys are member names: plain ASCII that needs no escape, appended as it is.
    const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
    });
    if (plain) {
        // The four extra characters are two quotes, the colon and the space: the key nSign takes 5
        // + 4 = 9.
        char* p = Room(key.size() + 4);
        p[0] = '"';
        std::memcpy(p + 1, key.data(), key.size());
        std::memcpy(p + 1 + key.size(), "\": ", 3);
        len_ += key.size() + 4;
    } else {
        Put(JsonQuote(key));
        Put(": ");
    }
    afterKey_ = true;
    return *this;
}

void JsonWriter::Int(std::int64_t v) {
    BeforeValue();
    if (v >= 0 && v < 10) {  // most of the record's numbers: signs, houses, flags
        Put(static_cast<char>('0' + v));
        return;
    }
    // The longest 64-bit value has 19 digits and a sign, so 24 characters are enough.
    char* p = Room(24);
    len_ += static_cast<std::size_t>(std::to_chars(p, p + 24, v).ptr - p);
}

void JsonWriter::Double(double v) {
    BeforeValue();
    if (!std::isfinite(v)) {
        Put("null");
        return;
    }
    // The digits of printf's %.17g (to_chars with a precision is defined as that), without its cost.
    char* p = Room(32);
    // Seventeen digits give back the same double when read again: 0.1 is written as
    // 0.10000000000000001.
    len_ += static_cast<std::size_t>(std::to_chars(p, p + 32, v, std::chars_format::general, 17).ptr - p);
}

void JsonWriter::Text(std::string_view cp1251) {
    BeforeValue();
    Put(JsonQuote(qz::chart::Cp1251ToUtf8(cp1251)));
}

}  // namespace qz::cli
