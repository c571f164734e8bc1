#pragma once

struct ContextoCorrida;

// Origin 2: every punch of the PEN file, stored locally and delivered.
void OrigenPen(ContextoCorrida& ctx);
