#include "personas/RevisionPersona.h"

#include "comun/Numeros.h"

namespace {

RevisionPersona& Rechaza(RevisionPersona& r, const QString& aviso, CampoPersona foco)
{
    r.aviso = aviso;
    r.titulo = QStringLiteral("Reingrese");
    r.advertencia = true;
    r.foco = foco;
    return r;
}

} // namespace

QString NombreDisplayAutomatico(const QString& nombre, const QString& apellido)
{
    return nombre.left(6) + QLatin1Char(' ') + apellido.left(3);
}

RevisionPersona RevisaPersona(qint32 idPersonaActual, const EntradaPersona& entrada)
{
    RevisionPersona r;
    r.cajas = entrada;
    EntradaPersona& c = r.cajas;
    if (idPersonaActual == -1) {
        r.aviso = QStringLiteral("Haga clic en el boton nueva persona para agregar un registro");
        return r;
    }
    if (c.nombre.isEmpty())
        return Rechaza(r, QStringLiteral("Debe completar el campo NOMBRE"), CampoPersona::Nombre);
    c.nombre = c.nombre.left(LargoNombrePersona);
    if (c.apellido.isEmpty())
        return Rechaza(r, QStringLiteral("Debe completar el campo APELLIDO."), CampoPersona::Apellido);
    c.apellido = c.apellido.left(LargoNombrePersona);
    if (c.nombreCorto.isEmpty())
        c.nombreCorto = NombreDisplayAutomatico(c.nombre, c.apellido);
    if (c.numero.isEmpty())
        return Rechaza(r, QStringLiteral("Debe completar el campo ID Enroll."), CampoPersona::Numero);
    if (Numeros::ALargo(c.numero, r.numero) || r.numero == 0)
        return Rechaza(r, QStringLiteral("El campo ID ENROLL no puede tener mas de 10 digitos o ser 0 (cero)."),
                       CampoPersona::Numero);
    if (Numeros::ALargo(c.tarjeta, r.tarjeta))
        return Rechaza(r, QStringLiteral("El campo TARJETA debe ser un valor numerico."), CampoPersona::Tarjeta);
    r.aceptada = true;
    return r;
}
