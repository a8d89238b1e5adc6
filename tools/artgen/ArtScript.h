#pragma once
// Reads the art descriptions (the *.art files of one folder, in name order)
// and draws every frame they describe. The language is line based:
// "sheet dir/name" starts a sheet, "frame name.png W H ... end" draws one
// frame, "def"/"use" make reusable drawings, "for", "each", "if" and
// "scatter" repeat or choose, "let" names values, "$name" and "{expr}" are
// replaced before a line runs. Owned by the generator's main for one run;
// the drawn sheets live as long as the script.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "TextRenderer.h"

namespace artgen {

struct Frame {
    std::string name;
    int width = 0, height = 0;
    std::unique_ptr<Canvas> canvas;
};

struct Sheet {
    std::string path;  // relative, without extension: "component/form2"
    std::vector<Frame> frames;  // in description order
};

class ArtScript {
public:
    // A script drawing its text with the given renderer.
    explicit ArtScript(TextRenderer& text);
    ~ArtScript();

    // Parses every *.art file of the folder in name order; false on the first syntax error.
    bool loadDirectory(const std::string& dir);
    // Parses one description given as text (the name is used in messages).
    bool loadText(const std::string& name, const std::string& text);
    // Runs everything loaded, drawing the sheets; false on the first error.
    bool run();

    // The sheets drawn by run(), in description order.
    const std::vector<Sheet>& sheets() const { return sheets_; }
    // "file:line: reason" of the failure that stopped loading or running.
    const std::string& error() const { return error_; }

    struct Node;

private:
    struct Value;
    bool exec(const std::vector<Node>& body);
    bool execNode(const Node& n);
    bool draw(const Node& n, const std::vector<std::string>& args);
    bool expand(const std::string& in, std::string* out, const Node& n, int depth = 0);
    bool evaluate(const std::string& expr, Value* out, const Node& n);
    bool number(const std::string& s, float* out, const Node& n);
    const std::vector<std::string>* lookup(const std::string& name) const;
    bool fail(const Node& n, const std::string& message);

    TextRenderer& text_;
    std::vector<Node> program_;
    std::vector<std::map<std::string, std::vector<std::string>>> scopes_;
    std::map<std::string, const Node*> defs_;
    std::vector<Sheet> sheets_;
    std::map<std::string, std::string> frameOwner_;  // frame name -> sheet path
    Canvas* canvas_ = nullptr;
    int useDepth_ = 0;
    std::string error_;
};

}  // namespace artgen
