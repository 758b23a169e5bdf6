#include "engine/core/Window.h"

#include "engine/core/Application.h"
#include "engine/core/FrameRate.h"
#include "engine/core/Log.h"
#include "engine/core/SdlEvents.h"
#include "engine/core/SdlWindow.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <vector>

namespace engine {
namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool screenSaverDisabled = false;
};

WindowState& State() {
    static WindowState state;
    return state;
}

// Alt with Enter or keypad Enter; a held key's repeats do not toggle again.
bool IsDisplayModeShortcut(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0 || (event.key.keysym.mod & KMOD_ALT) == 0) {
        return false;
    }
    return event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER;
}

} // namespace

SDL_Window* SdlWindow() {
    return State().window;
}

Event<const SDL_Event&>& SdlEvents() {
    static Event<const SDL_Event&> event;
    return event;
}

bool Window::Open(const std::string& title, int width, int height) {
    WindowState& state = State();
    if (state.window != nullptr) {
        return true;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    state.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (state.window == nullptr) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        SDL_Quit();
        return false;
    }
    state.context = SDL_GL_CreateContext(state.window);
    if (state.context == nullptr) {
        Log::Error(std::string("Cannot create an OpenGL 4.5 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    ApplySwapInterval();
    ApplyCursorState();
    return true;
}

void Window::Close() {
    WindowState& state = State();
    if (state.context != nullptr) {
        SDL_GL_DeleteContext(state.context);
        state.context = nullptr;
    }
    if (state.window != nullptr) {
        ForgetDrawable();
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        SDL_Quit();
    }
}

bool Window::IsOpen() {
    return State().window != nullptr;
}

void Window::DisableScreenSaver() {
    SDL_DisableScreenSaver();
    State().screenSaverDisabled = true;
}

bool Window::ScreenSaverDisabled() {
    return State().screenSaverDisabled;
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            Application::Quit();
        } else if (IsDisplayModeShortcut(event)) {
            ToggleFullScreen();
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Application::NotifyFocus(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Application::NotifyFocus(false);
            }
        }
        SdlEvents().Raise(event);
    }
    if (State().window != nullptr) {
        MeasureDrawable(State().window);
    }
}

void Window::SwapBuffers() {
    CapturePendingScreenshots();
    if (State().window != nullptr) {
        SDL_GL_SwapWindow(State().window);
        FrameRate::WaitForNextFrame();
    }
}

void Window::Clear(float red, float green, float blue) {
    if (State().window != nullptr) {
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

bool Window::CaptureScreenshot(const std::filesystem::path& path) {
    if (State().window == nullptr) {
        Log::Warning("No window to capture.");
        return false;
    }
    const int width = Width();
    const int height = Height();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // OpenGL's rows run bottom-up; PNG's top-down.
    stbi_flip_vertically_on_write(1);
    const int written = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (written == 0) {
        Log::Warning("Cannot write the screenshot " + path.string());
        return false;
    }
    return true;
}

} // namespace engine
