#pragma once

struct ContextoCorrida;
class QIODevice;

// Origin 2: every punch of the PEN file, stored locally and delivered.
void OrigenPen(ContextoCorrida& ctx);

// The punches of an open PEN file, line by line, each stored and delivered. A
// read that fails is the run's I/O failure, after the punches of the lines
// read whole before it.
void LeeArchivoPen(ContextoCorrida& ctx, QIODevice& archivo);
