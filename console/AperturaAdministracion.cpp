#include "AperturaAdministracion.h"

#include "EstadoPrograma.h"
#include "comun/BaseLocal.h"
#include "comun/Dialogos.h"

namespace {

Fallo PruebaBaseLocal(const QString& ruta)
{
    ConexionLocal conexion(ruta);
    return conexion.Abre();
}

void MuestraFallo(Dialogos& dialogos, const Fallo& f)
{
    dialogos.Mensaje(NumeroComoTexto(f.numero) + QLatin1Char(' ') + f.descripcion);
}

// True when a new database was chosen and opens. The path becomes the setting
// only then: a file that fails to open must not be what the next save writes.
bool RecuperaBaseLocal(EstadoPrograma& estado, Dialogos& dialogos, const Fallo& f,
                       const std::function<void(const QString&)>& muestraRuta)
{
    if (f.numero != Fallo::Generico) {
        MuestraFallo(dialogos, f);
        return false;
    }
    const Dialogos::Respuesta r = dialogos.Mensaje(
        QStringLiteral("La ruta de acceso a quorvik.mdb es incorrecta. Desea ayuda para realizar la busqueda?"),
        QStringLiteral("Conexion con la Base de Datos"), Dialogos::Botones::SiNo, Dialogos::Icono::Advertencia);
    if (r != Dialogos::Respuesta::Si)
        return false;
    estado.RutaElegida.clear();
    estado.RutaElegida = dialogos.MuestraFrmODBC();
    if (estado.RutaElegida.isEmpty())
        return false;
    if (const Fallo otra = PruebaBaseLocal(estado.RutaElegida)) {
        MuestraFallo(dialogos, otra);
        return false;
    }
    estado.cfg.DirQuorvikBD = estado.RutaElegida;
    dialogos.Mensaje(QStringLiteral("Se establecio la conexion con el origen de datos correctamente"));
    muestraRuta(estado.cfg.DirQuorvikBD);
    return true;
}

} // namespace

void AbreAdministracionProtegida(EstadoPrograma& estado, Dialogos& dialogos,
                                 const std::function<void(const QString&)>& muestraRuta,
                                 const std::function<Fallo()>& muestraVentana)
{
    if (const Fallo f = PruebaBaseLocal(estado.cfg.DirQuorvikBD)) {
        if (!RecuperaBaseLocal(estado, dialogos, f, muestraRuta))
            return;
    } else if (const Fallo v = muestraVentana()) {
        // The window itself failed: after any recovery the press ends.
        RecuperaBaseLocal(estado, dialogos, v, muestraRuta);
        return;
    } else {
        return;
    }
    // The new database opened: now the window.
    if (const Fallo v = muestraVentana())
        RecuperaBaseLocal(estado, dialogos, v, muestraRuta);
}
