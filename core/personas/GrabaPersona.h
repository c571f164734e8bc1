#pragma once

#include <QString>
#include <QtGlobal>

class Dialogos;
struct DatosPersona;

enum class ResultadoGrabacion
{
    Insertada,   // the person has its new idpersona
    NoInsertada, // a duplicate, or a failure inside the insert: its box was shown
    Actualizada,
    NumeroAjeno, // the enrolment number belongs to another person: nothing written
    Fallida      // the connection or the update failed, already shown
};

// The database half of the person editor's save, on one connection: the insert
// with the duplicate checks for a new person, otherwise the update by
// idpersona, which never touches per_fecha_alta. Shows the save's boxes.
ResultadoGrabacion GrabaPersona(DatosPersona& persona, bool nueva, const QString& rutaBase, Dialogos& dialogos);

// Deletes the person's row; its templates and punches stay. False after a
// failure, whose box was shown.
bool BorraPersona(qint32 idPersona, const QString& rutaBase, Dialogos& dialogos);
