#pragma once
// Layers: a picture that stays the same from frame to frame, drawn once and
// kept by the back end, then put back as one opaque 1:1 copy. The owner names
// each picture by a key that changes whenever its content would.

#include <cstdint>

// When layer `key` is held for the open graphics, copies it over the whole
// surface and returns true; colour, alpha, blend and matrix are left as they
// were. False otherwise, and always while the viewport does not cover the
// surface.
bool DrawCachedLayer(uint64_t key);
// Keeps the surface as drawn so far as layer `key`, replacing the oldest
// once a few are held. Nothing happens while the viewport does not cover the
// surface or the back end cannot keep layers.
void CacheLayer(uint64_t key);
// Whether CacheLayer would keep the surface now.
bool CanCacheLayers();
// On by default. Off, nothing is kept or put back, so every picture is drawn
// in full each frame: what the kept ones are compared with.
void SetLayersEnabled(bool on);
// Forgets every layer (they are dropped anyway when the graphics reopen).
void DropCachedLayers();
int CachedLayerCount();
