#pragma once

#include "comun/Fallo.h"

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

class ConexionSql;
struct Configuracion;
struct Fichada;
struct EntornoEscritura;

// Opens the Veltra Control database by tipoBDVX; txtODBC is the main window's
// connection box, used for Oracle and PostgreSQL. The connection's text and
// password are taken out of a failure's description.
Fallo AbreConexionVeltra(const Configuracion& cfg, const QString& txtODBC, ConexionSql& salida);

// -1 when the row was inserted into registracion, 0 for a duplicate or a failure.
qint16 GrabaVeltraControl(Fichada& f, QSqlDatabase& cnx, EntornoEscritura& e);

// The same for a run, which writes every punch through one connection: the
// statements are prepared on it once and kept until SueltaSentenciasVeltra,
// which the run calls before it closes the connection.
qint16 GrabaVeltraControlCorrida(Fichada& f, QSqlDatabase& cnx, EntornoEscritura& e);
void SueltaSentenciasVeltra(const QSqlDatabase& cnx);
