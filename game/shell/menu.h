#pragma once
// The main menu, which is also the pause menu while a game waits.

// Moves the mouse pointer 6 pixels a frame per axis while joystick 0 is held
// at a full end stop.
void joystick_pointer();

// The row under the pointer: (pointer y - 210) / 40, truncated toward zero.
// Rows 0-4 exist; anything else selects nothing.
int menu_selection();

// The backdrop with the title, caption and rows over it for row `sel` lit.
void draw_menu_picture(int sel);

// One frame of the menu: draws it over the backdrop (which it draws itself),
// then acts on a click, the resume shortcut and Escape.
void menu_frame();
