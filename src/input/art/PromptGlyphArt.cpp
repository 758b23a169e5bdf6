// Which glyph each resource path shows: the keyboard and mouse folder and one folder per pad family.
#include "input/art/PromptGlyphArt.h"

#include "input/art/PromptGlyphShapes.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <array>
#include <functional>
#include <utility>

namespace velmora {
namespace {

using glyphs::Direction;
using Paint = std::function<void(PromptGlyphCanvas&)>;

// One picture: its full resource path and the function that draws it. Holding the function, not a
// finished image, means building the list paints nothing; drawing waits until the generator for
// that path runs.
struct Glyph {
    std::string path;
    Paint paint;
};

// Puts folder and name into the one path scheme, so "Xbox Series" and "xbox_button_a" become
// "UI/InputPrompts/Xbox Series/Default/xbox_button_a". The paint is moved in. Names aren't checked
// for duplicates here, so keep them unique by hand.
void Add(std::vector<Glyph>& list, const std::string& folder, const std::string& name, Paint paint) {
    list.push_back(Glyph{"UI/InputPrompts/" + folder + "/Default/" + name, std::move(paint)});
}

// The label is moved into the lambda, which then owns it. The paint runs long after the caller's
// string is gone, so a captured reference would dangle.
Paint Key(std::string label) {
    return [label = std::move(label)](PromptGlyphCanvas& canvas) { glyphs::KeyCap(canvas, label); };
}

// Captures the direction by value, for the same lifetime reason as Key.
Paint ArrowKey(Direction direction) {
    return [direction](PromptGlyphCanvas& canvas) { glyphs::ArrowKey(canvas, direction); };
}

Paint Mouse(glyphs::MousePart part) {
    return [part](PromptGlyphCanvas& canvas) { glyphs::Mouse(canvas, part); };
}

// Path names are lower case while the lettering on the cap is separate, so a caption can change
// without breaking the path that asks for it.
void AddKeyboard(std::vector<Glyph>& list) {
    const std::string folder = "Keyboard & Mouse";
    for (char c = 'a'; c <= 'z'; ++c) {
        // The offset turns the lower-case name into a capital caption: 'c' - 'a' + 'A' is 'C', so
        // "keyboard_c" shows C. The sum is an int, hence the cast back to char.
        Add(list, folder, std::string("keyboard_") + c, Key(std::string(1, static_cast<char>(c - 'a' + 'A'))));
    }
    for (char c = '0'; c <= '9'; ++c) {
        // A digit is its own caption. In std::string(1, c) the 1 is a count, giving a string of
        // one character.
        Add(list, folder, std::string("keyboard_") + c, Key(std::string(1, c)));
    }
    // Path name on the left, caption on the right. Captions are kept short because they must fit
    // the cap: "page_up" is lettered PgUp, and KeyCap uses smaller letters beyond two characters.
    const std::pair<const char*, const char*> named[] = {
        {"space", "Space"},    {"escape", "Esc"}, {"enter", "Enter"}, {"shift", "Shift"},
        {"tab", "Tab"},        {"ctrl", "Ctrl"},  {"alt", "Alt"},     {"page_up", "PgUp"},
        {"page_down", "PgDn"}, {"home", "Home"},  {"tilde", "~"},
    };
    for (const auto& [name, label] : named) {
        Add(list, folder, std::string("keyboard_") + name, Key(label));
    }
    Add(list, folder, "keyboard_arrow_up", ArrowKey(Direction::Up));
    Add(list, folder, "keyboard_arrow_down", ArrowKey(Direction::Down));
    Add(list, folder, "keyboard_arrow_left", ArrowKey(Direction::Left));
    Add(list, folder, "keyboard_arrow_right", ArrowKey(Direction::Right));
    // None isn't an absent arrow here: it makes the shape code draw four small arrows on one cap.
    Add(list, folder, "keyboard_arrows", ArrowKey(Direction::None));
    using glyphs::MousePart;
    // From here the glyphs show the mouse but stay in the same folder as the keys.
    Add(list, folder, "mouse_left", Mouse(MousePart::Left));
    Add(list, folder, "mouse_right", Mouse(MousePart::Right));
    Add(list, folder, "mouse_scroll", Mouse(MousePart::Wheel));
    Add(list, folder, "mouse_scroll_up", Mouse(MousePart::WheelUp));
    Add(list, folder, "mouse_scroll_down", Mouse(MousePart::WheelDown));
    Add(list, folder, "mouse_side_back", Mouse(MousePart::SideBack));
    Add(list, folder, "mouse_side_forward", Mouse(MousePart::SideForward));
}

/// The D-pad and the sticks, named by the family prefix ("xbox_dpad_up", "switch_stick_r_press").
void AddDpadAndSticks(std::vector<Glyph>& list, const std::string& folder, const std::string& prefix) {
    // The bare "_dpad" suffix goes with None, which marks the four arms together; the other
    // suffixes mark one arm each.
    const std::pair<const char*, Direction> arms[] = {{"_dpad", Direction::None},
                                                      {"_dpad_up", Direction::Up},
                                                      {"_dpad_down", Direction::Down},
                                                      {"_dpad_left", Direction::Left},
                                                      {"_dpad_right", Direction::Right}};
    for (const auto& [suffix, direction] : arms) {
        // The direction is copied into the lambda, because the local table it comes from is gone
        // once this function returns.
        Add(list, folder, prefix + suffix, [direction](PromptGlyphCanvas& canvas) { glyphs::Dpad(canvas, direction); });
    }
    // Two sides times two states give four stick glyphs per family, the resting one added before
    // the pressed one for each side.
    for (const char* side : {"l", "r"}) {
        // The path keeps the lower-case side, while the stick is lettered with the capital.
        const std::string letter = side[0] == 'l' ? "L" : "R";
        for (bool press : {false, true}) {
            Add(list, folder, prefix + "_stick_" + side + (press ? "_press" : ""),
                [letter, press](PromptGlyphCanvas& canvas) { glyphs::Stick(canvas, letter, press); });
        }
    }
}

Paint Face(std::string letter) {
    return [letter = std::move(letter)](PromptGlyphCanvas& canvas) { glyphs::FaceButton(canvas, letter); };
}

Paint Symbol(std::string symbol) {
    return [symbol = std::move(symbol)](PromptGlyphCanvas& canvas) { glyphs::SymbolButton(canvas, symbol); };
}

Paint Pill(std::string word) {
    return [word = std::move(word)](PromptGlyphCanvas& canvas) { glyphs::PillButton(canvas, word); };
}

// Draws with the Bumper shape, the wide one; TriggerOf uses the tall one. A path's name doesn't
// decide between them, the choice of helper does.
Paint Shoulder(std::string label) {
    return [label = std::move(label)](PromptGlyphCanvas& canvas) { glyphs::Bumper(canvas, label); };
}

Paint TriggerOf(std::string label) {
    return [label = std::move(label)](PromptGlyphCanvas& canvas) { glyphs::Trigger(canvas, label); };
}

/// A pad whose face buttons carry letters (Xbox, Switch): its glyph names beside the family prefix.
struct LetteredPad {
    // The text fields are plain pointers, here to string literals. Add builds its own strings from
    // them, so the struct need only live for the call.
    const char* folder;
    const char* prefix;
    /// Face-button names start with this ("xbox_button_" + "a").
    const char* faceName;
    /// The two small middle buttons: glyph name and symbol.
    std::array<std::pair<const char*, const char*>, 2> middle;
    /// Triggers and shoulder buttons: glyph name and the name lettered on it.
    std::array<std::pair<const char*, const char*>, 2> triggers;
    std::array<std::pair<const char*, const char*>, 2> shoulders;
};

// The order of the steps is the order in which Paths lists the glyphs. Only the D-pad and sticks
// are built from the prefix; the other names come from faceName or stand complete in the tables.
void AddLetteredPad(std::vector<Glyph>& list, const LetteredPad& pad) {
    for (const char* letter : {"a", "b", "x", "y"}) {
        // faceName already ends in an underscore, so "switch_button_" and "b" join to
        // "switch_button_b", lettered B.
        Add(list, pad.folder, std::string(pad.faceName) + letter,
            Face(std::string(1, static_cast<char>(letter[0] - 'a' + 'A'))));
    }
    for (const auto& [name, symbol] : pad.middle) {
        Add(list, pad.folder, name, Symbol(symbol));
    }
    for (const auto& [name, label] : pad.triggers) {
        Add(list, pad.folder, name, TriggerOf(label));
    }
    for (const auto& [name, label] : pad.shoulders) {
        Add(list, pad.folder, name, Shoulder(label));
    }
    AddDpadAndSticks(list, pad.folder, pad.prefix);
}

// Kept apart from the lettered pads because the face buttons carry shapes and the middle buttons
// carry words.
void AddPlayStation(std::vector<Glyph>& list) {
    const std::string folder = "PlayStation Series";
    using glyphs::FaceShape;
    const std::pair<const char*, FaceShape> shapes[] = {{"cross", FaceShape::Cross},
                                                        {"circle", FaceShape::Circle},
                                                        {"square", FaceShape::Square},
                                                        {"triangle", FaceShape::Triangle}};
    for (const auto& [name, shape] : shapes) {
        Add(list, folder, std::string("playstation_button_") + name,
            [shape](PromptGlyphCanvas& canvas) { glyphs::ShapeButton(canvas, shape); });
    }
    // The options button has a path for each of the two name sets, both drawn alike. The other
    // middle button differs in its word, CREATE or SHARE.
    Add(list, folder, "playstation5_button_options", Pill("OPTIONS"));
    Add(list, folder, "playstation5_button_create", Pill("CREATE"));
    Add(list, folder, "playstation4_button_options", Pill("OPTIONS"));
    Add(list, folder, "playstation4_button_share", Pill("SHARE"));
    Add(list, folder, "playstation_trigger_r2", TriggerOf("R2"));
    Add(list, folder, "playstation_trigger_l2", TriggerOf("L2"));
    // R1 and L1 have "trigger" in their paths but are drawn as shoulder buttons, so they look
    // different from R2 and L2.
    Add(list, folder, "playstation_trigger_r1", Shoulder("R1"));
    Add(list, folder, "playstation_trigger_l1", Shoulder("L1"));
    AddDpadAndSticks(list, folder, "playstation");
}

void AddGeneric(std::vector<Glyph>& list) {
    const std::string folder = "Generic";
    // The shape function already has the signature Paint expects, so it needs no lambda around it.
    Add(list, folder, "generic_button_circle_fill", glyphs::PlainCircle);
    Add(list, folder, "generic_button_square_fill", glyphs::PlainSquare);
    Add(list, folder, "generic_button_trigger_a_fill", TriggerOf(""));
}

// The list is built on the first call and kept unchanged until the program ends, so references to
// its elements stay valid. Register depends on that.
const std::vector<Glyph>& Glyphs() {
    static const std::vector<Glyph> list = [] {
        std::vector<Glyph> all;
        AddKeyboard(all);
        // The nested braces are for std::array: one pair for the array object, one for its inner C
        // array, then one for each name and label.
        AddLetteredPad(all, {"Xbox Series",
                             "xbox",
                             "xbox_button_",
                             {{{"xbox_button_menu", "menu"}, {"xbox_button_view", "view"}}},
                             {{{"xbox_rt", "RT"}, {"xbox_lt", "LT"}}},
                             {{{"xbox_rb", "RB"}, {"xbox_lb", "LB"}}}});
        AddPlayStation(all);
        AddLetteredPad(all, {"Nintendo Switch",
                             "switch",
                             "switch_button_",
                             {{{"switch_button_plus", "+"}, {"switch_button_minus", "-"}}},
                             {{{"switch_button_zr", "ZR"}, {"switch_button_zl", "ZL"}}},
                             {{{"switch_button_r", "R"}, {"switch_button_l", "L"}}}});
        AddGeneric(all);
        return all;
    }();
    return list;
}

} // namespace

void PromptGlyphArt::Register() {
    for (const Glyph& glyph : Glyphs()) {
        const Paint& paint = glyph.paint;
        // The generator keeps a reference to the paint inside the static list, not to the loop
        // variable. Making Glyphs return a fresh list would leave it dangling. Each run starts
        // with a new canvas, so repeated runs don't draw over one another.
        engine::Resources::RegisterGenerator<engine::Texture2D>(glyph.path, [&paint] {
            PromptGlyphCanvas canvas;
            paint(canvas);
            return canvas.ToTexture();
        });
    }
}

// Reads the same list as Register, so a glyph added there appears in both. The strings are copies
// the caller may change.
std::vector<std::string> PromptGlyphArt::Paths() {
    std::vector<std::string> paths;
    for (const Glyph& glyph : Glyphs()) {
        paths.push_back(glyph.path);
    }
    return paths;
}

} // namespace velmora
