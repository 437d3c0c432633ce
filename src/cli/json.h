// A small streaming JSON writer for qzchart: objects and arrays with indentation, texts converted from
// code page 1251 to UTF-8, doubles with 17 significant digits and non-finite numbers as null.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz::cli {

class JsonWriter {
  public:
    // oneLine: every object and array flat, so that the whole text is one line (JSON lines).
    explicit JsonWriter(bool oneLine = false) : oneLine_(oneLine) {}

    // Objects and arrays are laid out one member per line; a flat one keeps its members on one line.
    void BeginObject(bool flat = false);
    void EndObject();
    void BeginArray(bool flat = false);
    void EndArray();

    // Inside an object, the key of the next value.
    JsonWriter& Key(std::string_view key);

    void Int(std::int64_t v);
    void Double(double v);
    // A code page 1251 text.
    void Text(std::string_view cp1251);

    const std::string& Str() const {
        out_.resize(len_);
        return out_;
    }
    // The text, moved out; the writer is empty afterwards.
    std::string Take() {
        out_.resize(len_);
        len_ = 0;
        return std::move(out_);
    }

  private:
    struct Frame {
        bool array;
        bool flat;
        int count;
    };
    void BeforeValue();
    void Newline(std::size_t depth);
    // Room for n more characters at the end of the text (the string is kept larger than the text, whose
    // length is len_: appending is then a copy, not a string operation per character).
    char* Room(std::size_t n) {
        if (len_ + n > out_.size()) out_.resize(std::max(2 * out_.size(), len_ + n + 4096));
        return out_.data() + len_;
    }
    void Put(char c) {
        *Room(1) = c;
        ++len_;
    }
    void Put(std::string_view s) {
        std::memcpy(Room(s.size()), s.data(), s.size());
        len_ += s.size();
    }

    mutable std::string out_;
    std::size_t len_ = 0;
    std::vector<Frame> stack_;
    bool afterKey_ = false;
    bool oneLine_ = false;
};

// JSON string literal (with quotes) of a UTF-8 text.
std::string JsonQuote(std::string_view utf8);

}  // namespace qz::cli
