#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <QtGlobal>

// A person's templates in table huellas of the local database at rutaBase, as
// the enrolment window keeps them: one per finger.

// Stores the enrolled template of the finger. A finger that holds one already
// keeps it: duplicada, and nothing is written. The look-up and the insert are
// one transaction, since the other edition may share the file.
Fallo GrabaHuellaEnrolada(const QString& rutaBase, qint32 idPersona, int dedo, const QString& plantilla,
                          bool& duplicada);

// Deletes the finger's template; a finger without one is no failure.
Fallo BorraHuellaPersona(const QString& rutaBase, qint32 idPersona, int dedo);
