#pragma once

#include "personas/DatosPersona.h"

#include <QString>

class Dialogos;
class QTreeWidget;

// Reloads the persons and lists entries 1 to the count the load gave:
// identifier, surname, first name, enrolment, display name, privilege, card;
// sorted by the identifier as text. The list's headers are the caller's.
void CargaListaPersonas(QTreeWidget* lista, const QString& rutaBase, Dialogos& dialogos, TablaPersonas& personas);
