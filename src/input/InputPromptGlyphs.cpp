#include "input/InputPromptGlyphs.h"

#include "input/InputPrompts.h"
#include "presentation/PresentationServices.h"

#include "engine/render/Texture2D.h"

namespace velmora {

InputPromptGlyphs& InputPromptGlyphs::Shared() {
    static InputPromptGlyphs glyphs;
    return glyphs;
}

void InputPromptGlyphs::Register() {
    PresentationServices::SetPromptGlyphs(&Shared());
}

const engine::Texture2D* InputPromptGlyphs::Get(const std::string& key) {
    // The picture stays alive in the prompts' cache for the life of the process.
    return InputPrompts::Get(key).get();
}

void InputPromptGlyphs::Draw(const engine::Rect& rect, const std::string& key) {
    InputPrompts::Draw(rect, key);
}

} // namespace velmora
