#pragma once

#include <QtGlobal>

class ConexionLocal;
class Dialogos;
struct DatosPersona;

// Inserts a person on the caller's open connection, which stays open. With
// verificar set it refuses a person whose surname and first name exist (-1)
// or whose enrolment number exists (-2, which wins). Otherwise it gives the new
// idpersona. A database failure shows its box and gives 0, or -1 when the
// names had matched. An empty display name turns the first name into "Null".
qint32 AltaPersona(DatosPersona& datos, ConexionLocal& conexion, qint16 verificar, Dialogos& dialogos);
