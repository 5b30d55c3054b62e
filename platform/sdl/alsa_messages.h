#pragma once
// ALSA's library writes its complaints to stderr itself: on a machine without
// a sound card, eight lines ending in "Unknown PCM default" before the game
// starts. These route them to SDL's log instead.

// Hands ALSA's library, when it is installed, a handler that passes its
// messages to SDL's log at debug priority, which is silent unless raised with
// SDL_LogSetPriority. Safe to call more than once; does nothing where there
// is no ALSA.
void RouteAlsaMessagesToLog();
