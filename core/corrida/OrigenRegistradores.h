#pragma once

struct ContextoCorrida;

// Origin 0: the clocks of table registradores.
void OrigenRegistradores(ContextoCorrida& ctx);
