#pragma once

#include "personas/SeleccionPersonas.h"

#include <QDate>
#include <QList>
#include <QString>

struct TransferenciaRegistrador;

// One user of the clock as its list shows it.
struct FilaReloj
{
    QString enrolamiento;
    QString nombre;
    QString privilegio;
    bool marcado = false;
};

// Reads the clock's users in the order it gives them. False, with the box
// shown and the list to stay as it was, when the key or the connection failed.
// A user read that cannot start leaves the list empty.
bool BuscaPersonasEnRegistrador(const TransferenciaRegistrador& t, QList<FilaReloj>& usuarios);

struct OpcionesDescarga
{
    SeleccionDescarga seleccion = SeleccionDescarga::Nuevas;
    bool huellaEInformacion = false; // else only the templates
    bool sobrescribir = true;
};

struct ResultadoDescarga
{
    int personas = 0;
    int leidas = 0;
    int grabadas = 0;
};

// Downloads the taken users of the list with their templates 0..9 into
// personas and huellas. A person is created only when the number is not in
// personas; one that cannot be created is skipped. A failure ends the download
// with its box; what was written stays, and the clock is disconnected and the
// database closed on every path.
ResultadoDescarga DescargaPersonas(const TransferenciaRegistrador& t, const OpcionesDescarga& opciones,
                                   const QList<FilaReloj>& lista, const QDate& hoy);
