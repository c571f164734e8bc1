#pragma once

#include <QString>

// The database servers that the test script starts on 127.0.0.1. A test that
// needs one calls the matching QUORVIK_REQUIERE_* macro, which fails (not skips)
// when the script did not provide it, unless QUORVIK_SIN_SERVIDORES is set for
// a quick local run.
namespace Servidores {

struct Postgres
{
    QString host, usuario, clave, base;
    int puerto = 0;
    QString TextoOdbc() const; // DSN-less QODBC text for the PostgreSQL Unicode driver
};

struct Firebird
{
    QString host, usuario, clave, base; // base: file path on the server
};

bool HayPostgres();
bool HayFirebird();
Postgres DatosPostgres();
Firebird DatosFirebird();
bool PermiteSaltar();

} // namespace Servidores

#define QUORVIK_REQUIERE_POSTGRES()                                                                                    \
    do {                                                                                                               \
        if (!Servidores::HayPostgres()) {                                                                              \
            if (Servidores::PermiteSaltar())                                                                           \
                QSKIP("sin PostgreSQL de prueba");                                                                     \
            QFAIL("el script de pruebas no dio PostgreSQL (QUORVIK_TEST_PG_*)");                                       \
        }                                                                                                              \
    } while (0)

#define QUORVIK_REQUIERE_FIREBIRD()                                                                                    \
    do {                                                                                                               \
        if (!Servidores::HayFirebird()) {                                                                              \
            if (Servidores::PermiteSaltar())                                                                           \
                QSKIP("sin Firebird de prueba");                                                                       \
            QFAIL("el script de pruebas no dio Firebird (QUORVIK_TEST_FB_*)");                                         \
        }                                                                                                              \
    } while (0)
