#include "EscritoresCorrida.h"

#include "DestinoOrvo.h"
#include "DestinoQ73.h"

EscritoresCorrida EscritoresReales()
{
    // A destination whose writer the program lacks stays empty here: the run
    // then writes nothing there and reports nothing written.
    EscritoresCorrida e;
    e.orvo = GrabaOrvo;
    e.q73 = GrabaQ73;
    return e;
}
