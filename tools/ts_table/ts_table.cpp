// qz_ts_table: the build step that turns a Qt translation source (.ts) into a C++ table compiled into
// qzchart, which reads its translations without Qt; and the check that a .ts is complete.
//
//   qz_ts_table table IN.ts OUT.cpp NS::NAME CONTEXT...  the finished messages of the given
//                                                        contexts, sorted, as the table
//                                                        NS::kNAMEEntries (chart::TranslationEntry)
//   qz_ts_table check IN.ts                          lists unfinished, empty or ill-formed
//                                                    translations; exit status 1 when there is any
//
// Reads the XML that lupdate writes: contexts of messages, each with its source, disambiguation
// (comment) and translation or numerus forms; a message's type says whether it is unfinished or no
// longer in the sources (vanished, obsolete).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "chart/cp1251.h"

namespace {

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // the character data directly inside, entities resolved
    std::vector<Element> children;

    const Element* Child(std::string_view childName) const {
        for (const Element& c : children) {
            if (c.name == childName) return &c;
        }
        return nullptr;
    }
    std::string Attribute(const std::string& key) const {
        const auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    }
};

struct ParseError {
    std::string what;
};

std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos) throw ParseError{"an entity without ';'"};
        const std::string_view name = s.substr(i + 1, semi - i - 1);
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "apos") {
            out += '\'';
        } else if (name == "quot") {
            out += '"';
        } else if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const std::string digits(name.substr(hex ? 2 : 1));
            qz::chart::AppendUtf8(out, static_cast<char32_t>(std::stoul(digits, nullptr, hex ? 16 : 10)));
        } else {
            throw ParseError{"an unknown entity &" + std::string(name) + ";"};
        }
        i = semi;
    }
    return out;
}

// A small reader for the XML of .ts files: elements, attributes, character data; the declaration,
// the DOCTYPE and comments are skipped.
class Reader {
  public:
    explicit Reader(std::string text) : s_(std::move(text)) {}

    Element Document() {
        SkipProlog();
        return ReadElement();
    }

  private:
    void SkipSpace() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t')) ++p_;
    }
    void SkipProlog() {
        for (;;) {
            SkipSpace();
            if (s_.compare(p_, 2, "<?") == 0) {
                p_ = s_.find("?>", p_) + 2;
            } else if (s_.compare(p_, 4, "<!--") == 0) {
                p_ = s_.find("-->", p_) + 3;
            } else if (s_.compare(p_, 2, "<!") == 0) {
                p_ = s_.find('>', p_) + 1;
            } else {
                return;
            }
        }
    }
    std::string Name() {
        const std::size_t start = p_;
        while (p_ < s_.size() && s_[p_] != ' ' && s_[p_] != '>' && s_[p_] != '/' && s_[p_] != '=' &&
               s_[p_] != '\n' && s_[p_] != '\t' && s_[p_] != '\r')
            ++p_;
        return s_.substr(start, p_ - start);
    }
    Element ReadElement() {
        if (p_ >= s_.size() || s_[p_] != '<') throw ParseError{"expected an element"};
        ++p_;
        Element e;
        e.name = Name();
        for (;;) {
            SkipSpace();
            if (p_ >= s_.size()) throw ParseError{"the file ends inside <" + e.name + ">"};
            if (s_.compare(p_, 2, "/>") == 0) {
                p_ += 2;
                return e;
            }
            if (s_[p_] == '>') {
                ++p_;
                break;
            }
            const std::string key = Name();
            SkipSpace();
            if (p_ >= s_.size() || s_[p_] != '=') throw ParseError{"an attribute without a value"};
            ++p_;
            SkipSpace();
            const char quote = s_[p_];
            const std::size_t end = s_.find(quote, p_ + 1);
            if (end == std::string::npos) throw ParseError{"an unterminated attribute"};
            e.attributes[key] = Unescape(std::string_view(s_).substr(p_ + 1, end - p_ - 1));
            p_ = end + 1;
        }
        for (;;) {
            const std::size_t lt = s_.find('<', p_);
            if (lt == std::string::npos) throw ParseError{"the file ends inside <" + e.name + ">"};
            e.text += Unescape(std::string_view(s_).substr(p_, lt - p_));
            p_ = lt;
            if (s_.compare(p_, 4, "<!--") == 0) {
                p_ = s_.find("-->", p_) + 3;
            } else if (s_.compare(p_, 2, "</") == 0) {
                p_ = s_.find('>', p_) + 1;
                return e;
            } else {
                e.children.push_back(ReadElement());
            }
        }
    }

    std::string s_;
    std::size_t p_ = 0;
};

struct Message {
    std::string context, source, disambiguation;
    std::vector<std::string> forms;  // the translation, or the numerus forms
    bool numerus = false;
    std::string type;  // "", "unfinished", "vanished", "obsolete"
};

struct TsFile {
    int forms = 1;  // the plural forms of its language: 3 in Russian, 2 in English
    std::vector<Message> messages;
};

TsFile ReadTs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ParseError{"cannot read " + path};
    std::ostringstream text;
    text << in.rdbuf();
    const Element ts = Reader(text.str()).Document();
    TsFile file;
    const std::string language = ts.Attribute("language");
    file.forms = language.rfind("ru", 0) == 0 ? 3 : language.rfind("en", 0) == 0 ? 2 : 1;
    std::vector<Message>& messages = file.messages;
    for (const Element& context : ts.children) {
        if (context.name != "context") continue;
        const Element* name = context.Child("name");
        for (const Element& m : context.children) {
            if (m.name != "message") continue;
            Message message;
            message.context = name ? name->text : std::string();
            if (const Element* s = m.Child("source")) message.source = s->text;
            if (const Element* c = m.Child("comment")) message.disambiguation = c->text;
            message.numerus = m.Attribute("numerus") == "yes";
            if (const Element* t = m.Child("translation")) {
                message.type = t->Attribute("type");
                if (message.numerus) {
                    for (const Element& f : t->children) {
                        if (f.name == "numerusform") message.forms.push_back(f.text);
                    }
                } else {
                    message.forms.push_back(t->text);
                }
            }
            messages.push_back(std::move(message));
        }
    }
    return file;
}

// The argument markers of a text: %1..%9 and %n, each once, in order of their numbers.
std::set<std::string> Markers(const std::string& text) {
    std::set<std::string> markers;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && ((text[i + 1] >= '1' && text[i + 1] <= '9') || text[i + 1] == 'n')) {
            markers.insert(text.substr(i, 2));
        }
    }
    return markers;
}

// A C++ string literal of a UTF-8 text; octal escapes are always three digits, so no digit after one
// can be read into it.
std::string Literal(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '?') {
            out += "\\?";  // no trigraphs
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

constexpr int kTableForms = 3;  // the most plural forms of a language of the tables

int Table(const std::string& in, const std::string& out, const std::string& name,
          const std::set<std::string>& contexts) {
    std::vector<Message> messages = ReadTs(in).messages;
    std::erase_if(messages, [&](const Message& m) {
        return !contexts.count(m.context) || !m.type.empty() || m.forms.empty() || m.forms[0].empty();
    });
    std::sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) {
        return std::tie(a.context, a.source, a.disambiguation) <
               std::tie(b.context, b.source, b.disambiguation);
    });
    std::ostringstream s;
    s << "// Made by qz_ts_table from " << in.substr(in.find_last_of('/') + 1) << "; do not edit.\n";
    const std::size_t colons = name.rfind("::");
    const std::string space = name.substr(0, colons), table = name.substr(colons + 2);
    s << "#include \"chart/translate.h\"\n\nnamespace " << space << " {\n\n";
    s << "extern const qz::chart::TranslationEntry k" << table << "Entries[];\n";
    s << "extern const std::size_t k" << table << "EntryCount;\n\n";
    s << "const qz::chart::TranslationEntry k" << table << "Entries[] = {\n";
    for (const Message& m : messages) {
        s << "    {" << Literal(m.context) << ", " << Literal(m.source) << ", " << Literal(m.disambiguation)
          << ", {";
        for (int i = 0; i < kTableForms; ++i) {
            const std::string& form = m.forms[std::min<std::size_t>(i, m.forms.size() - 1)];
            s << (i ? ", " : "") << Literal(form);
        }
        s << "}},\n";
    }
    if (messages.empty()) s << "    {\"\", \"\", \"\", {\"\", \"\", \"\"}},\n";
    s << "};\n\nconst std::size_t k" << table << "EntryCount = " << messages.size() << ";\n\n}  // namespace "
      << space << "\n";
    // Written only when it changed, so that qzchart is not rebuilt for an edit of another context.
    std::ifstream old(out, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (before != s.str()) {
        std::ofstream file(out, std::ios::binary);
        file << s.str();
        if (!file) {
            std::fprintf(stderr, "qz_ts_table: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

int Check(const std::string& in) {
    const TsFile file = ReadTs(in);
    const std::vector<Message>& messages = file.messages;
    int faults = 0, vanished = 0, done = 0;
    for (const Message& m : messages) {
        const std::string where = m.context + ": \"" + m.source + "\"";
        if (m.type == "vanished" || m.type == "obsolete") {
            ++vanished;
            continue;
        }
        std::string fault;
        if (m.type == "unfinished") {
            fault = "not translated";
        } else if (m.forms.empty() || std::any_of(m.forms.begin(), m.forms.end(),
                                                  [](const std::string& f) { return f.empty(); })) {
            fault = "an empty translation";
        } else if (m.numerus && static_cast<int>(m.forms.size()) != file.forms) {
            fault = "needs " + std::to_string(file.forms) + " plural forms";
        } else {
            for (const std::string& form : m.forms) {
                std::set<std::string> want = Markers(m.source);
                std::set<std::string> got = Markers(form);
                // A plural form may spell its count out, as Qt allows: %n is not asked of each form.
                if (m.numerus) {
                    want.erase("%n");
                    got.erase("%n");
                }
                if (want != got) fault = "its arguments differ from the source's";
            }
        }
        if (fault.empty()) {
            ++done;
        } else {
            ++faults;
            std::printf("%s: %s\n", where.c_str(), fault.c_str());
        }
    }
    std::printf("%s: %d translated, %d to do, %d no longer in the sources\n", in.c_str(), done, faults,
                vanished);
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 4 && args[0] == "table") {
            return Table(args[1], args[2], args[3], std::set<std::string>(args.begin() + 4, args.end()));
        }
        if (args.size() == 2 && args[0] == "check") return Check(args[1]);
    } catch (const ParseError& e) {
        std::fprintf(stderr, "qz_ts_table: %s\n", e.what.c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: qz_ts_table table IN.ts OUT.cpp NS::NAME CONTEXT... | qz_ts_table check IN.ts\n");
    return 2;
}
