#pragma once
// Draws the picture the last step of the play field left, in its order.

struct World;

void draw(const World& world);
