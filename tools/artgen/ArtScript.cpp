/*
 * Turns .art descriptions, a small line-based drawing language, into sheets of painted frames.
 * Loading splits the lines into tokens and nests them into a tree of nodes in program_; run then
 * walks that tree, replaces $names and {expressions} in the words of a line, and either acts on it
 * as control flow or passes it to draw. Drawing goes to canvas_, which is set just while the body
 * of a frame runs. Names are looked up through the stack scopes_, which frames and used defs push
 * and pop. All text must be loaded before run, because defs_ points into the tree. A step that
 * fails returns false and leaves its reason in error_.
 */
#include "ArtScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Random.h"

namespace artgen {

// One line of a description, with the lines of its block nested inside. quoted runs parallel to
// tokens, and inElse matters during loading alone, where it tells which of the two lists takes the
// next line.
struct ArtScript::Node {
    std::string file;
    int line = 0;
    std::vector<std::string> tokens;
    std::vector<bool> quoted;
    std::vector<Node> body;
    std::vector<Node> elseBody;
    bool inElse = false;
};

// The result of an expression. number counts when isColor is false, color when it is true.
struct ArtScript::Value {
    bool isColor = false;
    double number = 0;
    Rgba color;
};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr double kMaxMagnitude = 1e6;

// The commands that own a block up to their "end". A new block command has to be named here as
// well as handled in execNode, or its "end" would close the block around it. "else" is absent
// because it opens no block of its own.
bool isBlockKeyword(const std::string& k) {
    return k == "frame" || k == "def" || k == "for" || k == "each" || k == "if" || k == "scatter";
}

// Splits one line into tokens; quoted strings keep their spaces. A "//" at the
// start of a token begins a comment.
bool tokenize(const std::string& line, std::vector<std::string>* toks, std::vector<bool>* quoted,
              std::string* error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
        std::string tok;
        // A quoted token ends at its closing quote, so text right behind it starts a new token. It
        // is stored even when empty, and without its quotes; the parallel flag remembers them.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    tok += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                tok += line[i++];
            }
            if (!closed) {
                *error = "unclosed quote";
                return false;
            }
            toks->push_back(tok);
            quoted->push_back(true);
            continue;
        }
        // Spaces inside {...} and (...) belong to the token.
        int depth = 0;
        // Reads an unquoted token. "{ $w / 2 }" stays one token because blanks split at depth 0
        // alone. An unclosed bracket therefore takes in the rest of the line, including what looks
        // like a comment.
        while (i < line.size()) {
            char d = line[i];
            if (depth == 0 && (d == ' ' || d == '\t' || d == '\r')) break;
            if (d == '{' || d == '(') ++depth;
            // A stray closing bracket leaves the depth at 0; going below it would stop blanks from
            // ending the token.
            if ((d == '}' || d == ')') && depth > 0) --depth;
            tok += d;
            ++i;
        }
        toks->push_back(tok);
        quoted->push_back(false);
    }
    return true;
}

// Writes a number as the text that goes back into a line. That text is parsed again later, so a
// value that passes through a name or {...} keeps about four decimals.
std::string formatNumber(double v) {
    // Handles infinities, NaN and huge values first, because llround below is undefined for what
    // does not fit a long long.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return buf;
    }
    // Values within a millionth of a whole number lose their decimals, so a loop counter that
    // drifted to 3.0000002 is written as 3.
    if (std::fabs(v - std::round(v)) < 1e-6) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::llround(v)));
        return buf;
    }
    char buf[48];
    // Four decimals, then the trailing zeros are cut: 0.25 becomes "0.2500" and then "0.25".
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

std::string formatColor(const Rgba& c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

// Accepts names for defs, variables, frames and sheets. Sheet paths may contain slashes; a leading
// slash or dot and ".." are refused, which keeps a path relative and without steps upwards.
bool validName(const std::string& s, bool allowSlash) {
    if (s.empty() || s.size() > 120 || s[0] == '/' || s[0] == '.') return false;
    if (s.find("..") != std::string::npos) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || (allowSlash && c == '/');
        if (!ok) return false;
    }
    return true;
}

// --- expressions -----------------------------------------------------------

class Expr {
public:
    // A recursive descent parser that computes while it reads. From loosest to tightest the levels
    // are ternary, logicOr, logicAnd, compare, additive, term, unary and primary, each calling the
    // next. The text must already be expanded, and both arguments must outlive the object since it
    // does not copy them. The error string should start empty, because err keeps what is already
    // in it.
    Expr(const std::string& s, std::string* error) : s_(s), error_(error) {}

    // Succeeds when the whole text was used: "1 2" stops after 1 and fails on the rest. The
    // outputs are written on success alone.
    bool parse(double* num, bool* isColor, Rgba* color) {
        V v;
        if (!ternary(&v)) return false;
        skip();
        if (pos_ != s_.size()) return err("unexpected '" + s_.substr(pos_) + "'");
        *num = v.n;
        *isColor = v.isColor;
        *color = v.c;
        return true;
    }

private:
    struct V {
        double n = 0;
        bool isColor = false;
        Rgba c;
    };

    // Keeps the first message, which comes from the innermost level and is the most exact, and
    // returns false so that callers can return it directly.
    bool err(const std::string& m) {
        if (error_->empty()) *error_ = "in expression '" + s_ + "': " + m;
        return false;
    }
    void skip() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    // Skips blanks and takes the operator if it stands next. The blanks stay skipped even when it
    // does not match, which is harmless as the other readers skip them too.
    bool eat(const char* op) {
        skip();
        size_t len = std::char_traits<char>::length(op);
        if (s_.compare(pos_, len, op) == 0) {
            // "<" must not swallow the first half of "<=", etc.
            if (len == 1 && pos_ + 1 < s_.size() && s_[pos_ + 1] == '=' && (op[0] == '<' || op[0] == '>' || op[0] == '!' || op[0] == '='))
                return false;
            pos_ += len;
            return true;
        }
        return false;
    }
    // Refuses a colour as the operand of the named operator.
    bool num(const V& v, const char* what) {
        if (v.isColor) return err(std::string("a colour cannot be used with ") + what);
        return true;
    }
    // Both branches are computed before one is chosen, so a division by zero in the branch not
    // taken still fails. The condition must be a number, while the branches may be colours.
    // Calling itself for the last part makes a ? b : c ? d : e group to the right.
    bool ternary(V* out) {
        if (!logicOr(out)) return false;
        if (eat("?")) {
            V a, b;
            if (!ternary(&a)) return false;
            if (!eat(":")) return err("':' expected");
            if (!ternary(&b)) return false;
            if (!num(*out, "'?'")) return false;
            *out = out->n != 0 ? a : b;
        }
        return true;
    }
    // Gives 1 or 0. The right side is parsed and computed even when the left already decides, as
    // parsing and computing are one pass; logicAnd does the same.
    bool logicOr(V* out) {
        if (!logicAnd(out)) return false;
        while (eat("||")) {
            V r;
            if (!logicAnd(&r) || !num(*out, "'||'") || !num(r, "'||'")) return false;
            out->n = (out->n != 0 || r.n != 0) ? 1 : 0;
        }
        return true;
    }
    bool logicAnd(V* out) {
        if (!compare(out)) return false;
        while (eat("&&")) {
            V r;
            if (!compare(&r) || !num(*out, "'&&'") || !num(r, "'&&'")) return false;
            out->n = (out->n != 0 && r.n != 0) ? 1 : 0;
        }
        return true;
    }
    // Takes at most one comparison: "1 < 2 < 3" leaves "< 3" unread, which parse then reports.
    // Parentheses are needed to compare a result again.
    bool compare(V* out) {
        if (!additive(out)) return false;
        const char* ops[] = {"<=", ">=", "==", "!=", "<", ">"};
        for (const char* op : ops) {
            if (eat(op)) {
                V r;
                if (!additive(&r) || !num(*out, op) || !num(r, op)) return false;
                double a = out->n, b = r.n;
                std::string o = op;
                // Equality allows a difference below 1e-9, so 0.1 + 0.2 == 0.3 holds although the
                // doubles differ; the ordering tests are exact.
                bool res = o == "<=" ? a <= b : o == ">=" ? a >= b : o == "==" ? std::fabs(a - b) < 1e-9
                         : o == "!=" ? std::fabs(a - b) >= 1e-9 : o == "<" ? a < b : a > b;
                out->n = res ? 1 : 0;
                return true;
            }
        }
        return true;
    }
    bool additive(V* out) {
        if (!term(out)) return false;
        // Looping instead of recursing groups from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
        for (;;) {
            bool plus = eat("+");
            if (!plus && !eat("-")) return true;
            V r;
            if (!term(&r) || !num(*out, "'+'/'-'") || !num(r, "'+'/'-'")) return false;
            out->n = plus ? out->n + r.n : out->n - r.n;
        }
    }
    bool term(V* out) {
        if (!unary(out)) return false;
        for (;;) {
            char op = 0;
            if (eat("*")) op = '*';
            else if (eat("/")) op = '/';
            else if (eat("%")) op = '%';
            else return true;
            V r;
            if (!unary(&r) || !num(*out, "'*'/'/'/'%'") || !num(r, "'*'/'/'/'%'")) return false;
            // Covers '/' and '%'. The remainder comes from fmod and so has the sign of the left
            // side: -7 % 3 is -1.
            if (op != '*' && r.n == 0) return err("division by zero");
            out->n = op == '*' ? out->n * r.n : op == '/' ? out->n / r.n : std::fmod(out->n, r.n);
        }
    }
    // Calls itself for its operand, so signs can be stacked as in "!-1", and binds tighter than
    // '*'.
    bool unary(V* out) {
        if (eat("-")) {
            if (!unary(out) || !num(*out, "'-'")) return false;
            out->n = -out->n;
            return true;
        }
        if (eat("!")) {
            if (!unary(out) || !num(*out, "'!'")) return false;
            out->n = out->n == 0 ? 1 : 0;
            return true;
        }
        return primary(out);
    }
    // Reads a bracketed expression, a colour, a number, pi or a function call. Variables do not
    // appear here, since expand has already put their values into the text.
    bool primary(V* out) {
        skip();
        if (pos_ >= s_.size()) return err("value expected");
        char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            if (!ternary(out)) return false;
            if (!eat(")")) return err("')' expected");
            return true;
        }
        if (c == '#') {
            // Takes as many hex digits as follow and leaves it to parseColor to decide whether
            // that count makes a colour.
            size_t start = pos_++;
            while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            auto col = Paint::parseColor(s_.substr(start, pos_ - start));
            if (!col) return err("bad colour '" + s_.substr(start, pos_ - start) + "'");
            out->isColor = true;
            out->c = *col;
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            char* end = nullptr;
            // strtod also reads exponents such as 1e3. A lone '.' uses up nothing, so the position
            // stays on it and a caller fails on the character left over.
            out->n = std::strtod(s_.c_str() + pos_, &end);
            pos_ = static_cast<size_t>(end - s_.c_str());
            return true;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t start = pos_;
            while (pos_ < s_.size() && std::isalnum(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            std::string fn = s_.substr(start, pos_ - start);
            if (fn == "pi") {
                out->n = kPi;
                return true;
            }
            if (!eat("(")) return err("'(' expected after " + fn);
            std::vector<V> args;
            // Looks for ')' first so that an empty argument list reaches call, which then
            // complains about the count.
            if (!eat(")")) {
                for (;;) {
                    V a;
                    if (!ternary(&a)) return false;
                    args.push_back(a);
                    if (eat(")")) break;
                    if (!eat(",")) return err("',' or ')' expected");
                }
            }
            return call(fn, args, out);
        }
        return err(std::string("unexpected '") + c + "'");
    }
    // Applies a function to arguments that are already computed. The colour functions must come
    // first, because everything after them passes numbers(0), which refuses colours.
    bool call(const std::string& fn, const std::vector<V>& a, V* out) {
        auto want = [&](size_t n) {
            if (a.size() != n) return err(fn + " takes " + std::to_string(n) + " arguments");
            return true;
        };
        auto numbers = [&](size_t from) {
            for (size_t i = from; i < a.size(); ++i)
                if (a[i].isColor) return err(fn + ": argument " + std::to_string(i + 1) + " must be a number");
            return true;
        };
        if (fn == "mix" || fn == "shade" || fn == "alpha") {
            if (!want(fn == "mix" ? 3 : 2)) return false;
            if (!a[0].isColor || (fn == "mix" && !a[1].isColor)) return err(fn + " needs colours");
            Rgba c = a[0].c;
            if (fn == "mix") {
                if (a[2].isColor) return err("mix: the amount must be a number");
                // The amount is not clamped: 0 gives the first colour, 1 the second, 0.25 a
                // quarter of the way, and values outside 0..1 go past the ends. Opacity is mixed
                // as well.
                float t = static_cast<float>(a[2].n);
                c.r += (a[1].c.r - c.r) * t;
                c.g += (a[1].c.g - c.g) * t;
                c.b += (a[1].c.b - c.b) * t;
                c.a += (a[1].c.a - c.a) * t;
            } else if (fn == "shade") {
                if (a[1].isColor) return err("shade: the factor must be a number");
                float f = static_cast<float>(a[1].n);
                // Up to 1 the factor scales towards black; above 1 it moves towards white, reached
                // at 2. A channel of 0.4 becomes 0.2 at factor 0.5, and 0.4 + 0.6 * 0.5 = 0.7 at
                // factor 1.5. Opacity is left as it was.
                auto sh = [f](float v) { return f <= 1 ? v * f : v + (1 - v) * (f - 1); };
                c.r = sh(c.r);
                c.g = sh(c.g);
                c.b = sh(c.b);
            } else {
                if (a[1].isColor) return err("alpha: the value must be a number");
                c.a = static_cast<float>(a[1].n);
            }
            out->isColor = true;
            out->c = c;
            return true;
        }
        if (!numbers(0)) return false;
        auto x = [&](size_t i) { return a[i].n; };
        if (fn == "min" || fn == "max") {
            if (a.empty()) return err(fn + " needs arguments");
            double r = x(0);
            for (size_t i = 1; i < a.size(); ++i) r = fn == "min" ? std::min(r, x(i)) : std::max(r, x(i));
            out->n = r;
            return true;
        }
        if (fn == "clamp") {
            if (!want(3)) return false;
            // std::clamp is undefined when the lower bound exceeds the upper, so the upper is
            // raised to at least the lower: clamp(5, 8, 2) gives 8.
            out->n = std::clamp(x(0), x(1), std::max(x(1), x(2)));
            return true;
        }
        // The remaining functions take one number. Angles are in degrees, so sin(30) is 0.5, and
        // the root of a negative number is 0 instead of NaN.
        if (!want(1)) return false;
        double v = x(0);
        if (fn == "abs") out->n = std::fabs(v);
        else if (fn == "floor") out->n = std::floor(v);
        else if (fn == "ceil") out->n = std::ceil(v);
        else if (fn == "round") out->n = std::round(v);
        else if (fn == "sqrt") out->n = v >= 0 ? std::sqrt(v) : 0;
        else if (fn == "sin") out->n = std::sin(v * kPi / 180);
        else if (fn == "cos") out->n = std::cos(v * kPi / 180);
        else return err("unknown function " + fn);
        return true;
    }

    const std::string& s_;
    std::string* error_;
    size_t pos_ = 0;
};

// --- shapes ----------------------------------------------------------------

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance from a point to a rounded box given by its corner and size: negative inside, 0
// on the edge, positive outside, as with the other shape functions here. For a 100 x 40 box at 0,
// 0 with radius 10, the middle gives qx -40 and qy -10, so 0 - 10 - 10 = -20, the distance to the
// nearer sides.
float sdRoundBox(float px, float py, float x, float y, float w, float h, float r) {
    float hx = w / 2, hy = h / 2;
    // A radius above half the shorter side would make the corner arcs overlap, so it is cut to
    // that half.
    r = std::clamp(r, 0.0f, std::min(hx, hy));
    float qx = std::fabs(px - (x + hx)) - hx + r;
    float qy = std::fabs(py - (y + hy)) - hy + r;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// An approximate signed distance. k0 is 1 on the edge, and dividing by k1 turns the relative error
// into a length: for radii of 10 and a point 20 from the centre, k0 is 2 and k1 is 0.2, giving 2 *
// 1 / 0.2 = 10. The radii must not be 0.
float sdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    float x = (px - cx), y = (py - cy);
    float k0 = length(x / rx, y / ry);
    float k1 = length(x / (rx * rx), y / (ry * ry));
    // k1 is 0 at the centre, where the division below would be 0 / 0; the nearest edge there is
    // the smaller radius away.
    if (k1 == 0) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
}

// Unsigned distance to a line segment; callers subtract half the line width, which gives round
// ends. h is the place of the nearest point along the segment, clamped to 0..1 so that points
// beyond an end measure to that end. Two equal ends act as a single point.
float sdSegment(float px, float py, float ax, float ay, float bx, float by) {
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    float len2 = bax * bax + bay * bay;
    float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
    return length(pax - bax * h, pay - bay * h);
}

// Signed distance to a polygon stored as x, y pairs. The size comes from the nearest edge, and the
// sign from counting the edges crossed by a ray towards larger x: an odd count is inside. Areas
// that a self-crossing outline covers twice therefore count as outside.
float sdPolygon(float px, float py, const std::vector<float>& v) {
    size_t n = v.size() / 2;
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the edge that closes the outline is included.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        d = std::min(d, sdSegment(px, py, xj, yj, xi, yi));
        // The first half is false for level edges, where yj - yi would be 0, so the division is
        // not reached for them.
        if (((yi > py) != (yj > py)) && (px < (xj - xi) * (py - yi) / (yj - yi) + xi)) inside = !inside;
    }
    return inside ? -d : d;
}

Box polygonBox(const std::vector<float>& v) {
    // Starts inside out so that the first point sets all four sides.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        b.x0 = std::min(b.x0, v[i]);
        b.x1 = std::max(b.x1, v[i]);
        b.y0 = std::min(b.y0, v[i + 1]);
        b.y1 = std::max(b.y1, v[i + 1]);
    }
    return b;
}

}  // namespace

// Creates the outermost scope, where names set outside frames and defs live. Pushes and pops
// during a run are paired, so scopes_.back() exists even at the top level.
ArtScript::ArtScript(TextRenderer& text) : text_(text) { scopes_.emplace_back(); }

ArtScript::~ArtScript() = default;

bool ArtScript::loadDirectory(const std::string& dir) {
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".art") files.push_back(entry.path().string());
    }
    // If the folder cannot be opened, the loop above simply finds nothing, so ec has to be tested
    // before the check for an empty list or the wrong message would be given.
    if (ec) {
        error_ = dir + ": cannot list the folder: " + ec.message();
        return false;
    }
    if (files.empty()) {
        error_ = dir + ": no .art descriptions found";
        return false;
    }
    // The folder lists its files in no fixed order. Sorting matters because they form one program:
    // a def or let must come in an earlier file than the lines that use it.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // Reading through rdbuf does not change the state of in, so what this catches is a file
        // that could not be opened.
        if (!in.good() && !in.eof()) {
            error_ = f + ": cannot read";
            return false;
        }
        if (!loadText(std::filesystem::path(f).filename().string(), ss.str())) return false;
    }
    return true;
}

// Appends the lines of one text to program_ without running them. The list of open blocks is
// local, so a block must end in the text it began in. After a failure, the lines stored so far
// stay in program_.
bool ArtScript::loadText(const std::string& name, const std::string& text) {
    // These pointers lead into vectors that grow, yet stay valid: lines are added to the innermost
    // open block alone, so the list holding an open node does not grow until that node is closed.
    std::vector<Node*> open;  // blocks waiting for their "end"
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto target = [&]() -> std::vector<Node>& {
        if (open.empty()) return program_;
        Node* top = open.back();
        return top->inElse ? top->elseBody : top->body;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        Node n;
        n.file = name;
        n.line = lineNo;
        std::string why;
        if (!tokenize(line, &n.tokens, &n.quoted, &why)) {
            error_ = name + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        }
        if (n.tokens.empty()) continue;
        const std::string& k = n.tokens[0];
        if (k == "end") {
            if (open.empty()) {
                error_ = name + ":" + std::to_string(lineNo) + ": 'end' without an open block";
                return false;
            }
            open.pop_back();
            continue;
        }
        // "else" makes no node; it redirects the following lines to elseBody. Testing inElse
        // refuses a second "else" for the same "if".
        if (k == "else") {
            if (open.empty() || open.back()->tokens[0] != "if" || open.back()->inElse) {
                error_ = name + ":" + std::to_string(lineNo) + ": 'else' outside an 'if'";
                return false;
            }
            open.back()->inElse = true;
            continue;
        }
        auto& list = target();
        list.push_back(std::move(n));
        // k is still usable after the move: the token buffer now belongs to the stored node, and
        // the reference points into it. The pointer must be taken from the list, not from n, which
        // has been emptied.
        if (isBlockKeyword(k)) open.push_back(&list.back());
    }
    // Names the innermost block left open, with the line it began on.
    if (!open.empty()) {
        error_ = name + ":" + std::to_string(open.back()->line) + ": '" + open.back()->tokens[0] +
                 "' block is never closed with 'end'";
        return false;
    }
    return true;
}

// Keeps the first message, which is the closest to the cause, and returns false so that callers
// can return it directly.
bool ArtScript::fail(const Node& n, const std::string& message) {
    if (error_.empty()) error_ = n.file + ":" + std::to_string(n.line) + ": " + message;
    return false;
}

// Searches from the innermost scope outwards, so parameters and frame names hide outer ones. As
// the whole stack is searched, the body of a def also sees the names of whoever uses it. Null
// means unknown.
const std::vector<std::string>* ArtScript::lookup(const std::string& name) const {
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto f = it->find(name);
        if (f != it->end()) return &f->second;
    }
    return nullptr;
}

// Computes text that expand has already been through, and adds the file and line of n to an error.
bool ArtScript::evaluate(const std::string& expr, Value* out, const Node& n) {
    std::string why;
    Expr e(expr, &why);
    if (!e.parse(&out->number, &out->isColor, &out->color)) return fail(n, why);
    return true;
}

// Replaces $name, $name[index], {expression} and $$ in one token. With w = 100, "{$w/2}" first
// becomes "100/2" and then "50". This is plain text replacement: if a is "1+1", "{$a*2}" is
// computed as 1+1*2 = 3. Inserted values are not searched for further names.
bool ArtScript::expand(const std::string& in, std::string* out, const Node& n, int depth) {
    if (depth > 16) return fail(n, "substitutions nested too deeply");
    out->clear();
    size_t i = 0;
    while (i < in.size()) {
        char c = in[i];
        if (c == '$' && i + 1 < in.size() && in[i + 1] == '$') {
            *out += '$';  // "$$" is a literal dollar sign
            i += 2;
            continue;
        }
        if (c == '$') {
            // The name is the longest run of letters, digits and underscores: "$w.png" uses w, but
            // "$wide" looks for wide.
            size_t start = ++i;
            while (i < in.size() && (std::isalnum(static_cast<unsigned char>(in[i])) || in[i] == '_')) ++i;
            std::string name = in.substr(start, i - start);
            if (name.empty()) return fail(n, "'$' without a name");
            const auto* v = lookup(name);
            if (!v) return fail(n, "unknown name $" + name);
            if (i < in.size() && in[i] == '[') {
                int level = 0;
                // Finds the matching bracket by counting, so that an index may itself contain one,
                // as in $a[$b[1]].
                size_t j = i;
                for (; j < in.size(); ++j) {
                    if (in[j] == '[') ++level;
                    else if (in[j] == ']' && --level == 0) break;
                }
                if (j >= in.size()) return fail(n, "unclosed '[' after $" + name);
                std::string inner;
                if (!expand(in.substr(i + 1, j - i - 1), &inner, n, depth + 1)) return false;
                Value idx;
                if (!evaluate(inner, &idx, n)) return false;
                // Indexes start at 1 and are rounded to the nearest whole number; 0 and values
                // past the end are errors.
                long k = std::lround(idx.number);
                if (idx.isColor || k < 1 || k > static_cast<long>(v->size()))
                    return fail(n, "$" + name + "[" + inner + "] is outside its " + std::to_string(v->size()) + " values");
                *out += (*v)[static_cast<size_t>(k - 1)];
                i = j + 1;
            } else {
                // Without an index the whole list is inserted, joined by blanks; execNode later
                // splits it into separate arguments.
                for (size_t k = 0; k < v->size(); ++k) {
                    if (k) *out += ' ';
                    *out += (*v)[k];
                }
            }
            continue;
        }
        if (c == '{') {
            int level = 0;
            size_t j = i;
            for (; j < in.size(); ++j) {
                if (in[j] == '{') ++level;
                else if (in[j] == '}' && --level == 0) break;
            }
            if (j >= in.size()) return fail(n, "unclosed '{'");
            std::string inner;
            // Names and braces inside are resolved first, so the evaluator sees nothing but values
            // and operators.
            if (!expand(in.substr(i + 1, j - i - 1), &inner, n, depth + 1)) return false;
            Value v;
            if (!evaluate(inner, &v, n)) return false;
            *out += v.isColor ? formatColor(v.color) : formatNumber(v.number);
            i = j + 1;
            continue;
        }
        *out += c;
        ++i;
    }
    return true;
}

// Accepts a number that fills the whole word, so "12px" fails, as does quoted text because of its
// leading quote mark. Infinity and NaN, which strtod can read, are refused too.
bool ArtScript::number(const std::string& s, float* out, const Node& n) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
        return fail(n, "'" + s + "' is not a number");
    // Keeps every later pixel computation well inside integer range.
    if (std::fabs(v) > kMaxMagnitude) return fail(n, "'" + s + "' is out of range");
    *out = static_cast<float>(v);
    return true;
}

// Executes what was loaded. The results and definitions of an earlier run are dropped first, while
// program_ is kept. A sheet that ends up without frames is an error.
bool ArtScript::run() {
    sheets_.clear();
    frameOwner_.clear();
    defs_.clear();
    error_.clear();
    if (!exec(program_)) return false;
    for (const auto& s : sheets_) {
        if (s.frames.empty()) {
            error_ = "sheet " + s.path + " has no frames";
            return false;
        }
    }
    return true;
}

bool ArtScript::exec(const std::vector<Node>& body) {
    for (const auto& n : body) {
        if (!execNode(n)) return false;
    }
    return true;
}

// Carries out one line. Control commands are handled here, and anything else goes to draw if a
// frame is open.
bool ArtScript::execNode(const Node& n) {
    const std::string& k = n.tokens[0];
    if (k == "def") {
        if (n.tokens.size() < 2 || !validName(n.tokens[1], false)) return fail(n, "def needs a name");
        // Stores the line unexpanded, since its defaults and body are to be worked out at the time
        // of use. A def exists once its line has run, and a later one of the same name replaces
        // it. The pointer leads into program_, which does not change during a run.
        defs_[n.tokens[1]] = &n;
        return true;
    }
    // Every other line is expanded first.
    std::vector<std::string> args;
    for (size_t i = 1; i < n.tokens.size(); ++i) {
        std::string e;
        if (!expand(n.tokens[i], &e, n)) return false;
        if (n.quoted[i]) {
            args.push_back("\"" + e);  // a leading quote marks literal text
            continue;
        }
        // A substituted list becomes several arguments.
        // An empty expansion gives no argument at all, so defaults apply.
        std::istringstream parts(e);
        std::string p;
        while (parts >> p) args.push_back(p);
    }
    // Checks the count after expansion, so a list inserted by one word counts as several
    // arguments.
    auto need = [&](size_t count, const char* usage) {
        if (args.size() < count) return fail(n, std::string("usage: ") + usage);
        return true;
    };
    if (k == "let") {
        if (!need(2, "let name value...")) return false;
        if (!validName(args[0], false)) return fail(n, "bad name '" + args[0] + "'");
        // Several values make a list: after "let pal #ff0000 #00ff00", $pal[2] is #00ff00. The
        // quote mark put before literal text is removed from the stored values.
        std::vector<std::string> vals(args.begin() + 1, args.end());
        for (auto& v : vals)
            if (!v.empty() && v[0] == '"') v.erase(0, 1);
        // Written to the innermost scope, so a let in a frame or def ends with it. Loops and "if"
        // open no scope, so a let in their bodies lasts beyond them.
        scopes_.back()[args[0]] = vals;
        return true;
    }
    if (k == "sheet") {
        if (!need(1, "sheet dir/name")) return false;
        // A finished frame goes to the last sheet in the list, which must therefore not change
        // while the frame is being drawn.
        if (canvas_) return fail(n, "a sheet cannot start inside a frame");
        if (!validName(args[0], true)) return fail(n, "bad sheet path '" + args[0] + "'");
        for (const auto& s : sheets_)
            if (s.path == args[0]) return fail(n, "sheet " + args[0] + " is described twice");
        sheets_.push_back(Sheet{args[0], {}});
        return true;
    }
    if (k == "frame") {
        if (!need(3, "frame name.png width height")) return false;
        if (sheets_.empty()) return fail(n, "frame before any sheet");
        if (canvas_) return fail(n, "frames cannot nest");
        const std::string& name = args[0];
        if (!validName(name, false)) return fail(n, "bad frame name '" + name + "'");
        // Frame names must be unique across all sheets, not just within their own.
        auto owner = frameOwner_.find(name);
        if (owner != frameOwner_.end())
            return fail(n, "frame " + name + " is already in sheet " + owner->second);
        float w, h;
        if (!number(args[1], &w, n) || !number(args[2], &h, n)) return false;
        if (w < 1 || h < 1 || w > 2048 || h > 2048 || w != std::floor(w) || h != std::floor(h))
            return fail(n, "frame size must be whole pixels from 1 to 2048");
        Frame f;
        f.name = name;
        f.width = static_cast<int>(w);
        f.height = static_cast<int>(h);
        f.canvas = std::make_unique<Canvas>(f.width, f.height);
        // draw reaches the frame through this pointer, even from inside a used def. It is cleared
        // before the frame moves into its sheet and also when the body fails, and while it is set
        // no other frame or sheet can begin.
        canvas_ = f.canvas.get();
        scopes_.emplace_back();
        // Gives the body $w and $h, so that drawings can be placed relative to the frame size.
        scopes_.back()["w"] = {formatNumber(w)};
        scopes_.back()["h"] = {formatNumber(h)};
        bool ok = exec(n.body);
        scopes_.pop_back();
        canvas_ = nullptr;
        if (!ok) return false;
        frameOwner_[name] = sheets_.back().path;
        sheets_.back().frames.push_back(std::move(f));
        return true;
    }
    if (k == "use") {
        if (!need(1, "use name args...")) return false;
        auto d = defs_.find(args[0]);
        if (d == defs_.end()) return fail(n, "no def named '" + args[0] + "'");
        const Node& def = *d->second;
        // Stops a def that keeps using itself with an error before the program's own stack runs
        // out.
        if (useDepth_ > 32) return fail(n, "defs call each other too deeply");
        std::map<std::string, std::vector<std::string>> scope;
        size_t given = args.size() - 1;
        // The first two tokens of the stored line are "def" and its name; the rest are parameters,
        // and execNode made sure of those two before storing it.
        size_t params = def.tokens.size() - 2;
        if (given > params) return fail(n, args[0] + " takes at most " + std::to_string(params) + " arguments");
        for (size_t i = 0; i < params; ++i) {
            std::string p = def.tokens[i + 2];
            std::string dflt;
            bool hasDefault = false;
            auto eq = p.find('=');
            if (eq != std::string::npos) {
                dflt = p.substr(eq + 1);
                p = p.substr(0, eq);
                hasDefault = true;
            }
            // Arguments are matched by position and defaults fill the rest: for "def box x y=10",
            // "use box 5" gives x = 5 and y = 10. A parameter without either is an error.
            if (i < given) {
                std::string v = args[i + 1];
                if (!v.empty() && v[0] == '"') v.erase(0, 1);
                scope[p] = {v};
            } else if (hasDefault) {
                std::string v;
                // Expanded before the new scope is pushed, so a default sees the names of the
                // caller, such as $w of the open frame, but not the other parameters.
                if (!expand(dflt, &v, def)) return false;
                scope[p] = {v};
            } else {
                return fail(n, args[0] + " needs its argument '" + p + "'");
            }
        }
        scopes_.push_back(std::move(scope));
        ++useDepth_;
        bool ok = exec(def.body);
        --useDepth_;
        scopes_.pop_back();
        if (!ok) {
            // Added once for each level of use, so the message lists the chain of callers from the
            // inside out.
            error_ += " (from " + n.file + ":" + std::to_string(n.line) + ")";
            return false;
        }
        return true;
    }
    if (k == "for") {
        if (!need(3, "for name from to [step]")) return false;
        float a, b, step = 1;
        if (!number(args[1], &a, n) || !number(args[2], &b, n)) return false;
        if (args.size() > 3 && !number(args[3], &step, n)) return false;
        if (step == 0) return fail(n, "for: step 0");
        int count = 0;
        // The small margin lets the end value be reached although steps add up inexactly: 0 to 1
        // by 0.1 sums to about 1.0000001 and still gets its last turn. A negative step counts
        // down.
        for (float v = a; step > 0 ? v <= b + 1e-6f : v >= b - 1e-6f; v += step) {
            // Also ends a loop whose step is too small to change v at all, which would otherwise
            // not finish.
            if (++count > 100000) return fail(n, "for: too many turns");
            // Set anew from v each turn, so a body that changes the name does not affect the
            // count. The name keeps its last value after the loop.
            scopes_.back()[args[0]] = {formatNumber(v)};
            if (!exec(n.body)) return false;
        }
        return true;
    }
    if (k == "each") {
        if (!need(2, "each name value...")) return false;
        // One turn for each value after expansion: a list name gives a turn per element, while
        // quoted text with blanks gives a single one.
        for (size_t i = 1; i < args.size(); ++i) {
            std::string v = args[i];
            if (!v.empty() && v[0] == '"') v.erase(0, 1);
            scopes_.back()[args[0]] = {v};
            if (!exec(n.body)) return false;
        }
        return true;
    }
    if (k == "if") {
        if (!need(1, "if expression")) return false;
        std::string expr;
        // The tokenizer has split an expression such as "$i > 2" at its blanks, so the pieces are
        // joined again before it is computed.
        for (size_t i = 0; i < args.size(); ++i) expr += (i ? " " : "") + args[i];
        Value v;
        if (!evaluate(expr, &v, n)) return false;
        if (v.isColor) return fail(n, "if needs a number");
        // Without an "else" the second list is empty and running it succeeds.
        return exec(v.number != 0 ? n.body : n.elseBody);
    }
    if (k == "scatter") {
        if (!need(2, "scatter seed count")) return false;
        float seed, count;
        if (!number(args[0], &seed, n) || !number(args[1], &count, n)) return false;
        if (count < 0 || count > 100000) return fail(n, "scatter: count out of range");
        // Created once for the whole line, so the turns draw successive numbers from the script's
        // seed.
        eng::Random rnd(static_cast<uint32_t>(seed));
        for (int i = 0; i < static_cast<int>(count); ++i) {
            auto& s = scopes_.back();
            s["k"] = {formatNumber(i)};
            // Four numbers are drawn each turn whether or not the body uses them, so changing the
            // body does not shift the numbers of later turns. Rounding to four decimals matches
            // what formatNumber can write.
            for (int u = 1; u <= 4; ++u) s["u" + std::to_string(u)] = {formatNumber(std::round(rnd.uniform() * 10000) / 10000)};
            if (!exec(n.body)) return false;
        }
        return true;
    }
    if (!canvas_) {
        static const char* const kDrawing[] = {"rect", "rrect", "circle", "ellipse", "line", "arc", "poly", "star",
                                               "ngon", "fill", "text", "push", "pop", "translate", "scale", "rotate",
                                               "blend", "alpha", "desat", "bright", "fade", "tint", "shadow",
                                               "clipcircle", "cliprrect", "grain"};
        // This list serves the error message alone. A command added to draw should be added here
        // too, or using it outside a frame would be reported as unknown.
        for (const char* d : kDrawing)
            if (k == d) return fail(n, "'" + k + "' draws, so it belongs inside a frame");
        return fail(n, "unknown command '" + k + "'");
    }
    return draw(n, args);
}

// Carries out one drawing command on the open frame. For most shapes the numbers come first and
// the paint next, with key=value options anywhere among them. A shape is passed to the canvas as a
// box enclosing it and a function giving the signed distance to its edge.
bool ArtScript::draw(const Node& n, const std::vector<std::string>& all) {
    const std::string& k = n.tokens[0];
    Canvas& cv = *canvas_;
    // Split key=value options from positional arguments.
    std::vector<std::string> a;
    std::map<std::string, std::string> opt;
    for (const auto& t : all) {
        auto eq = t.find('=');
        // An option starts with a letter and has '=' but no '('. Quoted words containing '=' thus
        // stay text, and paints written like a function call stay positional.
        if (!t.empty() && t[0] != '"' && eq != std::string::npos && eq > 0 && std::isalpha(static_cast<unsigned char>(t[0])) &&
            t.find('(') == std::string::npos) {
            opt[t.substr(0, eq)] = t.substr(eq + 1);
        } else {
            a.push_back(t);
        }
    }
    // Reads count numbers starting at argument from. out must have room for them; the calls here
    // ask for at most six, and v holds eight.
    auto nums = [&](size_t from, size_t count, float* out) {
        if (a.size() < from + count) return fail(n, k + ": too few arguments");
        for (size_t i = 0; i < count; ++i)
            if (!number(a[from + i], &out[i], n)) return false;
        return true;
    };
    auto paintAt = [&](size_t i, Paint* p) {
        if (a.size() <= i) return fail(n, k + ": paint expected");
        std::string why;
        auto parsed = Paint::parse(a[i], &why);
        if (!parsed) return fail(n, why);
        *p = *parsed;
        return true;
    };
    auto colorArg = [&](const std::string& s, Rgba* out) {
        auto c = Paint::parseColor(s);
        if (!c) return fail(n, "bad colour '" + s + "'");
        *out = *c;
        return true;
    };
    float stroke = 0;
    if (opt.count("stroke") && !number(opt["stroke"], &stroke, n)) return false;
    float v[8];
    Paint p;

    if (k == "rect" || k == "rrect") {
        bool round = k == "rrect";
        size_t cnt = round ? 5 : 4;
        if (!nums(0, cnt, v) || !paintAt(cnt, &p)) return false;
        // A plain rectangle is a rounded one with radius 0, so both share one distance function.
        float x = v[0], y = v[1], w = v[2], h = v[3], r = round ? v[4] : 0;
        cv.drawShape({x, y, x + w, y + h}, [=](float px, float py) { return sdRoundBox(px, py, x, y, w, h, r); }, p, stroke);
        return true;
    }
    if (k == "circle") {
        if (!nums(0, 3, v) || !paintAt(3, &p)) return false;
        float cx = v[0], cy = v[1], r = v[2];
        cv.drawShape({cx - r, cy - r, cx + r, cy + r}, [=](float px, float py) { return length(px - cx, py - cy) - r; }, p, stroke);
        return true;
    }
    if (k == "ellipse") {
        if (!nums(0, 4, v) || !paintAt(4, &p)) return false;
        // The small minimum keeps the divisions by the radii in sdEllipse defined.
        float cx = v[0], cy = v[1], rx = std::max(0.01f, v[2]), ry = std::max(0.01f, v[3]);
        cv.drawShape({cx - rx, cy - ry, cx + rx, cy + ry}, [=](float px, float py) { return sdEllipse(px, py, cx, cy, rx, ry); }, p, stroke);
        return true;
    }
    if (k == "line") {
        if (!nums(0, 5, v) || !paintAt(5, &p)) return false;
        // Half the width is taken off the distance to the middle line, and the box grows by the
        // same amount to make room for the round ends. Lines and arcs have their own width and
        // ignore the stroke option.
        float x0 = v[0], y0 = v[1], x1 = v[2], y1 = v[3], hw = v[4] / 2;
        cv.drawShape({std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw, std::max(y0, y1) + hw},
                     [=](float px, float py) { return sdSegment(px, py, x0, y0, x1, y1) - hw; }, p);
        return true;
    }
    if (k == "arc") {
        if (!nums(0, 6, v) || !paintAt(6, &p)) return false;
        float cx = v[0], cy = v[1], r = v[2], a0 = v[3] * kPi / 180, a1 = v[4] * kPi / 180, hw = v[5] / 2;
        // The sweep runs from the smaller angle to the larger, whichever was given first: 300 to
        // 60 draws the part from 60 to 300. To pass through 0, write -60 to 60.
        if (a1 < a0) std::swap(a0, a1);
        float ex0 = cx + r * std::cos(a0), ey0 = cy + r * std::sin(a0);
        float ex1 = cx + r * std::cos(a1), ey1 = cy + r * std::sin(a1);
        cv.drawShape({cx - r - hw, cy - r - hw, cx + r + hw, cy + r + hw}, [=](float px, float py) {
            // atan2 gives -180 to 180 degrees, so the angle is moved into the full turn that
            // starts at a0. For an arc from 300 to 420, a point at 30 becomes 390 and lies within
            // it.
            float ang = std::atan2(py - cy, px - cx);
            while (ang < a0) ang += 2 * kPi;
            while (ang > a0 + 2 * kPi) ang -= 2 * kPi;
            if (ang <= a1) return std::fabs(length(px - cx, py - cy) - r) - hw;
            // Outside the sweep the distance is measured to the nearer end point, which rounds off
            // the ends.
            return std::min(length(px - ex0, py - ey0), length(px - ex1, py - ey1)) - hw;
        }, p);
        return true;
    }
    if (k == "poly") {
        if (!paintAt(0, &p)) return false;
        // The paint comes first because the number of points is open. Seven arguments are the
        // paint and the three pairs of a triangle.
        if (a.size() < 7 || (a.size() - 1) % 2 != 0) return fail(n, "poly: paint then at least three x y pairs");
        std::vector<float> pts(a.size() - 1);
        for (size_t i = 1; i < a.size(); ++i)
            if (!number(a[i], &pts[i - 1], n)) return false;
        cv.drawShape(polygonBox(pts), [pts](float px, float py) { return sdPolygon(px, py, pts); }, p, stroke);
        return true;
    }
    if (k == "star" || k == "ngon") {
        bool star = k == "star";
        size_t cnt = star ? 6 : 5;
        if (!nums(0, cnt, v) || !paintAt(cnt, &p)) return false;
        // A star has one argument more, its inner radius, so the point count and rotation sit one
        // place further along than for an ngon, which uses a single radius.
        float cx = v[0], cy = v[1], ro = v[2], ri = star ? v[3] : v[2];
        float pointsArg = star ? v[4] : v[3];
        if (!(pointsArg >= 3 && pointsArg <= 64)) return fail(n, k + ": 3 to 64 points");
        int points = static_cast<int>(pointsArg);
        float rot = (star ? v[5] : v[4]) * kPi / 180;
        std::vector<float> pts;
        int steps = star ? points * 2 : points;
        for (int i = 0; i < steps; ++i) {
            // The first corner lies a quarter turn before the x axis, then the corners go round
            // evenly. A star of 5 points has 10 corners 36 degrees apart: the outer radius at -90,
            // the inner at -54, and so on.
            float ang = rot - kPi / 2 + 2 * kPi * i / steps;
            float r = (star && (i % 2)) ? ri : ro;
            pts.push_back(cx + r * std::cos(ang));
            pts.push_back(cy + r * std::sin(ang));
        }
        cv.drawShape(polygonBox(pts), [pts](float px, float py) { return sdPolygon(px, py, pts); }, p, stroke);
        return true;
    }
    if (k == "fill") {
        if (!paintAt(0, &p)) return false;
        // Covers the whole frame whatever the current transform is: the frame's corners are taken
        // back into drawing coordinates and a box is put round them. The constant distance far
        // below 0 makes every point count as inside.
        Affine inv = cv.transform().inverse();
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        float cx[4] = {0, static_cast<float>(cv.width()), 0, static_cast<float>(cv.width())};
        float cy[4] = {0, 0, static_cast<float>(cv.height()), static_cast<float>(cv.height())};
        for (int i = 0; i < 4; ++i) {
            float x, y;
            inv.apply(cx[i], cy[i], &x, &y);
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        }
        cv.drawShape(b, [](float, float) { return -1e6f; }, p);
        return true;
    }
    if (k == "text") {
        if (!nums(0, 3, v) || !paintAt(3, &p)) return false;
        // The words must have been quoted in the script; the leading quote mark added by execNode
        // proves it and is removed below.
        if (a.size() < 5 || a[4].empty() || a[4][0] != '"') return fail(n, "text: x y size paint \"words\"");
        std::string words = a[4].substr(1);
        std::string face = opt.count("font") ? opt["font"] : "bold";
        if (!TextRenderer::knownFace(face)) return fail(n, "unknown font '" + face + "'");
        std::string align = opt.count("align") ? opt["align"] : "c";
        float outline = 0, maxw = 0;
        if (opt.count("outline") && !number(opt["outline"], &outline, n)) return false;
        if (outline < 0 || outline * cv.transform().scale() > 16) return fail(n, "text outline must be 0 to 16 pixels");
        if (opt.count("maxw") && !number(opt["maxw"], &maxw, n)) return false;
        Rgba ocolor{0, 0, 0, 1};
        if (opt.count("ocolor") && !colorArg(opt["ocolor"], &ocolor)) return false;
        float s = cv.transform().scale();
        // Text is rendered at its final pixel size, so size, outline and maxw are multiplied by
        // the transform's scale here, while the anchor point goes through the transform itself.
        // Size 20 at scale 1.5 is rendered at 30 pixels.
        if (!(v[2] * s > 0) || v[2] * s > 512) return fail(n, "text size must be above 0 and at most 512 pixels");
        int size = std::max(2, static_cast<int>(std::lround(v[2] * s)));
        int ow = static_cast<int>(std::lround(outline * s));
        TextMask fillMask, lineMask;
        std::string why;
        // Renders again one pixel smaller until the inked width fits maxw, stopping at size 4 even
        // if it is still too wide. The outline is not counted in the width.
        for (;;) {
            if (!text_.render(words, face, size, 0, &fillMask, &why)) return fail(n, why);
            if (maxw <= 0 || size <= 4 || fillMask.inkX1 - fillMask.inkX0 <= maxw * s) break;
            --size;
        }
        float ax, ay;
        cv.transform().apply(v[0], v[1], &ax, &ay);
        auto place = [&](const TextMask& m, int* dx, int* dy) {
            // Aligns by the inked part of the mask, not its full width. With ink from 4 to 44 and
            // the anchor at 100, the centred offset is 100 - 24 = 76 and the left one 96.
            // Vertically the ink is centred on the anchor.
            float ix = align == "l" ? m.inkX0 : align == "r" ? m.inkX1 : (m.inkX0 + m.inkX1) / 2.0f;
            float iy = (m.inkY0 + m.inkY1) / 2.0f;
            // Far off the frame is as good as just off it.
            *dx = static_cast<int>(std::lround(std::clamp(ax - ix, -100000.0f, 100000.0f)));
            *dy = static_cast<int>(std::lround(std::clamp(ay - iy, -100000.0f, 100000.0f)));
        };
        int dx, dy;
        place(fillMask, &dx, &dy);
        // Drawn before the fill so that it lies underneath, and at the size the loop above settled
        // on.
        if (ow > 0) {
            // SDL_ttf draws an outlined line offset by the outline width.
            if (!text_.render(words, face, size, ow, &lineMask, &why)) return fail(n, why);
            cv.drawMask(lineMask.coverage, lineMask.width, lineMask.height, dx - ow, dy - ow, Paint::solid(ocolor));
        }
        cv.drawMask(fillMask.coverage, fillMask.width, fillMask.height, dx, dy, p);
        return true;
    }
    if (k == "push") { cv.push(); return true; }
    if (k == "pop") { cv.pop(); return true; }
    if (k == "translate") {
        if (!nums(0, 2, v)) return false;
        cv.translate(v[0], v[1]);
        return true;
    }
    if (k == "scale") {
        if (!nums(0, 1, v)) return false;
        // A single number scales both axes. Zero is refused because the transform could then not
        // be inverted, which fill needs.
        float sy = v[0];
        if (a.size() > 1 && !number(a[1], &sy, n)) return false;
        if (v[0] == 0 || sy == 0) return fail(n, "scale by 0");
        cv.scale(v[0], sy);
        return true;
    }
    if (k == "rotate") {
        if (!nums(0, 1, v)) return false;
        cv.rotate(v[0]);
        return true;
    }
    if (k == "blend") {
        if (a.empty()) return fail(n, "blend over|erase|atop|behind");
        if (a[0] == "over") cv.setBlend(Blend::Over);
        else if (a[0] == "erase") cv.setBlend(Blend::Erase);
        else if (a[0] == "atop") cv.setBlend(Blend::Atop);
        else if (a[0] == "behind") cv.setBlend(Blend::Behind);
        else return fail(n, "unknown blend '" + a[0] + "'");
        return true;
    }
    if (k == "alpha") {
        if (!nums(0, 1, v)) return false;
        cv.setAlpha(std::clamp(v[0], 0.0f, 1.0f));
        return true;
    }
    if (k == "desat") {
        if (!nums(0, 1, v)) return false;
        cv.desaturate(v[0]);
        return true;
    }
    if (k == "bright") {
        if (!nums(0, 1, v)) return false;
        cv.brighten(v[0]);
        return true;
    }
    if (k == "fade") {
        if (!nums(0, 1, v)) return false;
        cv.fade(std::clamp(v[0], 0.0f, 1.0f));
        return true;
    }
    if (k == "tint") {
        Rgba c;
        // The colour comes first here, so the amount is read from the second argument into v[0].
        if (a.empty() || !colorArg(a[0], &c) || !nums(1, 1, v)) return false;
        cv.tint(c, v[0]);
        return true;
    }
    if (k == "shadow") {
        Rgba c;
        if (!nums(0, 3, v) || a.size() < 4 || !colorArg(a[3], &c)) return false;
        cv.shadow(v[0], v[1], v[2], c);
        return true;
    }
    if (k == "clipcircle") {
        if (!nums(0, 3, v)) return false;
        float cx = v[0], cy = v[1], r = v[2];
        // Uses the same kind of distance function as the shapes: negative values are inside the
        // circle.
        cv.clip([=](float px, float py) { return length(px - cx, py - cy) - r; });
        return true;
    }
    if (k == "cliprrect") {
        if (!nums(0, 5, v)) return false;
        float x = v[0], y = v[1], w = v[2], h = v[3], r = v[4];
        cv.clip([=](float px, float py) { return sdRoundBox(px, py, x, y, w, h, r); });
        return true;
    }
    if (k == "grain") {
        if (!nums(0, 2, v)) return false;
        cv.grain(static_cast<uint32_t>(v[0]), v[1]);
        return true;
    }
    // Reached by any word that is neither a control command nor a drawing one, since execNode
    // passes on whatever it does not know while a frame is open.
    return fail(n, "unknown command '" + k + "'");
}

}  // namespace artgen
