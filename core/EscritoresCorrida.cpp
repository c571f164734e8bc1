#include "EscritoresCorrida.h"

#include "AlmacenLocal.h"
#include "DestinoOrvo.h"
#include "DestinoQ73.h"
#include "ExportTexto.h"

EscritoresCorrida EscritoresReales()
{
    // A destination whose writer the program lacks stays empty here: the run
    // then writes nothing there and reports nothing written.
    EscritoresCorrida e;
    e.local = GrabaFichadaLocal;
    e.texto = GrabaTexto;
    e.orvo = GrabaOrvo;
    e.q73 = GrabaQ73;
    return e;
}
