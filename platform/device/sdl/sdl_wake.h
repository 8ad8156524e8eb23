// Waking the window's loop with an event: the loop sleeps in SDL's wait with no time-out, so
// whatever it must answer besides the display comes to it as an SDL event. A watcher thread
// sleeps on the descriptors the layer reports on (the single-copy endpoint, the stop-signal
// pipe) and sends one event when either becomes readable, then waits until the loop has taken
// what is there before it looks again; a message posted from another thread sends one too.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Once SDL's video has started: registers the event and starts the watcher. False when
// neither could be had; the loop then still works, waking as its display does.
bool startWaker();
// Ends the watcher and stops other threads' posts from sending events. Before SDL_Quit.
void stopWaker();

// Before each wait: the descriptors the watcher sleeps on (-1 for none). The endpoint is
// published after the window is made, so the loop says which ones are current each time.
void watchDescriptors(int endpointFd, int stopSignalFd);

// Notes an event of the waker's (others are ignored); the loop then takes its requests and
// posts, and calls `wakeTaken` once it has.
void noteWakeEvent(const SDL_Event& event);
// After a wake event: the loop has taken what the descriptors held, and the watcher may
// sleep on them again. Does nothing when no descriptor woke the loop.
void wakeTaken();

}  // namespace platform::sdl
