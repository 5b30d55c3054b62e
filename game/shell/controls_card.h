#pragma once
// F1 on the start or pause menu shows the controls, keyboard and gamepad,
// over the menu until the next key, click or pad button, which does nothing
// else: an Escape that closes the card does not end the program.

// Starts watching for F1 (at start-up, once the menu is up); a card left
// open is closed.
void enable_controls_card();
void disable_controls_card();

// Called by the menu after it has drawn its picture and pointer. While the
// card is up: takes the input of the frame and returns true, and the menu
// then acts on nothing. False, reading no input, while there is no card.
bool controls_card_frame();
// The card over the whole frame, when it is up; last before the present, so
// that the menu's own picture stays as it is.
void draw_controls_card();

// Whether the card is up (for the tests and the attract cycle).
bool controls_card_open();
