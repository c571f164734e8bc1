#include "ControlRelojGrabado.h"
#include "EmuladorReloj.h"
#include "comun/FuenteTiempo.h"
#include "reloj/ControlZk.h"
#include "reloj/ProtocoloZk.h"
#include "reloj/SesionRegistrador.h"

#include <QTest>
#include <stdexcept>

// A session with the emulated clock on 127.0.0.1 ends once, whichever way
// its holder leaves.
class TstSesionRegistrador : public QObject
{
    Q_OBJECT

private slots:
    void desconectaUnaVezPorCadaCamino_data();
    void desconectaUnaVezPorCadaCamino();
};

namespace {

enum class Salida
{
    FinDeAlcance,
    Desconecta,
    DesconectaDosVeces,
    Excepcion
};

// Reads a counter inside the session, then leaves it the way asked; whether
// the clock still answers right after the explicit disconnect is given back.
void Usa(ControlReloj& reloj, Salida salida, bool& respondeTrasDesconectar)
{
    SesionRegistrador sesion(reloj);
    qint32 valor = 0;
    QVERIFY(reloj.LeeEstado(1, 6, valor));
    QCOMPARE(valor, 4);
    switch (salida) {
    case Salida::FinDeAlcance:
        break;
    case Salida::DesconectaDosVeces:
        sesion.Desconecta();
        [[fallthrough]];
    case Salida::Desconecta:
        sesion.Desconecta();
        respondeTrasDesconectar = reloj.LeeEstado(1, 6, valor);
        break;
    case Salida::Excepcion:
        throw std::runtime_error("fallo a mitad de camino");
    }
}

} // namespace

void TstSesionRegistrador::desconectaUnaVezPorCadaCamino_data()
{
    QTest::addColumn<int>("salida");
    QTest::newRow("fin del alcance") << int(Salida::FinDeAlcance);
    QTest::newRow("Desconecta") << int(Salida::Desconecta);
    QTest::newRow("Desconecta dos veces") << int(Salida::DesconectaDosVeces);
    QTest::newRow("excepcion") << int(Salida::Excepcion);
}

void TstSesionRegistrador::desconectaUnaVezPorCadaCamino()
{
    QFETCH(int, salida);
    EmuladorReloj emulador;
    emulador.AgregaFichadas(4);
    const quint16 puerto = emulador.EscuchaTcp();
    QVERIFY(puerto != 0);
    RelojFijo tiempo{QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10))};
    ControlZk zk(tiempo);
    zk.FijaRed(ControlZk::Red::Tcp);
    zk.FijaEsperaMs(3000);
    ControlRelojGrabado reloj(zk);
    QVERIFY(reloj.EstableceClaveComunicacion(0));
    QVERIFY(reloj.ConectaTCP(QStringLiteral("127.0.0.1"), puerto));

    bool respondeTrasDesconectar = true;
    try {
        Usa(reloj, Salida(salida), respondeTrasDesconectar);
    } catch (const std::runtime_error&) {
        QCOMPARE(Salida(salida), Salida::Excepcion);
    }
    if (Salida(salida) == Salida::Desconecta || Salida(salida) == Salida::DesconectaDosVeces)
        QVERIFY(!respondeTrasDesconectar);
    QCOMPARE(reloj.Llamadas({QStringLiteral("Desconecta")}).size(), 1);
    const auto ordenes = emulador.Con([](DatosEmulador& d) { return d.ordenes; });
    QCOMPARE(ordenes.count(quint16(ProtocoloZk::CmdSale)), 1);
    QCOMPARE(ordenes.last(), quint16(ProtocoloZk::CmdSale));
}

QTEST_GUILESS_MAIN(TstSesionRegistrador)
#include "tst_sesionregistrador.moc"
