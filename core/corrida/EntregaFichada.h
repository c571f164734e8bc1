#pragma once

#include <QString>
#include <QtGlobal>

struct ContextoCorrida;
struct Fichada;

// Each writer of the run, called only when its destination is linked, its writer
// exists and (for the databases) its connection opened. A non-zero answer adds
// one to the destination's counter; anything else counts nothing.
qint16 EntregaLocal(ContextoCorrida& ctx, Fichada& f);
qint16 EntregaTexto(ContextoCorrida& ctx, Fichada& f, QString& archivoReloj);
qint16 EntregaOrvo(ContextoCorrida& ctx, Fichada& f);
qint16 EntregaVeltra(ContextoCorrida& ctx, Fichada& f);
qint16 EntregaQ73(ContextoCorrida& ctx, Fichada& f);

// Export, Orvo, Veltra Control and Q73Win in this order, with no clock file.
void EntregaADestinos(ContextoCorrida& ctx, Fichada& f);
