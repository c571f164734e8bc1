#include "personas/AvisoFalloBase.h"

#include "comun/Dialogos.h"
#include "comun/Fallo.h"

void AvisaFalloBase(Dialogos& dialogos, const Fallo& fallo)
{
    if (fallo.numero == Fallo::Generico) {
        dialogos.Mensaje(QStringLiteral("No se pudo lograr conexion con la base de quorvik. Verique."),
                         QStringLiteral("Error de conexion."), Dialogos::Botones::Aceptar,
                         Dialogos::Icono::Advertencia);
        return;
    }
    dialogos.Mensaje(QString::number(fallo.numero) + QStringLiteral("  ") + fallo.descripcion, QStringLiteral("Error."),
                     Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
}

void AvisaErrorProducido(Dialogos& dialogos, const Fallo& fallo)
{
    dialogos.Mensaje(QStringLiteral("se ha producido el error ") + TextoFallo(fallo));
}
