#include "CodeRules.h"

#include <regex>
#include <sstream>

namespace codecheck {

namespace {

// Splits a line into its code, with the insides of string and character
// literals left out, and its `//` comment (a `//` inside a literal is not one).
void split(const std::string& line, std::string* code, std::string* comment) {
    code->clear();
    comment->clear();
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quote) {
            if (ch == '\\') ++i;
            else if (ch == quote) quote = 0;
            if (!quote) code->push_back(ch);
            continue;
        }
        if (ch == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            *comment = line.substr(i + 2);
            return;
        }
        if (ch == '"' || ch == '\'') quote = ch;
        code->push_back(ch);
    }
}

bool anyNumberIn(const std::string& text, const std::regex& pattern, const std::set<int>& numbers, int group) {
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        if (numbers.count(std::stoi((*it)[group].str()))) return true;
    return false;
}

// A constant named for a tag or a report code, given a number.
const std::regex kTagConstant(R"(\b(k\w*(?:Tag|Code))\s*=\s*(-?\d+)\b)");
// A text id given as a number.
const std::regex kBareText(R"(\b(?:getText|text)\(\s*\d+\s*\)|\btextOf\([^,()]*,\s*\d+\s*\))");
// A comment naming a code by its kind and number: "tag 2010", "model 2",
// "dialog type 100", "item actions 9 and 10", "panel code 0".
const std::regex kKindAndNumber(
    R"(\b(?:tags?|model(?: number)?|(?:dialog|report|action|view|panel) (?:type|code)s?|item actions?|save requests?|codes?) \(?-?\d+\b)",
    std::regex::icase);
// A comment quoting a report as a pair: "(2005, panel code)", "(1800, 1)";
// a pair of two larger numbers (either sign, the minus sign too) is a place, not a report.
const std::regex kReportPair("\\((-?\\d+), (?!(?:-|\xe2\x88\x92)?\\d{3})[^()]*\\)");

}  // namespace

void addCodes(const std::string& homeText, std::set<int>* codes) {
    static const std::regex value(R"(=\s*(-?\d+)\s*;)");
    for (std::sregex_iterator it(homeText.begin(), homeText.end(), value), end; it != end; ++it) {
        const int n = std::stoi((*it)[1].str());
        if (n >= 100 || n <= -100) codes->insert(n);
    }
}

std::vector<Finding> checkText(const std::string& file, const std::string& text, const std::set<int>& tags,
                               const std::set<int>& codes) {
    std::vector<Finding> found;
    std::istringstream in(text);
    std::string line, code, comment;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        split(line, &code, &comment);
        auto add = [&](const char* rule) { found.push_back({file, number, rule, line}); };
        bool bareTag = false;
        for (std::sregex_iterator it(code.begin(), code.end(), kTagConstant), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            const int value = std::stoi((*it)[2].str());
            if (name == "kTag" || name == "kReportCode" || tags.count(value)) bareTag = true;
        }
        if (bareTag) add("bare-tag");
        if (std::regex_search(code, kBareText)) add("bare-text");
        if (!comment.empty() && (std::regex_search(comment, kKindAndNumber) || anyNumberIn(comment, kReportPair, codes, 1)))
            add("code-in-comment");
    }
    return found;
}

}  // namespace codecheck
