#include "EscritoresCorrida.h"

EscritoresCorrida EscritoresReales()
{
    // Each destination is wired here as its writer joins the program; until then
    // the run writes nothing there and reports nothing written.
    EscritoresCorrida e;
    return e;
}
