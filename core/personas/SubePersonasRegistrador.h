#pragma once

#include "personas/SeleccionPersonas.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct TransferenciaRegistrador;

struct OpcionesSubida
{
    SeleccionSubida seleccion = SeleccionSubida::Seleccion;
    QDateTime desde; // "Alta mayor a"
    bool infoUsuario = true;
    bool huella = true;
    bool forzarHuella = false;
    bool tarjetas = false;
};

struct ResultadoSubida
{
    int subidas = 0;
    int rechazadas = 0;
};

// Sends the selected persons to the clock: per row the forced template delete,
// the user record once per person with its card step, then the template. Shows
// the closing box with the template counts, also after a failed connect; a
// database failure ends the upload with its box instead. The clock is
// disconnected and the database closed on every path.
ResultadoSubida SubePersonasRegistrador(const TransferenciaRegistrador& t, const OpcionesSubida& opciones,
                                        const QList<FilaMarcada>& lista, const QString& claveUsuarioReloj);

// Deletes the selected persons from the clock with all their data, and gives
// the number of persons whose deletion failed.
int BorraPersonasRegistrador(const TransferenciaRegistrador& t, const OpcionesSubida& opciones,
                             const QList<FilaMarcada>& lista);
