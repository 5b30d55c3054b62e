#pragma once
// The one place that knows what the field's events sound like.

#include "game/playfield/events.h"

// Starts or stops what `event` calls for: an effect at sound_volume, the
// saucer loop at music_volume, the title music for a pause.
void hear(Event event);
