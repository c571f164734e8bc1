#include "registradores/OperacionesMarcados.h"

#include "comun/Dialogos.h"
#include "registradores/AperturaRegistrador.h"
#include "reloj/ControlReloj.h"

#include <algorithm>

namespace OperacionesMarcados {

namespace {

struct Caja
{
    QString texto;
    QString titulo;
    Dialogos::Icono icono = Dialogos::Icono::Ninguno;
};

struct Textos
{
    Caja exito;
    Caja fallo;
    Caja sinConexion;
    QString tituloSinMarca;
};

// An OK box with no icon and no title of its own.
Caja Simple(const QString& texto)
{
    return {texto, QString(), Dialogos::Icono::Ninguno};
}

Textos TextosDe(Operacion op)
{
    using I = Dialogos::Icono;
    switch (op) {
    case Operacion::BorraRegistraciones:
        return {Simple(QStringLiteral("Registraciones borradas con exito del registrador ")),
                Simple(QStringLiteral("No se puedieron borrar las registraciones del registrador ")),
                Simple(QStringLiteral("No se pudo establecer conexion con el registrador ")),
                QStringLiteral("Borrado de registraciones")};
    case Operacion::BorraAdministradores:
        return {Simple(QStringLiteral("Administradores borrados con exito del registrador ")),
                Simple(QStringLiteral("No se pudieron borrar los administradores del registrador ")),
                Simple(QStringLiteral("No se puedo establecer la conexion con el registrador ")),
                QStringLiteral("Borrado de administradores")};
    case Operacion::ActualizaFechaHora:
        break;
    }
    return {{QStringLiteral("Fecha y hora actualizada correctamente en el regsitrador "),
             QStringLiteral("Operacion exitosa"), I::Informacion},
            {QStringLiteral("No se pudo actualizar fecha y hora en el regsitrador "),
             QStringLiteral("Error en la operacion"), I::Advertencia},
            {QStringLiteral("No se pudo estableceer la conexion con el registrador "),
             QStringLiteral("Error de conexion"), I::Advertencia},
            QStringLiteral("Actualizacion Fecha y hora")};
}

void Muestra(Dialogos& dialogos, const Caja& caja, const QString& descripcion)
{
    dialogos.Mensaje(caja.texto + descripcion, caja.titulo, Dialogos::Botones::Aceptar, caja.icono);
}

bool Ejecuta(Operacion op, ControlReloj& czkem)
{
    switch (op) {
    case Operacion::BorraRegistraciones:
        return czkem.BorraFichadas(1);
    case Operacion::BorraAdministradores:
        return czkem.BorraAdministradores(1);
    case Operacion::ActualizaFechaHora:
        return czkem.FijaFechaHora(1);
    }
    return false;
}

const Registrador* Busca(const QString& idreloj, const TablaRegistradores& tabla, qint16 cargados)
{
    const int n = std::clamp(int(cargados), 0, int(tabla.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if (tabla[i].idreloj == idreloj)
            return &tabla[i];
    return nullptr;
}

} // namespace

void Opera(Operacion op, const QStringList& marcados, const TablaRegistradores& tabla, qint16 cargados,
           ControlReloj& czkem, Dialogos& dialogos)
{
    const Textos t = TextosDe(op);
    if (marcados.isEmpty()) {
        dialogos.Mensaje(QStringLiteral("No selecciono ningun reloj para operar"), t.tituloSinMarca,
                         Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        return;
    }
    for (const QString& idreloj : marcados) {
        const Registrador* r = Busca(idreloj, tabla, cargados);
        if (!r)
            continue;
        // Connected or not, the clock is let go of after its box.
        const AperturaRegistrador apertura(czkem, *r, dialogos, AperturaRegistrador::Uso::OperacionMarcada);
        if (apertura.Conectado())
            Muestra(dialogos, Ejecuta(op, czkem) ? t.exito : t.fallo, r->rel_descripcion);
        else
            Muestra(dialogos, t.sinConexion, r->rel_descripcion);
    }
}

} // namespace OperacionesMarcados
