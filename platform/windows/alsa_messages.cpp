#include "platform/sdl/alsa_messages.h"

// No ALSA on Windows: nothing to route.
void RouteAlsaMessagesToLog() {}
