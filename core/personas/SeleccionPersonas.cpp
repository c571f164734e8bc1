#include "personas/SeleccionPersonas.h"

#include "comun/Fallo.h"

#include <QDate>

bool PersonaSeleccionada(SeleccionSubida seleccion, qint32 idPersona, const QString& fechaAlta,
                         const QList<FilaMarcada>& lista, bool sinFilaSeToma, const QDateTime& desde, Fallo& fallo)
{
    switch (seleccion) {
    case SeleccionSubida::Todas:
        return true;
    case SeleccionSubida::Seleccion: {
        const QString texto = QString::number(idPersona);
        for (const FilaMarcada& fila : lista)
            if (fila.texto == texto)
                return fila.marcado;
        return sinFilaSeToma;
    }
    case SeleccionSubida::Fecha: {
        const QDate alta = QDate::fromString(fechaAlta, QStringLiteral("yyyyMMdd"));
        if (!alta.isValid()) {
            fallo = Fallo::de(ErrorEjecucion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
            return false;
        }
        return alta.startOfDay() >= desde;
    }
    }
    return false;
}

bool UsuarioTomado(SeleccionDescarga seleccion, bool marcado, qint32 idPersona)
{
    switch (seleccion) {
    case SeleccionDescarga::Todas:
        return true;
    case SeleccionDescarga::Seleccion:
        return marcado;
    case SeleccionDescarga::Nuevas:
        return idPersona == -3;
    }
    return false;
}
