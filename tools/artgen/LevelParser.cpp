/*
 * Turns the text of a level into a LevelDescription, one command per line, and collects a message
 * for what it can't use instead of stopping. Parser::run splits the text into lines, tokenize cuts
 * a line into words, and command() handles the settings and passes other words to shape(), which
 * appends ground pieces. Inside a mask block, lines bypass the tokenizer and go to maskLine(). The
 * current material, the open mask and the line number carry over from line to line, so the order
 * of lines matters. finish() runs last because it needs the final size and the full lists of
 * pieces and bombs.
 */
#include "LevelParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "GroundShapes.h"
#include "look/Decorations.h"

namespace artgen {
namespace {

// `quoted` is kept after the split because later steps depend on it: the text command insists on
// quoted letters, while numbers() refuses a quoted "5".
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; "double quoted" words may hold spaces; an
// unquoted '#' starts a comment.
std::vector<Token> tokenize(std::string_view line, bool& unterminatedQuote) {
    std::vector<Token> tokens;
    unterminatedQuote = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // A '#' counts only where a word would begin: rock#2 stays one word, while in "rock
            // #2" the line ends after rock.
            break;
        } else if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                unterminatedQuote = true;
                tokens.push_back({std::string(line.substr(i + 1)), true});
                break;
            }
            // Two quotes with nothing between them still give a token, an empty quoted one, so the
            // word count of the line stays right and shape() can report the empty text.
            tokens.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            tokens.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return tokens;
}

// The whole word must be a number: "12px" fails because parsing stops before the end, and an empty
// word fails too. from_chars also reads "inf" and "nan", which the isfinite test turns away.
std::optional<double> number(const std::string& s) {
    double v = 0.0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars accepts a leading minus but no plus, so "+5" is read from its second character.
    if (!s.empty() && s.front() == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Rounded to an int, huge values held at +-1e9 so the conversion is defined.
int wholeNumber(float v) { return static_cast<int>(std::lround(std::clamp(v, -1e9f, 1e9f))); }

// One Parser reads one text. run() moves the result out and does not reset settings such as
// material_, so another text needs a new object.
class Parser {
public:
    Parser(std::string_view source, int world, int level) : source_(source) {
        result_.description.world = world;
        result_.description.level = level;
    }

    ParsedLevel run(std::string_view text) {
        std::vector<std::string_view> lines;
        std::size_t start = 0;
        // With `<=`, an empty text or one that ends in a newline gives a last empty line, which is
        // harmless. The break on a missing newline is what ends the loop.
        while (start <= text.size()) {
            const std::size_t nl = text.find('\n', start);
            const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
            lines.push_back(text.substr(start, end - start));
            if (nl == std::string_view::npos) break;
            start = nl + 1;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lineNumber_ = static_cast<int>(i) + 1;
            // This test must come before tokenize: in a mask row '#' is a filled cell, but the
            // tokenizer would take it for a comment and drop the rest of the row.
            if (maskOpen_) {
                maskLine(lines[i]);
                continue;
            }
            bool unterminated = false;
            std::vector<Token> tokens = tokenize(lines[i], unterminated);
            // The tokens of a line with an open quote are thrown away, because the last one has
            // swallowed everything up to the end of the line.
            if (unterminated) {
                problem("missing closing quote (line skipped)");
            } else if (!tokens.empty()) {
                command(tokens);
            }
        }
        if (maskOpen_) {
            lineNumber_ = static_cast<int>(lines.size());
            problem("mask block has no 'end'; it ends with the file");
            maskOpen_ = false;
        }
        finish();
        // A member is not moved on return by itself; without std::move the whole description would
        // be copied.
        return std::move(result_);
    }

private:
    LevelDescription& d() { return result_.description; }

    // Gives "<source>:12: what" while a line is being read. finish() sets the line number to 0,
    // and the number is then left out because its messages concern the whole text.
    void problem(const std::string& what) {
        const std::string where = lineNumber_ > 0 ? ":" + std::to_string(lineNumber_) : std::string();
        result_.problems.push_back(std::string(source_) + where + ": " + what);
    }

    // Reads exactly `count` numbers (or between min and max) after the command word.
    std::optional<std::vector<float>> numbers(const std::vector<Token>& t, std::size_t from, std::size_t minCount,
                                              std::size_t maxCount, const std::string& usage) {
        // `from` must not exceed t.size(), or this unsigned subtraction wraps to a huge count. The
        // callers ensure it: command() gets at least one token, and the callers that start at 2
        // check the token count first.
        const std::size_t n = t.size() - from;
        if (n < minCount || n > maxCount) {
            problem("expected '" + usage + "' (line skipped)");
            return std::nullopt;
        }
        std::vector<float> v;
        for (std::size_t i = from; i < t.size(); ++i) {
            const auto x = number(t[i].text);
            // All or nothing: one bad word rejects the line, so a caller never sees half a list.
            if (!x || t[i].quoted) {
                problem("'" + t[i].text + "' is not a number in '" + usage + "' (line skipped)");
                return std::nullopt;
            }
            v.push_back(static_cast<float>(*x));
        }
        return v;
    }

    // Written as !(v > 0) rather than v <= 0, so that a NaN would be refused as well.
    bool positive(std::initializer_list<float> values, const std::string& what) {
        for (const float v : values)
            if (!(v > 0.0f)) {
                problem(what + " must be greater than 0 (line skipped)");
                return false;
            }
        return true;
    }

    // Takes the material from material_ at the moment of the call, which is why maskLine()
    // switches that member for single cells. Empty shapes leave no piece behind, and pieces keep
    // the order of the text.
    void add(Shape shape, bool hole) {
        if (shape.empty()) return;
        GroundPiece piece;
        piece.shape = std::move(shape);
        piece.material = material_;
        piece.hole = hole;
        d().pieces.push_back(std::move(piece));
    }

    // The tokens come in as a changeable list because 'hole' removes its own word and hands the
    // rest to shape(). At least one token is required.
    void command(std::vector<Token>& t) {
        const std::string word = t[0].text;
        if (word == "size") {
            if (auto v = numbers(t, 1, 2, 2, "size WIDTH HEIGHT")) {
                // Rounding comes before the range check, and the message compares the rounded
                // value with the clamped one. So 300.6 becomes 301 without a message as long as
                // 301 is in range.
                const int w = wholeNumber((*v)[0]);
                const int h = wholeNumber((*v)[1]);
                d().width = std::clamp(w, kMinGroundSide, kMaxGroundWidth);
                d().height = std::clamp(h, kMinGroundSide, kMaxGroundHeight);
                if (d().width != w || d().height != h)
                    problem("size " + std::to_string(w) + "x" + std::to_string(h) + " is outside " +
                            std::to_string(kMinGroundSide) + ".." + std::to_string(kMaxGroundWidth) + " x " +
                            std::to_string(kMinGroundSide) + ".." + std::to_string(kMaxGroundHeight) + "; using " +
                            std::to_string(d().width) + "x" + std::to_string(d().height));
            }
        } else if (word == "position") {
            // Uses number() directly instead of numbers(), because numbers() narrows to float and
            // the position is kept as a double.
            if (t.size() != 3) {
                problem("expected 'position X Y' (line skipped)");
                return;
            }
            const auto x = number(t[1].text);
            const auto y = number(t[2].text);
            if (!x || !y) {
                problem("expected 'position X Y' with numbers (line skipped)");
                return;
            }
            d().positionX = *x;
            d().positionY = *y;
        } else if (word == "floor") {
            // Only remembered here. The world position depends on the picture height, and a size
            // line may still follow, so finish() does the sum.
            if (auto v = numbers(t, 1, 1, 1, "floor ROW")) floorRow_ = (*v)[0];
        } else if (word == "bombs") {
            // The list is built aside and then swapped in, so a second bombs line replaces the
            // first instead of adding to it. An unknown name costs just that name, not the line.
            std::vector<std::string> bombs;
            for (std::size_t i = 1; i < t.size(); ++i) {
                if (isKnownBombName(t[i].text)) {
                    bombs.push_back(t[i].text);
                } else {
                    problem("unknown bomb '" + t[i].text + "' left out");
                }
            }
            d().bombs = std::move(bombs);
            bombsGiven_ = true;
        } else if (word == "seed") {
            // A sign is dropped, so -7 and 7 give the same seed. Islands read the seed when their
            // line is parsed, so a seed line affects only the islands after it.
            if (auto v = numbers(t, 1, 1, 1, "seed NUMBER"))
                d().seed = static_cast<std::uint32_t>(std::abs(wholeNumber((*v)[0])));
        } else if (word == "note") {
            std::string note;
            // Words are joined by one space, so runs of spaces shrink unless the note is quoted.
            // Quotes are also needed to keep a '#' that begins a word.
            for (std::size_t i = 1; i < t.size(); ++i) note += (i > 1 ? " " : "") + t[i].text;
            d().note = note;
        } else if (word == "material") {
            // The material stays in force for the shapes that follow until another valid material
            // line. A bad name, a missing one or extra words leave it as it was.
            const auto m = t.size() == 2 ? materialFromName(t[1].text) : std::nullopt;
            if (!m) {
                problem("unknown material '" + (t.size() > 1 ? t[1].text : std::string()) + "'; keeping " +
                        std::string(materialName(material_)));
                return;
            }
            material_ = *m;
        } else if (word == "deco") {
            decoration(t);
        } else if (word == "extra") {
            extraBomb(t);
        } else if (word == "hole") {
            if (t.size() < 2) {
                problem("expected a shape after 'hole' (line skipped)");
                return;
            }
            // With 'hole' gone, the shape's word is back at index 0 and its numbers start at index
            // 1, just as on a line without 'hole'.
            t.erase(t.begin());
            shape(t, true);
        } else {
            shape(t, false);
        }
    }

    // deco NAME X Y [SCALE] [solid] [turn DEG] [wide F]: the words after the
    // numbers may come in any order.
    void decoration(const std::vector<Token>& t) {
        constexpr const char* kForm = "deco NAME X Y [SCALE] [solid] [turn DEG] [wide F]";
        std::vector<Token> rest;
        bool solid = false;
        std::optional<double> turn, wide;
        // Option words are pulled out and the rest keeps its order. "deco tree 10 20 turn 90 2
        // solid" leaves deco, tree, 10, 20, 2, so the scale is 2. Starting at index 4 protects the
        // name, which may itself be "turn" or "solid".
        for (std::size_t i = 0; i < t.size(); ++i) {
            const std::string& word = t[i].text;
            if (i >= 4 && word == "solid") {
                solid = true;
            } else if (i >= 4 && (word == "turn" || word == "wide")) {
                const auto v = i + 1 < t.size() ? number(t[i + 1].text) : std::nullopt;
                if (!v) {
                    problem("expected a number after '" + word + "' in '" + kForm + "' (line skipped)");
                    return;
                }
                (word == "turn" ? turn : wide) = *v;
                // Steps over the option's value; otherwise it would land in `rest` and be taken
                // for the scale.
                ++i;
            } else {
                rest.push_back(t[i]);
            }
        }
        // Four words are deco, name, x and y; a fifth is the scale. The check also makes it valid
        // to start numbers() at index 2.
        if (rest.size() < 4 || rest.size() > 5) {
            problem(std::string("expected '") + kForm + "' (line skipped)");
            return;
        }
        const auto v = numbers(rest, 2, 2, 3, kForm);
        if (!v) return;
        const float scale = v->size() == 3 ? (*v)[2] : 1.0f;
        if (!positive({scale}, "decoration scale")) return;
        const float stretch = static_cast<float>(wide.value_or(1.0));
        if (!positive({stretch}, "decoration width factor")) return;
        // Art marked solid makes the decoration solid even without the word, and the line has no
        // way to undo that. A name without art is kept and not reported here.
        if (const DecorationArt* art = findDecoration(rest[1].text); art && art->solid) solid = true;
        // remainder() folds the turn into -180..180, so 270 is stored as -90 and 720 as 0.
        d().decorations.push_back({rest[1].text,
                                   {(*v)[0], (*v)[1]},
                                   scale,
                                   solid,
                                   static_cast<float>(std::remainder(turn.value_or(0.0), 360.0)),
                                   stretch});
    }

    void extraBomb(const std::vector<Token>& t) {
        constexpr const char* kForm = "extra X Y KIND [ACTIVATION] [GIFTS]";
        if (t.size() < 4 || t.size() > 6) {
            problem(std::string("expected '") + kForm + "' (line skipped)");
            return;
        }
        const auto x = number(t[1].text);
        const auto y = number(t[2].text);
        if (!x || !y) {
            problem(std::string("expected '") + kForm + "' with numbers (line skipped)");
            return;
        }
        if (!isKnownBombName(t[3].text)) {
            problem("unknown bomb '" + t[3].text + "' for the extra bomb (line skipped)");
            return;
        }
        // Activation 0 and one gift apply when the optional words are absent. Both are positional,
        // so giving gifts means giving the activation first.
        ExtraBombPlacement placement{{static_cast<float>(*x), static_cast<float>(*y)}, t[3].text, 0, 1};
        if (t.size() >= 5) {
            // The range is tested before rounding, so 99.4 is refused rather than rounded down to
            // 99.
            const auto moment = number(t[4].text);
            if (!moment || *moment < -1 || *moment > 99) {
                problem("extra bomb activation must be -1..99 (line skipped)");
                return;
            }
            placement.activationMoment = wholeNumber(*moment);
        }
        if (t.size() == 6) {
            const auto gifts = number(t[5].text);
            if (!gifts || *gifts < 1 || *gifts > kMaxExtraBombGifts) {
                problem("extra bomb gifts must be 1.." + std::to_string(kMaxExtraBombGifts) + " (line skipped)");
                return;
            }
            placement.gifts = wholeNumber(*gifts);
        }
        // Reached only once the whole line has passed, so a faulty second line leaves the first
        // extra bomb in place.
        if (d().extraBomb) problem("a second extra bomb replaces the first");
        d().extraBomb = placement;
    }

    void shape(const std::vector<Token>& t, bool hole) {
        const std::string& word = t[0].text;
        if (word == "rect") {
            if (auto v = numbers(t, 1, 4, 5, "rect X Y WIDTH HEIGHT [CORNER]");
                v && positive({(*v)[2], (*v)[3]}, "rect size")) {
                // The text gives a corner and a size, but the shape wants two corners: "rect 10 20
                // 30 40" becomes 10, 20, 40, 60.
                const auto& a = *v;
                add(shapes::rect({a[0], a[1], a[0] + a[2], a[1] + a[3]}, a.size() == 5 ? a[4] : 0.0f), hole);
            }
        } else if (word == "circle") {
            if (auto v = numbers(t, 1, 3, 3, "circle X Y RADIUS"); v && positive({(*v)[2]}, "radius"))
                add(shapes::circle({(*v)[0], (*v)[1]}, (*v)[2]), hole);
        } else if (word == "ellipse") {
            if (auto v = numbers(t, 1, 4, 4, "ellipse X Y RADIUS_X RADIUS_Y");
                v && positive({(*v)[2], (*v)[3]}, "radius"))
                add(shapes::ellipse({(*v)[0], (*v)[1]}, (*v)[2], (*v)[3]), hole);
        } else if (word == "poly") {
            // Three to 200 points. The count check alone lets an odd number such as 7 through,
            // hence the separate test for pairs.
            if (auto v = numbers(t, 1, 6, 400, "poly X1 Y1 X2 Y2 X3 Y3 ...")) {
                if (v->size() % 2 != 0) {
                    problem("poly needs pairs of numbers (line skipped)");
                    return;
                }
                std::vector<Vec2> pts;
                for (std::size_t i = 0; i < v->size(); i += 2) pts.push_back({(*v)[i], (*v)[i + 1]});
                add(shapes::polygon(std::move(pts)), hole);
            }
        } else if (word == "line") {
            if (auto v = numbers(t, 1, 5, 5, "line X1 Y1 X2 Y2 THICKNESS"); v && positive({(*v)[4]}, "thickness"))
                add(shapes::line({(*v)[0], (*v)[1]}, {(*v)[2], (*v)[3]}, (*v)[4]), hole);
        } else if (word == "arch") {
            if (auto v = numbers(t, 1, 5, 5, "arch X Y WIDTH HEIGHT THICKNESS");
                v && positive({(*v)[2], (*v)[3], (*v)[4]}, "arch size"))
                add(groundshapes::arch((*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4]), hole);
        } else if (word == "island") {
            // The seed mixes in the number of pieces so far, so equal island lines still get
            // different seeds. With seed 3 and two earlier pieces it is 3 * 7919 + 2 = 23759.
            // Inserting a piece earlier in the text therefore changes the seed of later islands;
            // unsigned overflow simply wraps.
            if (auto v = numbers(t, 1, 4, 4, "island X TOP WIDTH HEIGHT");
                v && positive({(*v)[2], (*v)[3]}, "island size"))
                add(groundshapes::island((*v)[0], (*v)[1], (*v)[2], (*v)[3],
                                         d().seed * 7919u + static_cast<std::uint32_t>(d().pieces.size())),
                    hole);
        } else if (word == "star") {
            if (auto v = numbers(t, 1, 4, 5, "star X Y RADIUS POINTS [INNER_RADIUS]");
                v && positive({(*v)[2], (*v)[3]}, "star size")) {
                const auto& a = *v;
                // Points are rounded and held to 3..12, without a message: 4.6 gives 5 and 40
                // gives 12.
                const int points = std::clamp(wholeNumber(a[3]), 3, 12);
                const float inner = a.size() == 5 ? a[4] : a[2] * 0.5f;
                // Corner rounding is a tenth of the radius but at most 4: radius 20 gives 2,
                // radius 60 gives 4.
                add(shapes::roundStar({a[0], a[1]}, a[2], inner, points, std::min(4.0f, a[2] * 0.1f)), hole);
            }
        } else if (word == "text") {
            if (t.size() != 5 || !t[1].quoted) {
                problem("expected 'text \"LETTERS\" X Y HEIGHT' (line skipped)");
                return;
            }
            const auto v = numbers(t, 2, 3, 3, "text \"LETTERS\" X Y HEIGHT");
            if (!v || !positive({(*v)[2]}, "text height")) return;
            if (t[1].text.empty()) {
                problem("empty text (line skipped)");
                return;
            }
            // Built by hand because add() would drop it: a text piece carries letters, centre and
            // height, and its shape is still empty.
            GroundPiece piece;
            piece.text = t[1].text;
            piece.textCentre = {(*v)[0], (*v)[1]};
            piece.textHeight = (*v)[2];
            piece.material = material_;
            piece.hole = hole;
            d().pieces.push_back(std::move(piece));
        } else if (word == "mask") {
            if (auto v = numbers(t, 1, 3, 3, "mask X Y CELL"); v && positive({(*v)[2]}, "cell size")) {
                // Draws nothing yet. Setting maskOpen_ makes run() send the following lines to
                // maskLine() until 'end', with the row count starting at 0.
                maskOpen_ = true;
                maskHole_ = hole;
                maskOrigin_ = {(*v)[0], (*v)[1]};
                maskCell_ = (*v)[2];
                maskRow_ = 0;
            }
        } else if (word == "end") {
            // While a mask is open, maskLine() consumes its 'end', so one that arrives here has no
            // block to close.
            problem("'end' without a mask block");
        } else {
            problem("unknown command '" + word + "' (line skipped)");
        }
    }

    // Turns one row of characters into square pieces, one per filled cell. Trailing blanks go, but
    // leading ones stay because a character's index is its column.
    void maskLine(std::string_view line) {
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.remove_suffix(1);
        std::size_t lead = 0;
        while (lead < trimmed.size() && (trimmed[lead] == ' ' || trimmed[lead] == '\t')) ++lead;
        if (trimmed.substr(lead) == "end") {
            maskOpen_ = false;
            return;
        }
        const Material saved = material_;
        for (std::size_t col = 0; col < trimmed.size(); ++col) {
            const char c = trimmed[col];
            if (c == '.' || c == ' ' || c == '\t') continue;
            bool hole = maskHole_;
            Material m = saved;
            // 'x' cuts a hole in any mask. In a block opened with 'hole mask' the other filled
            // cells are holes too.
            if (c == 'x') {
                hole = true;
            } else if (c != '#') {
                const auto cellMaterial = maskMaterial(c);
                if (!cellMaterial) {
                    problem(std::string("unknown mask character '") + c + "' left empty");
                    continue;
                }
                m = *cellMaterial;
            }
            // add() reads material_, so the cell's material is put there for the call and the
            // saved one is restored after the row. Without that, a letter cell would change the
            // material of the shapes after the mask.
            material_ = m;
            // With X 100 and CELL 10, the row "  ##" fills columns 2 and 3, that is 120..130 and
            // 130..140. A tab counts as one column.
            const float x = maskOrigin_.x + static_cast<float>(col) * maskCell_;
            const float y = maskOrigin_.y + static_cast<float>(maskRow_) * maskCell_;
            add(shapes::rect({x, y, x + maskCell_, y + maskCell_}), hole);
        }
        material_ = saved;
        // Blank rows count as well, so an empty line inside a mask leaves a gap one cell high.
        ++maskRow_;
    }

    // '#', 'x', '.' and blanks are dealt with before this call, so none of them can serve as the
    // letter of a new material.
    static std::optional<Material> maskMaterial(char c) {
        switch (c) {
            case 'g': return Material::Grass;
            case 'd': return Material::Soil;
            case 's': return Material::Stone;
            case 'b': return Material::Brick;
            case 'a': return Material::Sand;
            case 'i': return Material::Ice;
            case 'w': return Material::Wood;
            case 'o': return Material::Gold;
            case 't': return Material::Sandstone;
            case 'r': return Material::Ruin;
            case 'n': return Material::Snow;
            case 'p': return Material::PackedIce;
            case 'c': return Material::IceCave;
            default: return std::nullopt;
        }
    }

    void finish() {
        lineNumber_ = 0;
        // Runs after all lines, so a floor line overrides the Y of a position line wherever either
        // stands. With height 200, row 100 gives exactly kFloorWorldY and row 150 lies 50 pixels
        // lower, so the centre is raised by 50 / kGroundPixelsPerUnit.
        if (floorRow_) {
            // Picture row `floorRow_` (y down from the top) stands on the floor.
            d().positionY = kFloorWorldY + (*floorRow_ - d().height * 0.5) / kGroundPixelsPerUnit;
        }
        // bombsGiven_ merely picks the message: a bombs line with no usable name and no bombs line
        // at all both end in the same three bombs.
        if (d().bombs.empty()) {
            problem(bombsGiven_ ? "no usable bomb listed; using three plain bombs"
                                : "no 'bombs' line; using three plain bombs");
            d().bombs = {"Bomb", "Bomb", "Bomb"};
        }
        bool anyGround = false;
        // Holes only cut ground away, so a level made of nothing but holes counts as empty.
        for (const GroundPiece& p : d().pieces) anyGround = anyGround || !p.hole;
        if (!anyGround) problem("no ground shapes; the picture will be empty");
    }

    // A view, not a copy: the caller's name must outlive the Parser, which it does because the
    // Parser exists only during parseLevelDescription().
    std::string_view source_;
    ParsedLevel result_;
    int lineNumber_ = 0;
    Material material_ = Material::Grass;
    bool bombsGiven_ = false;
    bool maskOpen_ = false;
    bool maskHole_ = false;
    Vec2 maskOrigin_;
    float maskCell_ = 1.0f;
    int maskRow_ = 0;
    std::optional<double> floorRow_;
};

}  // namespace

bool isKnownBombName(std::string_view name) {
    // Case matters. The plain name must match exactly, so "bomb" and "Bomb2" are refused, while a
    // special word may stand anywhere, as in "BigGreenBomb".
    return name == "Bomb" || name.find("Ghost") != std::string_view::npos ||
           name.find("Green") != std::string_view::npos || name.find("Purple") != std::string_view::npos;
}

ParsedLevel parseLevelDescription(std::string_view text, std::string_view sourceName, int world, int level) {
    return Parser(sourceName, world, level).run(text);
}

}  // namespace artgen
