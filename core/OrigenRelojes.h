#pragma once

struct ContextoCorrida;

// Origin 0: the clocks of table registradores.
void OrigenRelojes(ContextoCorrida& ctx);
