#include "personas/GrabaPersona.h"

#include "comun/BaseLocal.h"
#include "comun/Dialogos.h"
#include "comun/Fallo.h"
#include "personas/AltaPersona.h"
#include "personas/AvisoFalloBase.h"
#include "personas/DatosPersona.h"

#include <QSqlQuery>

namespace {

void Verifique(Dialogos& dialogos, const QString& texto)
{
    dialogos.Mensaje(texto, QStringLiteral("Verifique."), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
}

ResultadoGrabacion Inserta(DatosPersona& persona, ConexionLocal& conexion, Dialogos& dialogos)
{
    const qint32 r = AltaPersona(persona, conexion, 1, dialogos);
    if (r == -1)
        Verifique(dialogos, QStringLiteral("La persona que intenta cargar ya existe."));
    else if (r == -2)
        Verifique(dialogos, QStringLiteral("El ID Enroll que intenta cargar ya existe."));
    if (r > 0) {
        persona.idPersona = r;
        return ResultadoGrabacion::Insertada;
    }
    return ResultadoGrabacion::NoInsertada;
}

Fallo Actualiza(const DatosPersona& persona, ConexionLocal& conexion, bool& ajeno)
{
    QSqlQuery q(conexion.Db());
    if (const Fallo f = Prepara(q, QStringLiteral("select idpersona from personas where per_numero = ? and "
                                                  "idpersona <> ?")))
        return f;
    q.addBindValue(persona.per_numero);
    q.addBindValue(persona.idPersona);
    if (const Fallo f = Ejecuta(q))
        return f;
    ajeno = q.next();
    if (ajeno)
        return {};
    if (const Fallo f = Prepara(q, QStringLiteral("update personas set per_apellido = ?, per_nombre = ?, "
                                                  "per_nombre_corto = ?, per_numero = ?, per_tipo = ?, "
                                                  "per_tarjeta = ? where idpersona = ?")))
        return f;
    q.addBindValue(persona.per_apellido);
    q.addBindValue(persona.per_nombre);
    q.addBindValue(persona.per_nombre_corto);
    q.addBindValue(persona.per_numero);
    q.addBindValue(persona.per_tipo);
    q.addBindValue(persona.per_tarjeta);
    q.addBindValue(persona.idPersona);
    return Ejecuta(q);
}

} // namespace

ResultadoGrabacion GrabaPersona(DatosPersona& persona, bool nueva, const QString& rutaBase, Dialogos& dialogos)
{
    Fallo fallo;
    bool ajeno = false;
    {
        ConexionLocal conexion(rutaBase);
        fallo = conexion.Abre();
        if (!fallo && nueva)
            return Inserta(persona, conexion, dialogos);
        if (!fallo)
            fallo = Actualiza(persona, conexion, ajeno);
    }
    if (fallo) {
        AvisaFalloBase(dialogos, fallo);
        return ResultadoGrabacion::Fallida;
    }
    if (ajeno) {
        Verifique(dialogos, QStringLiteral("El IdEnroll que intenta grabar ya pertenece a otra persona."));
        return ResultadoGrabacion::NumeroAjeno;
    }
    return ResultadoGrabacion::Actualizada;
}

bool BorraPersona(qint32 idPersona, const QString& rutaBase, Dialogos& dialogos)
{
    Fallo fallo;
    {
        ConexionLocal conexion(rutaBase);
        fallo = conexion.Abre();
        if (!fallo) {
            QSqlQuery q(conexion.Db());
            fallo = Prepara(q, QStringLiteral("delete from personas where idpersona = ?"));
            q.addBindValue(idPersona);
            if (!fallo)
                fallo = Ejecuta(q);
        }
    }
    if (fallo)
        AvisaFalloBase(dialogos, fallo);
    return !fallo;
}
