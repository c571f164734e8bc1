#pragma once

#include "comun/ConexionSql.h"
#include "comun/Fallo.h"

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

struct Configuracion;
struct Fichada;
struct EntornoEscritura;
class SentenciasVeltra;

// Opens the Veltra Control database by tipoBDVX; txtODBC is the main window's
// connection box, used for Oracle and PostgreSQL. The connection's text and
// password are taken out of a failure's description.
Fallo AbreConexionVeltra(const Configuracion& cfg, const QString& txtODBC, ConexionSql& salida);

// -1 when the row was inserted into registracion, 0 for a duplicate or a failure.
qint16 GrabaVeltraControl(Fichada& f, QSqlDatabase& cnx, EntornoEscritura& e);

// The writer's session on one connection, for a run that writes every punch
// through it: each statement is prepared on the first punch and kept for the
// next ones. QtSql keeps a connection alive behind its statements, so the
// session must go before its connection closes; VeltraDeLaCorrida holds the two
// that way.
class SesionVeltra
{
public:
    explicit SesionVeltra(QSqlDatabase& cnx);
    ~SesionVeltra();
    SesionVeltra(const SesionVeltra&) = delete;
    SesionVeltra& operator=(const SesionVeltra&) = delete;

    // GrabaVeltraControl on the session's statements.
    qint16 Graba(Fichada& f, EntornoEscritura& e);

private:
    QSqlDatabase& m_cnx;
    // None where the driver ties a statement to one transaction: each punch then prepares its own.
    std::unique_ptr<SentenciasVeltra> m_sentencias;
};

// The run's Veltra Control connection with the writer's session on it. The
// session is made with the first punch and goes before the connection closes,
// on every path: Cierra, the next open, the end of scope.
class VeltraDeLaCorrida
{
public:
    VeltraDeLaCorrida() = default;
    ~VeltraDeLaCorrida();
    VeltraDeLaCorrida(const VeltraDeLaCorrida&) = delete;
    VeltraDeLaCorrida& operator=(const VeltraDeLaCorrida&) = delete;

    // The connection for an opener to open, whatever was open closed first.
    ConexionSql& ParaAbrir();
    bool Abierta() const { return m_conexion.Abierta(); }
    // The writer's session; the connection must be open.
    SesionVeltra& Sesion();
    void Cierra();

private:
    ConexionSql m_conexion;
    // After the connection, so that the end of scope also takes it first.
    std::optional<SesionVeltra> m_sesion;
};
