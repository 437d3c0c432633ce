// JSON output of qzchart.
#include "cli/json.h"

#include <cmath>
#include <cstdio>

#include "chart/cp1251.h"

namespace qz::cli {

std::string JsonQuote(std::string_view utf8) {
    std::string s = "\"";
    for (const char ch : utf8) {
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
    out_ += '\n';
    out_.append(2 * depth, ' ');
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (stack_.empty()) return;
    Frame& f = stack_.back();
    if (f.count++ > 0) out_ += f.flat ? ", " : ",";
    if (!f.flat) Newline(stack_.size());
}

void JsonWriter::BeginObject(bool flat) {
    BeforeValue();
    out_ += '{';
    stack_.push_back({false, flat, 0});
}

void JsonWriter::EndObject() {
    const Frame f = stack_.back();
    stack_.pop_back();
    if (!f.flat && f.count > 0) Newline(stack_.size());
    out_ += '}';
}

void JsonWriter::BeginArray(bool flat) {
    BeforeValue();
    out_ += '[';
    stack_.push_back({true, flat, 0});
}

void JsonWriter::EndArray() {
    const Frame f = stack_.back();
    stack_.pop_back();
    if (!f.flat && f.count > 0) Newline(stack_.size());
    out_ += ']';
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ += JsonQuote(key);
    out_ += ": ";
    afterKey_ = true;
    return *this;
}

void JsonWriter::Int(std::int64_t v) {
    BeforeValue();
    out_ += std::to_string(v);
}

void JsonWriter::Double(double v) {
    BeforeValue();
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    out_ += buf;
}

void JsonWriter::Text(std::string_view cp1251) {
    BeforeValue();
    out_ += JsonQuote(qz::chart::Cp1251ToUtf8(cp1251));
}

}  // namespace qz::cli
