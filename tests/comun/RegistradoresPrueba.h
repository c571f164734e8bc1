#pragma once

#include "comun/Fallo.h"
#include "registradores/Registrador.h"
#include "reloj/RegistrosZk.h"

#include <QString>
#include <QStringList>
#include <sys/types.h>

// Fixtures for runs against emulated clocks: clocks in the local database,
// punches as a clock holds them, and what ended up where.

// A network clock on 127.0.0.1 at the port, active, machine number n, named Rn.
Registrador RegistradorDePrueba(int n, quint16 puerto, qint16 modelo = ModeloByN);

// Appends the clock as a row of registradores.
Fallo AgregaRegistrador(const QString& rutaBase, const Registrador& r);

// A punch of the user with the given enrolment text, at the moment given.
RegistrosZk::FichadaZk FichadaDePrueba(const QString& enrolamiento, const QDateTime& momento, int estado = 0);

// The rows of fichadas as "fecha hora numero registrador evento", in table order.
QStringList FilasFichadas(const QString& rutaBase);

// The lines of a Windows-1252, CR LF text file, without their line ends.
QStringList LineasArchivo(const QString& ruta);

// The permission bits of the file or link itself; all ones when it is missing.
mode_t ModoDe(const QString& ruta);
