#pragma once
// Score, best score and level along the top edge, reserve ships along the
// bottom while playing. Drawn flat, once per frame, in every state.

void draw_hud();
