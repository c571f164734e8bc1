/*
 * Binds each destination slot of a run to the function that writes punches there.
 */
#include "EscritoresCorrida.h"

#include "AlmacenLocal.h"
#include "DestinoOrvo.h"
#include "DestinoQ73.h"
#include "DestinoVeltra.h"
#include "ExportTexto.h"

EscritoresCorrida EscritoresReales()
{
    EscritoresCorrida e;
    e.local = GrabaFichadaLocal;
    e.texto = GrabaTexto;
    e.orvo = GrabaOrvo;
    e.veltra = GrabaVeltraControlCorrida;
    e.q73 = GrabaQ73;
    return e;
}
