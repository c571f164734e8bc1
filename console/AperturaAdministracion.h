#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <functional>

struct EstadoPrograma;
class Dialogos;

// Opens an administration window only once the local database opens. On the
// generic failure it offers the database-file dialog and tries the chosen file;
// `muestraRuta` shows a path taken that way in txtDirQuorvik.
void AbreAdministracionProtegida(EstadoPrograma& estado, Dialogos& dialogos,
                                 const std::function<void(const QString&)>& muestraRuta,
                                 const std::function<Fallo()>& muestraVentana);
