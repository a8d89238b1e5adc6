#pragma once
// The house rules on named codes that the compiler cannot see, read from a
// source file's text: a popup's tag or report code, or a child popup's tag,
// given as a bare number where its name belongs (shell/codes/PopupTag.h,
// shell/codes/ChildTag.h); a text id given to getText, text or textOf as a bare
// number; a comment that quotes a code by its number ("under tag 2010",
// "reports (1800, 1)") instead of naming it. Stateless functions; the
// codecheck program runs them over Classes/ and the tests over small cases.

#include <set>
#include <string>
#include <vector>

namespace codecheck {

// One line that breaks a rule.
struct Finding {
    std::string file;
    int line = 0;
    std::string rule;  // "bare-tag", "bare-text" or "code-in-comment"
    std::string text;  // the line as written
};

// The numbers that name codes: every `= N;` of a code home's text (a
// header like shell/codes/PopupTag.h) from 100 up (or down to -100): smaller
// numbers (the closed report 0, display parts, panel codes) stand for
// counts and places in comments far more often than for codes. Several
// homes add into one set.
void addCodes(const std::string& homeText, std::set<int>* codes);

// The findings of one file's text. `tags` are the city's popup tags (a
// constant named for a tag or code may not take one of them as a bare
// number); `codes` every named code of the homes (a comment may not quote
// one as a number).
std::vector<Finding> checkText(const std::string& file, const std::string& text, const std::set<int>& tags,
                               const std::set<int>& codes);

}  // namespace codecheck
