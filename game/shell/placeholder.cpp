// Removed once the shell lands; keeps the game library non-empty meanwhile.
