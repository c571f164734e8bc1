#include "ControlRelojGrabado.h"
#include "DialogosGuion.h"
#include "EmuladorReloj.h"
#include "comun/FuenteTiempo.h"
#include "registradores/PruebaConexion.h"
#include "registradores/Registrador.h"
#include "reloj/ControlZk.h"

#include <QTest>
#include <memory>

using namespace PruebaConexion;
using namespace RegistrosZk;

namespace {

const QString kSinComunicacion =
    QStringLiteral("No se pudo establecer la comunicacion. Verfique los datos y vuelva a intentar.");
const QString kConfiguracion =
    QStringLiteral("hay algun error de configuracion o el registrador no responde. Verifique y vuelvaa intentar.");
const QString kClave = QStringLiteral("Error de datos, no se puede establecer la clave de comunicacion");

} // namespace

// The connection test against the emulated clock on 127.0.0.1.
class TstPruebaConexion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineasExactas();
    void modelos_data();
    void modelos();
    void modeloQueNoLlega();
    void contadorQueNoSeLee();
    void claveRechazadaPorElControl();
    void claveRechazadaPorElReloj();
    void relojQueNoEscucha();
    void serieSinVelocidad();
    void puertoTcpQueNoEsNumero();
    void serieSobrePty();
    void numeroDeMaquina_data();
    void numeroDeMaquina();

private:
    Valores Tcp() const;
    QStringList Textos() const;

    std::unique_ptr<EmuladorReloj> m_emulador;
    RelojFijo m_tiempo{QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10))};
    std::unique_ptr<ControlZk> m_zk;
    std::unique_ptr<ControlRelojGrabado> m_control;
    DialogosGuion* m_dialogos = nullptr;
    quint16 m_puerto = 0;
};

void TstPruebaConexion::init()
{
    m_emulador = std::make_unique<EmuladorReloj>();
    m_puerto = m_emulador->EscuchaTcp();
    QVERIFY(m_puerto != 0);
    m_zk = std::make_unique<ControlZk>(m_tiempo);
    m_zk->FijaRed(ControlZk::Red::Tcp);
    m_zk->FijaEsperaMs(3000);
    m_control = std::make_unique<ControlRelojGrabado>(*m_zk);
    m_dialogos = new DialogosGuion;
}

void TstPruebaConexion::cleanup()
{
    delete m_dialogos;
    m_control.reset();
    m_zk.reset();
    m_emulador.reset();
}

Valores TstPruebaConexion::Tcp() const
{
    Valores v;
    v.numero = QStringLiteral("1");
    v.ip = QStringLiteral("127.0.0.1");
    v.puertoTcp = QString::number(m_puerto);
    v.puertoSerie = QStringLiteral("COM1");
    v.velocidad = QStringLiteral("115200");
    return v;
}

QStringList TstPruebaConexion::Textos() const
{
    QStringList t;
    for (const auto& c : m_dialogos->cajas)
        t << c.texto;
    return t;
}

void TstPruebaConexion::lineasExactas()
{
    for (int i = 1; i <= 2; ++i) {
        UsuarioZk u;
        u.uid = quint16(i);
        u.enrolamiento = QString::number(100 + i);
        u.nombre = QStringLiteral("Usuario %1").arg(i);
        u.clave = i == 2 ? QStringLiteral("12") : QString();
        u.privilegio = BytePrivilegio(i == 1 ? 3 : 0, true);
        m_emulador->AgregaUsuario(u);
    }
    m_emulador->AgregaPlantilla(1, 0, QByteArray(500, 'a'));
    m_emulador->AgregaPlantilla(1, 1, QByteArray(500, 'b'));
    m_emulador->AgregaPlantilla(2, 6, QByteArray(500, 'c'));
    m_emulador->AgregaFichadas(7);
    m_emulador->Con([](DatosEmulador& d) { d.opciones.modelo = QStringLiteral("F7"); });

    const Resultado r = Prueba(*m_control, *m_dialogos, Tcp());
    QVERIFY(m_dialogos->cajas.isEmpty());
    QVERIFY(r.conectado);
    const QStringList esperadas = {
        QStringLiteral("CONEXION EXITOSA"),
        QStringLiteral("================="),
        QStringLiteral("Estado del registrador:"),
        QStringLiteral(" > Cant.Administradores: 1"),
        QStringLiteral(" > Cantidad de Personas: 2"),
        QStringLiteral(" > Cantidad de Huellas.: 3"),
        QStringLiteral(" > Cantidad dePassWord.:1"),
        QStringLiteral(" > Manage run number...: 0"),
        QStringLiteral(" > Cantidad de registros: 7"),
        QStringLiteral(" > Modelo: F7 (BW)"),
    };
    QCOMPARE(r.lineas, esperadas);
    QCOMPARE(r.rel_modelo, std::optional<qint16>(ModeloByN));
    const QStringList llamadas = {
        QStringLiteral("EstableceClaveComunicacion(0)"),
        QStringLiteral("ConectaTCP(127.0.0.1,%1)").arg(m_puerto),
        QStringLiteral("LeeEstado(1,1)"),
        QStringLiteral("LeeEstado(1,2)"),
        QStringLiteral("LeeEstado(1,3)"),
        QStringLiteral("LeeEstado(1,4)"),
        QStringLiteral("LeeEstado(1,5)"),
        QStringLiteral("LeeEstado(1,6)"),
        QStringLiteral("LeeModelo(1)"),
        QStringLiteral("Desconecta()"),
    };
    QCOMPARE(m_control->llamadas, llamadas);
}

void TstPruebaConexion::modelos_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<int>("modelo"); // 0: no option changes
    const char* byn[] = {"F7", "F8", "F10", "CS203", "S300", "MA300", "X628"};
    for (const char* n : byn)
        QTest::newRow(n) << QString::fromLatin1(n) << QString::fromLatin1(n) + QStringLiteral(" (BW)") << 1;
    const char* color[] = {"S400", "X628-C", "360"};
    for (const char* n : color)
        QTest::newRow(n) << QString::fromLatin1(n) << QString::fromLatin1(n) + QStringLiteral(" (TFT)") << 2;
    QTest::newRow("desconocido") << "Emulador Quorvik"
                                 << "Emulador Quorvik" << 0;
    QTest::newRow("otra caja de letra") << "f7"
                                        << "f7" << 0;
    QTest::newRow("con sufijo") << "S400 Plus"
                                << "S400 Plus" << 0;
}

void TstPruebaConexion::modelos()
{
    QFETCH(QString, nombre);
    QFETCH(QString, linea);
    QFETCH(int, modelo);
    m_emulador->Con([&](DatosEmulador& d) { d.opciones.modelo = nombre; });
    const Resultado r = Prueba(*m_control, *m_dialogos, Tcp());
    QVERIFY(r.conectado);
    QCOMPARE(r.lineas.last(), QStringLiteral(" > Modelo: ") + linea);
    QCOMPARE(r.rel_modelo.value_or(0), qint16(modelo));
}

void TstPruebaConexion::modeloQueNoLlega()
{
    // The clock answers no model name: the counters are shown, no model line.
    m_emulador->Con([](DatosEmulador& d) { d.opciones.modelo.clear(); });
    const Resultado r = Prueba(*m_control, *m_dialogos, Tcp());
    QVERIFY(r.conectado);
    QCOMPARE(r.lineas.size(), 9);
    QCOMPARE(r.lineas.last(), QStringLiteral(" > Cantidad de registros: 0"));
    QVERIFY(!r.rel_modelo);
    QVERIFY(m_dialogos->cajas.isEmpty());
}

void TstPruebaConexion::contadorQueNoSeLee()
{
    // The third counter fails; it used to show the second counter's value.
    m_emulador->AgregaFichadas(4);
    UsuarioZk u;
    u.uid = 1;
    u.enrolamiento = QStringLiteral("9");
    m_emulador->AgregaUsuario(u);
    m_control->falla = [](const QString& llamada) { return llamada == QLatin1String("LeeEstado(1,3)"); };
    const Resultado r = Prueba(*m_control, *m_dialogos, Tcp());
    QCOMPARE(r.lineas.at(4), QStringLiteral(" > Cantidad de Personas: 1"));
    QCOMPARE(r.lineas.at(5), QStringLiteral(" > Cantidad de Huellas.: (no se pudo leer)"));
    QCOMPARE(r.lineas.at(8), QStringLiteral(" > Cantidad de registros: 4"));
}

void TstPruebaConexion::claveRechazadaPorElControl()
{
    Valores v = Tcp();
    v.clave = -1;
    const Resultado r = Prueba(*m_control, *m_dialogos, v);
    QVERIFY(!r.conectado);
    QCOMPARE(Textos(), QStringList{kClave});
    QCOMPARE(m_dialogos->cajas.first().titulo, QString());
    QCOMPARE(m_dialogos->cajas.first().icono, Dialogos::Icono::Ninguno);
    QCOMPARE(m_control->llamadas, QStringList{QStringLiteral("EstableceClaveComunicacion(-1)")});
    QVERIFY(m_emulador->Con([](DatosEmulador& d) { return d.ordenes.isEmpty(); }));
}

void TstPruebaConexion::claveRechazadaPorElReloj()
{
    m_emulador->Con([](DatosEmulador& d) { d.opciones.clave = 135790; });
    Valores v = Tcp();
    v.clave = 24680;
    const Resultado r = Prueba(*m_control, *m_dialogos, v);
    QVERIFY(!r.conectado);
    QCOMPARE(Textos(), QStringList{kSinComunicacion});
    QCOMPARE(m_dialogos->cajas.first().titulo, QStringLiteral("Error"));
    QCOMPARE(m_dialogos->cajas.first().icono, Dialogos::Icono::Advertencia);

    v.clave = 135790;
    QVERIFY(Prueba(*m_control, *m_dialogos, v).conectado);
}

void TstPruebaConexion::relojQueNoEscucha()
{
    Valores v = Tcp();
    m_emulador.reset();
    const Resultado r = Prueba(*m_control, *m_dialogos, v);
    QVERIFY(!r.conectado);
    QVERIFY(r.lineas.isEmpty());
    QCOMPARE(Textos(), QStringList{kSinComunicacion});
}

void TstPruebaConexion::serieSinVelocidad()
{
    Valores v = Tcp();
    v.serie = true;
    v.velocidad.clear();
    const Resultado r = Prueba(*m_control, *m_dialogos, v);
    QVERIFY(!r.conectado);
    QCOMPARE(Textos(), (QStringList{kConfiguracion, kSinComunicacion}));
    // Nothing reached the serial port; the configuration box disconnects first.
    QCOMPARE(m_control->llamadas,
             (QStringList{QStringLiteral("EstableceClaveComunicacion(0)"), QStringLiteral("Desconecta()")}));
}

void TstPruebaConexion::puertoTcpQueNoEsNumero()
{
    Valores v = Tcp();
    v.puertoTcp = QStringLiteral("43a0");
    QVERIFY(!Prueba(*m_control, *m_dialogos, v).conectado);
    QCOMPARE(Textos(), (QStringList{kConfiguracion, kSinComunicacion}));

    // A number too large for 32 bits is an overflow, reported by its number.
    m_dialogos->cajas.clear();
    v.puertoTcp = QStringLiteral("99999999999");
    QVERIFY(!Prueba(*m_control, *m_dialogos, v).conectado);
    QCOMPARE(Textos(), (QStringList{QStringLiteral("6 Desbordamiento"), kSinComunicacion}));
}

void TstPruebaConexion::serieSobrePty()
{
    const QString pty = m_emulador->AbreSerie();
    if (pty.isEmpty())
        QSKIP("no pseudo-terminal here");
    m_zk->FijaRutaSerie(pty);
    Valores v = Tcp();
    v.serie = true;
    v.numero = QStringLiteral("3");
    v.puertoSerie = QStringLiteral("COM27");
    v.velocidad = QStringLiteral("9600");
    const Resultado r = Prueba(*m_control, *m_dialogos, v);
    QVERIFY2(r.conectado, qPrintable(m_zk->UltimoFallo().descripcion));
    QCOMPARE(m_control->llamadas.at(1), QStringLiteral("ConectaSerie(2,3,9600)"));
}

void TstPruebaConexion::numeroDeMaquina_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("maquina");
    QTest::addColumn<QStringList>("cajas");
    QTest::newRow("vacio") << "" << 1 << QStringList();
    QTest::newRow("texto") << "uno" << 1 << QStringList();
    QTest::newRow("numero") << "7" << 7 << QStringList();
    QTest::newRow("medio al par") << "2.5" << 2 << QStringList();
    QTest::newRow("fuera de 16 bits") << "40000" << 0 << QStringList{QStringLiteral("6 Desbordamiento")};
}

void TstPruebaConexion::numeroDeMaquina()
{
    QFETCH(QString, numero);
    QFETCH(int, maquina);
    QFETCH(QStringList, cajas);
    Valores v = Tcp();
    v.numero = numero;
    const Resultado r = Prueba(*m_control, *m_dialogos, v);
    QVERIFY(r.conectado);
    QCOMPARE(Textos(), cajas);
    QVERIFY(m_control->llamadas.contains(QStringLiteral("LeeEstado(%1,6)").arg(maquina)));
    QVERIFY(m_control->llamadas.contains(QStringLiteral("LeeModelo(%1)").arg(maquina)));
}

QTEST_GUILESS_MAIN(TstPruebaConexion)
#include "tst_pruebaconexion.moc"
