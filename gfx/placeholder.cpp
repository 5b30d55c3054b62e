// Removed once the graphics layer lands.
