/*
 * Reads the test servers' settings from environment variables. Each Hay function looks at a single
 * variable, so the others may still be missing, and a missing one reads as an empty text.
 */
#include "Servidores.h"

#include <QProcessEnvironment>

namespace Servidores {

namespace {
QString Var(const char* nombre)
{
    return QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(nombre));
}
} // namespace

QString Postgres::TextoOdbc() const
{
    // The last three values go in with one arg call, so a %1 inside a password is not taken for a
    // placeholder.
    return QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;Uid=%4;Pwd=%5;")
        .arg(host)
        .arg(puerto)
        .arg(base, usuario, clave);
}

bool HayPostgres()
{
    return !Var("QUORVIK_TEST_PG_PORT").isEmpty();
}

bool HayFirebird()
{
    return !Var("QUORVIK_TEST_FB_DB").isEmpty();
}

bool PermiteSaltar()
{
    return !Var("QUORVIK_SIN_SERVIDORES").isEmpty();
}

Postgres DatosPostgres()
{
    Postgres p;
    p.host = Var("QUORVIK_TEST_PG_HOST");
    // A missing or non-numeric port becomes 0.
    p.puerto = Var("QUORVIK_TEST_PG_PORT").toInt();
    p.usuario = Var("QUORVIK_TEST_PG_USER");
    p.clave = Var("QUORVIK_TEST_PG_PASS");
    p.base = Var("QUORVIK_TEST_PG_DB");
    return p;
}

Firebird DatosFirebird()
{
    Firebird f;
    f.host = Var("QUORVIK_TEST_FB_HOST");
    f.usuario = Var("QUORVIK_TEST_FB_USER");
    f.clave = Var("QUORVIK_TEST_FB_PASS");
    f.base = Var("QUORVIK_TEST_FB_DB");
    return f;
}

} // namespace Servidores
