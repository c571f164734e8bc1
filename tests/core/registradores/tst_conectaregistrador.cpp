#include "ControlRelojGrabado.h"
#include "comun/FuenteTiempo.h"
#include "comun/Numeros.h"
#include "registradores/DatosConexionDe.h"
#include "registradores/Registrador.h"
#include "reloj/ConectaRegistrador.h"
#include "reloj/ControlZk.h"

#include <QTest>

// The one connect of a clock, for the run, the clock windows and the
// connection test: which call rel_tipo_comunicacion picks under each reading,
// and what a value that is no number says. The recorded calls answer false
// without reaching a clock.
class TstConectaRegistrador : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void tipoDeComunicacion_data();
    void tipoDeComunicacion();
    void valorQueNoEsNumero_data();
    void valorQueNoEsNumero();

private:
    static Registrador Reloj(qint16 tipo);

    RelojFijo m_tiempo{QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10))};
    ControlZk m_zk{m_tiempo};
    ControlRelojGrabado m_control{m_zk};
};

void TstConectaRegistrador::init()
{
    m_control.llamadas.clear();
    m_control.falla = [](const QString& llamada) { return llamada.startsWith(QLatin1String("Conecta")); };
}

Registrador TstConectaRegistrador::Reloj(qint16 tipo)
{
    Registrador r;
    r.rel_numero = QStringLiteral("3");
    r.rel_tipo_comunicacion = tipo;
    r.rel_serie = QStringLiteral("COM4");
    r.rel_velocidad = QStringLiteral("9600");
    r.rel_ip = QStringLiteral("127.0.0.1");
    r.rel_tcp = QStringLiteral("4370");
    return r;
}

void TstConectaRegistrador::tipoDeComunicacion_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("soloUno"); // the run's reading, else the windows'
    QTest::addColumn<bool>("ethernet");
    QTest::newRow("0 en la corrida") << 0 << true << false;
    QTest::newRow("0 en las ventanas") << 0 << false << false;
    QTest::newRow("1 en la corrida") << 1 << true << true;
    QTest::newRow("1 en las ventanas") << 1 << false << true;
    // Values no window saves, but an older table may hold: the two readings part.
    QTest::newRow("2 en la corrida") << 2 << true << false;
    QTest::newRow("2 en las ventanas") << 2 << false << true;
    QTest::newRow("-1 en la corrida") << -1 << true << false;
    QTest::newRow("-1 en las ventanas") << -1 << false << true;
}

void TstConectaRegistrador::tipoDeComunicacion()
{
    QFETCH(int, tipo);
    QFETCH(bool, soloUno);
    QFETCH(bool, ethernet);
    const DatosConexion d =
        DatosConexionDe(Reloj(qint16(tipo)), soloUno ? TipoEthernet::SoloUno : TipoEthernet::SalvoCero);
    QCOMPARE(d.ethernet, ethernet);
    const IntentoConexion i = ConectaRegistrador(m_control, d);
    QVERIFY(i.Llamado());
    QVERIFY(!i.conectado);
    const QString llamada =
        ethernet ? QStringLiteral("ConectaTCP(127.0.0.1,4370)") : QStringLiteral("ConectaSerie(4,3,9600)");
    QCOMPARE(m_control.llamadas, QStringList{llamada});
}

void TstConectaRegistrador::valorQueNoEsNumero_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("deLaTabla");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("descripcion");
    const int tipos = ErrorEjecucion::TiposNoCoinciden;
    const int desborde = ErrorEjecucion::Desbordamiento;
    QTest::newRow("puerto tcp") << 1 << "rel_tcp"
                                << "43x0" << true << tipos << "No coinciden los tipos (rel_tcp)";
    QTest::newRow("puerto tcp tecleado") << 1 << "rel_tcp"
                                         << "43x0" << false << tipos << "No coinciden los tipos";
    QTest::newRow("puerto serie") << 0 << "rel_serie"
                                  << "COMx" << true << tipos << "No coinciden los tipos (rel_serie)";
    QTest::newRow("maquina") << 0 << "rel_numero"
                             << "uno" << true << tipos << "No coinciden los tipos (rel_numero)";
    QTest::newRow("velocidad") << 0 << "rel_velocidad"
                               << "" << true << tipos << "No coinciden los tipos (rel_velocidad)";
    QTest::newRow("velocidad fuera de 32 bits")
        << 0 << "rel_velocidad"
        << "99999999999" << true << desborde << "Desbordamiento (rel_velocidad)";
    QTest::newRow("velocidad tecleada") << 0 << "rel_velocidad"
                                        << "" << false << tipos << "No coinciden los tipos";
}

// The first value that is no number is the failure, and the control is not called.
void TstConectaRegistrador::valorQueNoEsNumero()
{
    QFETCH(int, tipo);
    QFETCH(QString, columna);
    QFETCH(QString, valor);
    QFETCH(bool, deLaTabla);
    QFETCH(int, numero);
    QFETCH(QString, descripcion);
    Registrador r = Reloj(qint16(tipo));
    if (columna == QLatin1String("rel_tcp"))
        r.rel_tcp = valor;
    else if (columna == QLatin1String("rel_serie"))
        r.rel_serie = valor;
    else if (columna == QLatin1String("rel_numero"))
        r.rel_numero = valor;
    else
        r.rel_velocidad = valor;
    DatosConexion d = DatosConexionDe(r, TipoEthernet::SoloUno);
    d.nombraColumnas = deLaTabla;
    const IntentoConexion i = ConectaRegistrador(m_control, d);
    QVERIFY(!i.Llamado());
    QVERIFY(!i.conectado);
    QCOMPARE(i.lectura.numero, numero);
    QCOMPARE(i.lectura.descripcion, descripcion);
    QVERIFY(m_control.llamadas.isEmpty());
}

QTEST_GUILESS_MAIN(TstConectaRegistrador)
#include "tst_conectaregistrador.moc"
