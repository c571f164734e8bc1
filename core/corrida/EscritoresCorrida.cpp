#include "corrida/EscritoresCorrida.h"

#include "destinos/AlmacenLocal.h"
#include "destinos/DestinoOrvo.h"
#include "destinos/DestinoQ73.h"
#include "destinos/DestinoVeltra.h"
#include "destinos/ExportTexto.h"

EscritoresCorrida EscritoresReales()
{
    EscritoresCorrida e;
    e.local = GrabaFichadaLocal;
    e.texto = GrabaTexto;
    e.orvo = GrabaOrvo;
    e.veltra = [](Fichada& f, SesionVeltra& sesion, EntornoEscritura& entorno) { return sesion.Graba(f, entorno); };
    e.q73 = GrabaQ73;
    return e;
}
