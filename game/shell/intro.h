#pragma once
// The title intro: the logo grows in depth (or simply fades, with the glasses
// off) over the darkened backdrop. Escape, space, the left mouse button or
// joystick button 0 skip it; a close request ends it and sets exit_flag.

// `dy`: the logo's centre lies this far below the middle of the screen.
// Returns the number of frames shown.
int play_intro(int dy);
