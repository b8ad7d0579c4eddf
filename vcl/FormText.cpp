/*
 * Turns the text of a form description into a tree of TFormObject by recursive descent. The
 * methods share pos_, which moves forward except where Object steps back over a nested 'object',
 * and line_, which serves the error messages. The text is viewed and not copied during the parse,
 * while names and values are copied into the tree. A fault in the text throws, so no partial tree
 * is returned.
 */
#include "FormText.h"

#include <cctype>

namespace {

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    TFormObject Document() {
        TFormObject root = Object();
        SkipSpace();
        // Only white space may follow the outermost 'end'.
        if (pos_ < text_.size())
            Fail("text after the last 'end'");
        return root;
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw EReadError("Form description, line " + std::to_string(line_) + ": " + what);
    }

    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            // Newlines are counted here alone. That is enough because no other method steps over
            // one: QuotedPiece refuses a newline inside a string.
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
    }

    bool Peek(char c) {
        // White space is consumed even when the answer is false.
        SkipSpace();
        return pos_ < text_.size() && text_[pos_] == c;
    }

    void Expect(char c) {
        if (!Peek(c))
            Fail(std::string("'") + c + "' expected");
        ++pos_;
    }

    static bool IsNameChar(char c) {
        // The dot lets a name such as Font.Style be read as one word.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    std::string Name() {
        SkipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsNameChar(text_[pos_]))
            ++pos_;
        if (start == pos_)
            Fail("a name expected");
        return std::string(text_.substr(start, pos_ - start));
    }

    TFormObject Object() {
        TFormObject object;
        if (Name() != "object")
            Fail("'object' expected");
        // Each level is a frame of this reader (and of the form reader after it): a description
        // nested without end would run the stack out.
        if (++depth_ > maxDepth)
            Fail("objects nested deeper than " + std::to_string(maxDepth));
        // Taken before the name is read, so it is the line of the word 'object'.
        object.Line = line_;
        object.Name = Name();
        Expect(':');
        object.ClassName = Name();
        for (;;) {
            SkipSpace();
            // The nested Object call expects to read the word 'object' itself, so its start is
            // remembered for stepping back.
            const std::size_t mark = pos_;
            const int markLine = line_;
            const std::string word = Name();
            if (word == "end") {
                // Leaving a level gives it back: the limit is on nesting, not on the number of
                // objects.
                --depth_;
                return object;
            }
            if (word == "object") {
                pos_ = mark;
                line_ = markLine;
                object.Children.push_back(Object());
                continue;
            }
            // Any word but 'end' and 'object' begins a property. Properties and children may
            // alternate; each list keeps its own order.
            Expect('=');
            object.Properties.emplace_back(word, Value());
        }
    }

    TValue Value() {
        SkipSpace();
        if (pos_ >= text_.size())
            Fail("a value expected");
        const char c = text_[pos_];
        if (c == '\'' || c == '#')
            return StringValue();
        if (c == '[')
            return SetValue();
        // The first character decides the kind of value. What fits none of these tests is read as
        // a bare identifier, such as fsBold or FormShow.
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return IntegerValue();
        TValue v;
        v.kind = TValue::Kind::Ident;
        v.text = Name();
        return v;
    }

    TValue IntegerValue() {
        const std::size_t start = pos_;
        if (text_[pos_] == '-')
            ++pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        // The kind is not set here, so this relies on TValue starting out as an integer.
        TValue v;
        try {
            // stoll throws for a lone '-' and for a number beyond its range; both become a parse
            // error with the line.
            v.integer = std::stoll(std::string(text_.substr(start, pos_ - start)));
        } catch (const std::exception&) {
            Fail("a number expected");
        }
        return v;
    }

    // 'quoted' pieces ('' is a quote) and #code characters, joined, optionally across lines by '+'.
    TValue StringValue() {
        TValue v;
        v.kind = TValue::Kind::String;
        for (;;) {
            // Pieces written without a gap join directly: 'ab'#13#10'cd' gives six characters.
            // After a gap, only a '+' continues the string; otherwise the value ends there.
            if (pos_ < text_.size() && text_[pos_] == '\'')
                v.text += QuotedPiece();
            else if (pos_ < text_.size() && text_[pos_] == '#')
                v.text += CodePiece();
            else if (Peek('+'))
                ++pos_, SkipSpace();
            else
                return v;
        }
    }

    std::string QuotedPiece() {
        std::string piece;
        for (++pos_;; ++pos_) {
            if (pos_ >= text_.size() || text_[pos_] == '\n')
                Fail("unterminated string");
            if (text_[pos_] == '\'') {
                // A doubled quote stands for one: this step passes the first and the loop's own
                // step the second, so 'It''s' yields It's.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                    piece += '\'';
                    ++pos_;
                    continue;
                }
                ++pos_;
                return piece;
            }
            piece += text_[pos_];
        }
    }

    std::string CodePiece() {
        const std::size_t start = ++pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        // At most three digits keeps stoi within range; a value such as 256 is still refused
        // below.
        if (start == pos_ || pos_ - start > 3)
            Fail("a character code expected");
        const int code = std::stoi(std::string(text_.substr(start, pos_ - start)));
        if (code > 255)
            Fail("a character code expected");
        return std::string(1, static_cast<char>(code));
    }

    TValue SetValue() {
        TValue v;
        v.kind = TValue::Kind::Set;
        Expect('[');
        // Only an empty set may close here. After a comma Name insists on an item, so [fsBold,] is
        // an error.
        if (Peek(']')) {
            ++pos_;
            return v;
        }
        for (;;) {
            v.items.push_back(Name());
            if (Peek(']')) {
                ++pos_;
                return v;
            }
            Expect(',');
        }
    }

    static constexpr int maxDepth = 32; // the programs' forms nest three deep
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int depth_ = 0;
};

} // namespace

TFormObject ParseFormText(std::string_view text) {
    return Parser(text).Document();
}
