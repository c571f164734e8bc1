/*
 * Each opener adds its name to llamadas and returns the Fallo preset by the test; even a
 * successful AbreOrvo leaves the connection pointer empty.
 */
#include "FabricaGuion.h"

Fallo FabricaGuion::AbreOrvo(const Configuracion&, std::shared_ptr<ConexionOrvo>& salida)
{
    llamadas.append(QStringLiteral("orvo"));
    salida.reset();
    return falloOrvo;
}

Fallo FabricaGuion::AbreVeltra(const Configuracion&, const QString& txtODBC, QSqlDatabase&)
{
    llamadas.append(QStringLiteral("veltra"));
    txtRecibido = txtODBC;
    return falloVeltra;
}

Fallo FabricaGuion::AbreQ73(const Configuracion&, QSqlDatabase&)
{
    llamadas.append(QStringLiteral("q73"));
    return falloQ73;
}
