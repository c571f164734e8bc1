#pragma once

#include <QString>
#include <QtGlobal>

class ConexionLocal;
struct Fallo;

// The idpersona of the first person with this enrolment number, or -3 when
// there is none. Opens and closes its own connection; a failure is returned
// (and the answer is -3).
qint32 BuscaIdPersona(const QString& rutaBase, qint32 perNumero, Fallo& fallo);

// True when the person has no template for this finger, on the caller's open
// connection, which stays open.
bool FaltaHuella(qint32 idPersona, const QString& hueDedo, ConexionLocal& conexion, Fallo& fallo);
