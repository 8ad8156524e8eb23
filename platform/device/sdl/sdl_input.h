// The SDL window's keyboard and wheel as device input (sdl_input.cpp).
#pragma once

#include <SDL.h>

namespace platform {

// Keys become key-downs by virtual-key code with the modifiers held; text stays typed
// characters. Keeps what it needs to type each key-pad character exactly once.
class SdlKeyboard {
  public:
    void keyDown(const SDL_KeyboardEvent& key);
    void keyUp(const SDL_KeyboardEvent& key);
    void textInput(const SDL_TextInputEvent& text);

  private:
    // The character a key-pad key typed itself, which SDL's own text for it would repeat.
    char keypadText_ = 0;
};

// One wheel event as a turn of WHEEL_DELTA per notch, positive away from the user.
int wheelDelta(const SDL_MouseWheelEvent& wheel);

}  // namespace platform
