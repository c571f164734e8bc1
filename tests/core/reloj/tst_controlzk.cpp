#include "EmuladorReloj.h"
#include "comun/FuenteTiempo.h"
#include "reloj/ControlZk.h"
#include "reloj/ProtocoloZk.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <memory>

using namespace RegistrosZk;

// Every clock operation against the emulated clock on 127.0.0.1, over the
// transports and reply shapes a real clock may use.
class TstControlZk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void conectaConClave_data() { Redes(); }
    void conectaConClave();
    void claveRechazada_data() { Redes(); }
    void claveRechazada();
    void fichadas_data();
    void fichadas();
    void fichadaConFechaImposible_data() { Redes(); }
    void fichadaConFechaImposible();
    void fichadasDe8BytesLlevanElNumeroDelUsuario();
    void fichadasDe8BytesBuscanElUidExacto_data();
    void fichadasDe8BytesBuscanElUidExacto();
    void relojVacio_data() { Redes(); }
    void relojVacio();
    void corteEnMediaLectura_data() { Redes(); }
    void corteEnMediaLectura();
    void sumaErroneaFallaLaLectura_data() { Redes(); }
    void sumaErroneaFallaLaLectura();
    void respuestasLentas_data() { Redes(); }
    void respuestasLentas();
    void respuestasQueRetienen_data();
    void respuestasQueRetienen();
    void lecturaLentaPeroConstante_data();
    void causaDeUnaConexionFallida_data();
    void causaDeUnaConexionFallida();
    void lecturaLentaPeroConstante();
    void usuarios_data();
    void usuarios();
    void escribeYBorraUsuarios_data();
    void escribeYBorraUsuarios();
    void tarjetaNoPasaAOtroUsuario_data() { Redes(); }
    void tarjetaNoPasaAOtroUsuario();
    void huellas_data() { Redes(); }
    void huellas();
    void borradosYHora_data() { Redes(); }
    void borradosYHora();
    void transferenciaGuardaLaListaDeUsuarios();
    void sinConexionTodoFallaSinRomper();
    void udpCuandoNoHayTcp();
    void serieIdaYVuelta();
    void rutaDePuerto();

private:
    struct Red
    {
        bool udp = false;
        bool troceado = false;
        bool separadas = false;
        int fragmento = 0;
    };
    static void Redes();
    // Starts the emulator with the row's switches and connects a control to it.
    bool Conecta(quint32 claveReloj = 0, qint32 claveCliente = 0);
    // Connects over one transport with the emulator's switches as they are.
    bool ConectaPor(bool udp);
    void AgregaUsuarios(int n, const QString& prefijo = {});

    std::unique_ptr<EmuladorReloj> m_emulador;
    std::unique_ptr<RelojFijo> m_tiempo;
    std::unique_ptr<ControlZk> m_control;
    quint16 m_puerto = 0;
};

void TstControlZk::Redes()
{
    QTest::addColumn<bool>("udp");
    QTest::addColumn<bool>("troceado");
    QTest::addColumn<bool>("separadas");
    QTest::addColumn<int>("fragmento");
    QTest::newRow("tcp") << false << false << false << 0;
    QTest::newRow("tcp troceado") << false << true << false << 0;
    QTest::newRow("tcp troceado separadas") << false << true << true << 0;
    QTest::newRow("tcp troceado partidas") << false << true << false << 1500;
    QTest::newRow("udp") << true << false << false << 0;
    QTest::newRow("udp troceado") << true << true << false << 0;
}

void TstControlZk::init()
{
    m_emulador = std::make_unique<EmuladorReloj>();
    m_tiempo = std::make_unique<RelojFijo>(QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10)));
    m_control = std::make_unique<ControlZk>(*m_tiempo);
    m_control->FijaEsperaMs(3000);
}

void TstControlZk::cleanup()
{
    m_control.reset();
    // Whatever the client sent carried a valid checksum.
    const int erroneas = m_emulador->Con([](DatosEmulador& d) { return d.sumasErroneas; });
    m_emulador.reset();
    QCOMPARE(erroneas, 0);
}

bool TstControlZk::Conecta(quint32 claveReloj, qint32 claveCliente)
{
    const bool sinFilas = !QTest::currentTestFunction() || !QTest::currentDataTag();
    OpcionesEmulador o;
    o.clave = claveReloj;
    if (!sinFilas) {
        QFETCH(bool, udp);
        QFETCH(bool, troceado);
        QFETCH(bool, separadas);
        QFETCH(int, fragmento);
        o.troceado = troceado;
        o.tramasSeparadas = separadas;
        o.fragmento = fragmento;
        m_control->FijaRed(udp ? ControlZk::Red::Udp : ControlZk::Red::Tcp);
        m_puerto = udp ? m_emulador->EscuchaUdp() : m_emulador->EscuchaTcp();
    } else {
        m_puerto = m_emulador->EscuchaTcp();
    }
    const OpcionesEmulador actuales = m_emulador->Opciones();
    o.tamanoFichada = actuales.tamanoFichada;
    o.tamanoUsuario = actuales.tamanoUsuario;
    m_emulador->Opciones(o);
    return m_puerto != 0 && m_control->EstableceClaveComunicacion(claveCliente) &&
           m_control->ConectaTCP(QStringLiteral("127.0.0.1"), m_puerto);
}

bool TstControlZk::ConectaPor(bool udp)
{
    m_control->FijaRed(udp ? ControlZk::Red::Udp : ControlZk::Red::Tcp);
    m_puerto = udp ? m_emulador->EscuchaUdp() : m_emulador->EscuchaTcp();
    return m_puerto != 0 && m_control->ConectaTCP(QStringLiteral("127.0.0.1"), m_puerto);
}

void TstControlZk::AgregaUsuarios(int n, const QString& prefijo)
{
    for (int i = 1; i <= n; ++i) {
        UsuarioZk u;
        u.uid = quint16(i);
        u.enrolamiento = prefijo + QString::number(500 + i);
        u.nombre = QStringLiteral("Usuario %1").arg(i);
        u.clave = i % 2 ? QStringLiteral("12") : QString();
        u.tarjeta = quint32(7000 + i);
        u.privilegio = BytePrivilegio(i == 1 ? 3 : 0, i != 2);
        m_emulador->AgregaUsuario(u);
    }
}

void TstControlZk::conectaConClave()
{
    AgregaUsuarios(3);
    m_emulador->AgregaFichadas(25);
    QVERIFY2(Conecta(135790, 135790), qPrintable(m_control->UltimoFallo().descripcion));
    QString modelo;
    QVERIFY(m_control->LeeModelo(1, modelo));
    QCOMPARE(modelo, QStringLiteral("Emulador Quorvik"));
    qint32 valor = -1;
    QVERIFY(m_control->LeeEstado(1, 6, valor));
    QCOMPARE(valor, 25);
    QVERIFY(m_control->LeeEstado(1, 2, valor));
    QCOMPARE(valor, 3);
    QVERIFY(m_control->LeeEstado(1, 1, valor));
    QCOMPARE(valor, 1);
    QVERIFY(!m_control->LeeEstado(1, 99, valor));
    m_control->Desconecta();
    const auto ordenes = m_emulador->Con([](DatosEmulador& d) { return d.ordenes; });
    QCOMPARE(ordenes.first(), quint16(ProtocoloZk::CmdConecta));
    QCOMPARE(ordenes.at(1), quint16(ProtocoloZk::CmdAutentica));
    QCOMPARE(ordenes.last(), quint16(ProtocoloZk::CmdSale));
}

void TstControlZk::claveRechazada()
{
    QVERIFY(!Conecta(135790, 24680));
    QVERIFY(m_control->UltimoFallo().descripcion.contains(QStringLiteral("clave")));
    qint32 valor = 0;
    QVERIFY(!m_control->LeeEstado(1, 6, valor));
    QVERIFY(!m_control->PreparaLecturaFichadas(1));
    // No key at all against a clock that has one is refused too.
    QVERIFY(!m_control->EstableceClaveComunicacion(-1));
    QVERIFY(m_control->EstableceClaveComunicacion(0));
    QVERIFY(!m_control->ConectaTCP(QStringLiteral("127.0.0.1"), m_puerto));
}

void TstControlZk::fichadas_data()
{
    QTest::addColumn<bool>("udp");
    QTest::addColumn<bool>("troceado");
    QTest::addColumn<bool>("separadas");
    QTest::addColumn<int>("fragmento");
    QTest::addColumn<int>("tamano");
    for (int tamano : {8, 16, 40}) {
        const QByteArray t = QByteArray::number(tamano);
        QTest::newRow(("tcp " + t).constData()) << false << false << false << 0 << tamano;
        QTest::newRow(("tcp troceado " + t).constData()) << false << true << false << 0 << tamano;
        QTest::newRow(("tcp troceado separadas " + t).constData()) << false << true << true << 0 << tamano;
        QTest::newRow(("udp " + t).constData()) << true << false << false << 0 << tamano;
        QTest::newRow(("udp troceado " + t).constData()) << true << true << false << 0 << tamano;
    }
    QTest::newRow("tcp troceado partidas 40") << false << true << false << 4000 << 40;
}

void TstControlZk::fichadas()
{
    QFETCH(int, tamano);
    OpcionesEmulador o;
    o.tamanoFichada = tamano;
    m_emulador->Opciones(o);
    // 2000 punches: 80 kB in 40-byte records, more than one chunk on TCP and UDP.
    AgregaUsuarios(40);
    const int n = 2000;
    m_emulador->AgregaFichadas(n);
    QVERIFY2(Conecta(), qPrintable(m_control->UltimoFallo().descripcion));
    const auto guardadas = m_emulador->Con([](DatosEmulador& d) { return d.fichadas; });

    QVERIFY2(m_control->PreparaLecturaFichadas(1), qPrintable(m_control->UltimoFallo().descripcion));
    int leidas = 0;
    qint32 enrolamiento = 0, verificacion = 0, evento = 0;
    QString fechaHora;
    while (m_control->LeeFichadaByN(1, enrolamiento, verificacion, evento, fechaHora)) {
        const FichadaZk& g = guardadas[leidas];
        QCOMPARE(enrolamiento, g.enrolamiento.toInt());
        QCOMPARE(fechaHora, g.momento.Texto());
        QCOMPARE(evento, g.estado);
        QCOMPARE(verificacion, g.verificacion);
        ++leidas;
    }
    QCOMPARE(leidas, n);

    QVERIFY(m_control->PreparaLecturaFichadas(1));
    QString texto;
    qint32 anio, mes, dia, hora, minuto, segundo, codigo;
    QVERIFY(m_control->LeeFichadaColor(1, texto, verificacion, evento, anio, mes, dia, hora, minuto, segundo, codigo));
    QCOMPARE(texto, guardadas[0].enrolamiento);
    QCOMPARE(QList<int>({anio, mes, dia, hora, minuto}), QList<int>({2024, 3, 1, 8, 0}));

    // The read ran with the clock disabled, with a timeout, and left it enabled.
    m_emulador->Con([](DatosEmulador& d) {
        QVERIFY(d.habilitado);
        QVERIFY(d.segundosDeshabilitado > 0);
        QVERIFY(d.ordenes.contains(quint16(ProtocoloZk::CmdDeshabilita)));
    });
}

void TstControlZk::fichadaConFechaImposible()
{
    FichadaZk f;
    f.uid = 3;
    f.enrolamiento = QStringLiteral("77");
    f.momento = FechaHoraZk{2023, 2, 30, 10, 15, 0};
    m_emulador->AgregaFichada(f);
    QVERIFY(Conecta());
    QVERIFY(m_control->PreparaLecturaFichadas(1));
    qint32 enrolamiento, verificacion, evento;
    QString fechaHora;
    QVERIFY(m_control->LeeFichadaByN(1, enrolamiento, verificacion, evento, fechaHora));
    QCOMPARE(fechaHora, QStringLiteral("2023-02-30 10:15:00"));
    QCOMPARE(enrolamiento, 77);
    QVERIFY(m_control->PreparaLecturaFichadas(1));
    QString texto;
    qint32 anio, mes, dia, hora, minuto, segundo, codigo;
    QVERIFY(m_control->LeeFichadaColor(1, texto, verificacion, evento, anio, mes, dia, hora, minuto, segundo, codigo));
    QCOMPARE(QList<int>({anio, mes, dia}), QList<int>({2023, 2, 30}));
    QVERIFY(!m_control->LeeFichadaColor(1, texto, verificacion, evento, anio, mes, dia, hora, minuto, segundo, codigo));
}

void TstControlZk::fichadasDe8BytesLlevanElNumeroDelUsuario()
{
    // 8-byte records carry the clock's internal uid; the enrolment number is the user's.
    OpcionesEmulador o;
    o.tamanoFichada = 8;
    o.tamanoUsuario = 28;
    m_emulador->Opciones(o);
    AgregaUsuarios(2);
    FichadaZk f;
    f.uid = 2;
    f.enrolamiento = QStringLiteral("502");
    m_emulador->AgregaFichada(f);
    f.uid = 9; // no such user: the uid is all there is
    m_emulador->AgregaFichada(f);
    QVERIFY(Conecta());
    QVERIFY(m_control->PreparaLecturaFichadas(1));
    qint32 enrolamiento, verificacion, evento;
    QString fechaHora;
    QVERIFY(m_control->LeeFichadaByN(1, enrolamiento, verificacion, evento, fechaHora));
    QCOMPARE(enrolamiento, 502);
    QVERIFY(m_control->LeeFichadaByN(1, enrolamiento, verificacion, evento, fechaHora));
    QCOMPARE(enrolamiento, 9);
}

void TstControlZk::fichadasDe8BytesBuscanElUidExacto_data()
{
    // Users as "uid:enrolment" in the clock's order, the punches' uids, and the
    // enrolment each punch reads as; blanks separate them.
    QTest::addColumn<QString>("usuarios");
    QTest::addColumn<QString>("uids");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("uid repetido: el primero de la lista")
        << QStringLiteral("7:A7 7:B7 8:A8") << QStringLiteral("7 8") << QStringLiteral("A7 A8");
    QTest::newRow("uid 0 y 65535") << QStringLiteral("65535:max 0:cero") << QStringLiteral("0 65535 65534")
                                   << QStringLiteral("cero max 65534");
    QTest::newRow("enrolamiento que es el uid de otro")
        << QStringLiteral("3:7 7:3") << QStringLiteral("3 7") << QStringLiteral("7 3");
    QTest::newRow("mismo byte bajo") << QStringLiteral("1:uno 257:otro") << QStringLiteral("257 1 513")
                                     << QStringLiteral("otro uno 513");
}

void TstControlZk::fichadasDe8BytesBuscanElUidExacto()
{
    QFETCH(QString, usuarios);
    QFETCH(QString, uids);
    QFETCH(QString, esperado);
    OpcionesEmulador o;
    o.tamanoFichada = 8;
    o.tamanoUsuario = 72;
    m_emulador->Opciones(o);
    for (const QString& texto : usuarios.split(QLatin1Char(' '))) {
        UsuarioZk u;
        u.uid = quint16(texto.section(QLatin1Char(':'), 0, 0).toUInt());
        u.enrolamiento = texto.section(QLatin1Char(':'), 1);
        m_emulador->AgregaUsuario(u);
    }
    for (const QString& uid : uids.split(QLatin1Char(' '))) {
        FichadaZk f;
        f.uid = quint16(uid.toUInt());
        m_emulador->AgregaFichada(f);
    }
    QVERIFY(ConectaPor(false));
    QVERIFY2(m_control->PreparaLecturaFichadas(1), qPrintable(m_control->UltimoFallo().descripcion));
    QStringList leidos;
    QString enrolamiento;
    qint32 verificacion, evento, anio, mes, dia, hora, minuto, segundo, codigo;
    while (m_control->LeeFichadaColor(1, enrolamiento, verificacion, evento, anio, mes, dia, hora, minuto, segundo,
                                      codigo))
        leidos << enrolamiento;
    QCOMPARE(leidos.join(QLatin1Char(' ')), esperado);
}

void TstControlZk::relojVacio()
{
    QVERIFY(Conecta());
    qint32 valor = -1;
    QVERIFY(m_control->LeeEstado(1, 6, valor));
    QCOMPARE(valor, 0);
    QVERIFY(m_control->PreparaLecturaFichadas(1));
    qint32 e, v, ev;
    QString t;
    QVERIFY(!m_control->LeeFichadaByN(1, e, v, ev, t));
    QVERIFY(m_control->PreparaLecturaUsuarios(1));
    QString nombre, clave;
    bool habilitado;
    QVERIFY(!m_control->LeeUsuarioSiguienteByN(1, e, nombre, clave, v, habilitado));
}

void TstControlZk::corteEnMediaLectura()
{
    QFETCH(bool, udp);
    AgregaUsuarios(10);
    m_emulador->AgregaFichadas(3000);
    QVERIFY(Conecta());
    m_control->FijaEsperaMs(udp ? 400 : 3000);
    m_emulador->Con([](DatosEmulador& d) { d.opciones.cortaEnLectura = true; });
    QVERIFY(!m_control->PreparaLecturaFichadas(1));
    QVERIFY(m_control->UltimoFallo().hay());
    // Nothing of the partial read is handed on.
    qint32 e, v, ev;
    QString t;
    QVERIFY(!m_control->LeeFichadaByN(1, e, v, ev, t));
    // The clock was disabled with a timeout, so it cannot stay locked.
    QVERIFY(m_emulador->Con([](DatosEmulador& d) { return d.segundosDeshabilitado; }) > 0);
    // A new connection reads everything.
    m_control->Desconecta();
    m_control->FijaEsperaMs(3000);
    QVERIFY(m_control->ConectaTCP(QStringLiteral("127.0.0.1"), m_puerto));
    QVERIFY(m_control->PreparaLecturaFichadas(1));
    int leidas = 0;
    while (m_control->LeeFichadaByN(1, e, v, ev, t))
        ++leidas;
    QCOMPARE(leidas, 3000);
    QVERIFY(m_emulador->Con([](DatosEmulador& d) { return d.habilitado; }));
}

void TstControlZk::sumaErroneaFallaLaLectura()
{
    m_emulador->AgregaFichadas(100);
    QVERIFY(Conecta());
    m_emulador->Con([](DatosEmulador& d) { d.opciones.sumaErronea = true; });
    QVERIFY(!m_control->PreparaLecturaFichadas(1));
    QVERIFY(m_control->UltimoFallo().descripcion.contains(QStringLiteral("suma")));
    qint32 e, v, ev;
    QString t;
    QVERIFY(!m_control->LeeFichadaByN(1, e, v, ev, t));
}

void TstControlZk::respuestasLentas()
{
    m_emulador->AgregaFichadas(10);
    QVERIFY(Conecta());
    qint32 valor = 0;
    // Slow but within the wait: it works.
    m_emulador->Con([](DatosEmulador& d) { d.opciones.demoraMs = 100; });
    QVERIFY(m_control->LeeEstado(1, 6, valor));
    QCOMPARE(valor, 10);
    // Slower than the wait: the call fails instead of hanging.
    m_control->FijaEsperaMs(200);
    m_emulador->Con([](DatosEmulador& d) { d.opciones.demoraMs = 800; });
    QVERIFY(!m_control->LeeEstado(1, 6, valor));
    QVERIFY(m_control->UltimoFallo().descripcion.contains(QStringLiteral("tiempo agotado")));
    // The late answer that arrives afterwards is not taken for the next one.
    m_emulador->Con([](DatosEmulador& d) { d.opciones.demoraMs = 0; });
    m_control->FijaEsperaMs(3000);
    m_control->Desconecta();
    QVERIFY(m_control->ConectaTCP(QStringLiteral("127.0.0.1"), m_puerto));
    QString modelo;
    QVERIFY(m_control->LeeModelo(1, modelo));
    QVERIFY(m_control->LeeEstado(1, 6, valor));
    QCOMPARE(valor, 10);
}

void TstControlZk::respuestasQueRetienen_data()
{
    QTest::addColumn<bool>("udp");
    QTest::addColumn<int>("goteoMs");
    QTest::addColumn<int>("viejasMs");
    QTest::addColumn<bool>("otraSesion");
    QTest::addColumn<quint16>("orden");
    QTest::addColumn<QString>("causa");

    const quint16 estado = ProtocoloZk::CmdTamanos, lectura = ProtocoloZk::CmdPreparaBuffer;
    // Every byte comes within the wait, the whole answer never does.
    QTest::newRow("tcp gotea la lectura")
        << false << 150 << 0 << false << lectura << QStringLiteral("la respuesta llegaba demasiado lenta");
    QTest::newRow("tcp gotea el estado") << false << 150 << 0 << false << estado
                                         << QStringLiteral("la respuesta llegaba demasiado lenta");
    // Each stale answer comes within the wait; together they would hold the command for good.
    QTest::newRow("tcp numeros viejos") << false << 0 << 100 << false << estado
                                        << QStringLiteral("con numeros de respuesta viejos");
    QTest::newRow("udp numeros viejos") << true << 0 << 100 << false << estado
                                        << QStringLiteral("con numeros de respuesta viejos");
    QTest::newRow("tcp numeros viejos en la lectura")
        << false << 0 << 100 << false << lectura << QStringLiteral("con numeros de respuesta viejos");
    // The right reply number, but not this session's: no answer.
    QTest::newRow("tcp otra sesion") << false << 0 << 0 << true << estado << QStringLiteral("1 vez con otra sesion");
    QTest::newRow("udp otra sesion") << true << 0 << 0 << true << estado << QStringLiteral("1 vez con otra sesion");
    QTest::newRow("udp otra sesion en la lectura")
        << true << 0 << 0 << true << lectura << QStringLiteral("con otra sesion");
}

void TstControlZk::respuestasQueRetienen()
{
    QFETCH(bool, udp);
    QFETCH(int, goteoMs);
    QFETCH(int, viejasMs);
    QFETCH(bool, otraSesion);
    QFETCH(quint16, orden);
    QFETCH(QString, causa);

    m_emulador->AgregaFichadas(10);
    m_control->FijaEsperaMs(1000);
    QVERIFY2(ConectaPor(udp), qPrintable(m_control->UltimoFallo().descripcion));
    m_emulador->Con([&](DatosEmulador& d) {
        d.opciones.goteoMs = goteoMs;
        d.opciones.viejasMs = viejasMs;
        d.opciones.otraSesion = otraSesion;
        d.opciones.ordenFalla = orden;
    });
    QElapsedTimer reloj;
    reloj.start();
    qint32 valor = -1;
    const bool hecho =
        orden == ProtocoloZk::CmdTamanos ? m_control->LeeEstado(1, 6, valor) : m_control->PreparaLecturaFichadas(1);
    // Only against a hang: a second's wait, taken a few times at most.
    QVERIFY2(reloj.elapsed() < 20000, qPrintable(QString::number(reloj.elapsed())));
    QVERIFY(!hecho);
    QVERIFY2(m_control->UltimoFallo().descripcion.contains(causa), qPrintable(m_control->UltimoFallo().descripcion));
    qint32 e, v, ev;
    QString t;
    QVERIFY(!m_control->LeeFichadaByN(1, e, v, ev, t));
    m_control->Desconecta();
}

void TstControlZk::lecturaLentaPeroConstante_data()
{
    QTest::addColumn<bool>("troceado");
    QTest::addColumn<int>("fichadas");
    QTest::newRow("de una vez") << false << 1000;
    QTest::newRow("por trozos") << true << 3000;
}

// A big dataset that comes steadily, though it takes longer than one answer's
// wait, is read whole: the read's deadline grows with its size.
void TstControlZk::lecturaLentaPeroConstante()
{
    QFETCH(bool, troceado);
    QFETCH(int, fichadas);

    m_emulador->AgregaFichadas(fichadas);
    m_control->FijaEsperaMs(1000);
    QVERIFY(ConectaPor(false));
    m_emulador->Con([&](DatosEmulador& d) {
        d.opciones.troceado = troceado;
        d.opciones.goteoMs = 100;
        d.opciones.goteoBytes = 4096; // 40 kB/s: 1 to 3 s for the whole read
        d.opciones.ordenFalla = troceado ? ProtocoloZk::CmdLeeBuffer : ProtocoloZk::CmdPreparaBuffer;
    });
    QVERIFY2(m_control->PreparaLecturaFichadas(1), qPrintable(m_control->UltimoFallo().descripcion));
    int leidas = 0;
    qint32 e, v, ev;
    QString t;
    while (m_control->LeeFichadaByN(1, e, v, ev, t))
        ++leidas;
    QCOMPARE(leidas, fichadas);
}

void TstControlZk::causaDeUnaConexionFallida_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("red"); // ControlZk::Red
    QTest::addColumn<QString>("causa");
    const int automatica = int(ControlZk::Red::Automatica), tcp = int(ControlZk::Red::Tcp);
    QTest::newRow("clave rechazada") << QStringLiteral("clave") << tcp
                                     << QStringLiteral("el reloj rechazo la clave de comunicacion");
    QTest::newRow("puerto cerrado") << QStringLiteral("cerrado") << tcp
                                    << QStringLiteral("conexion rechazada (nadie escucha en ese puerto)");
    QTest::newRow("puerto cerrado, TCP y luego UDP")
        << QStringLiteral("cerrado") << automatica
        << QStringLiteral("por TCP: conexion rechazada (nadie escucha en ese puerto); por UDP: tiempo agotado "
                          "esperando al reloj");
    QTest::newRow("acepta y no contesta")
        << QStringLiteral("mudo") << tcp << QStringLiteral("tiempo agotado esperando al reloj");
}

// What the run log shows after "Fallo la conexion" is the control's own text.
void TstControlZk::causaDeUnaConexionFallida()
{
    QFETCH(QString, caso);
    QFETCH(int, red);
    QFETCH(QString, causa);

    quint16 puerto = 0;
    if (caso == QLatin1String("cerrado")) {
        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost));
        puerto = libre.serverPort();
    } else {
        puerto = m_emulador->EscuchaTcp();
        m_emulador->Con([&](DatosEmulador& d) {
            d.opciones.clave = caso == QLatin1String("clave") ? 4321 : 0;
            d.opciones.mudo = caso == QLatin1String("mudo");
        });
    }
    m_control->FijaEsperaMs(1000);
    m_control->FijaRed(ControlZk::Red(red));
    QVERIFY(m_control->EstableceClaveComunicacion(1234));
    QVERIFY(!m_control->ConectaTCP(QStringLiteral("127.0.0.1"), puerto));
    QCOMPARE(m_control->UltimoFallo().descripcion, causa);
}

void TstControlZk::usuarios_data()
{
    QTest::addColumn<bool>("udp");
    QTest::addColumn<bool>("troceado");
    QTest::addColumn<bool>("separadas");
    QTest::addColumn<int>("fragmento");
    QTest::addColumn<int>("tamano");
    for (int tamano : {28, 72}) {
        const QByteArray t = QByteArray::number(tamano);
        QTest::newRow(("tcp " + t).constData()) << false << false << false << 0 << tamano;
        QTest::newRow(("tcp troceado " + t).constData()) << false << true << false << 0 << tamano;
        QTest::newRow(("udp " + t).constData()) << true << false << false << 0 << tamano;
        QTest::newRow(("udp troceado " + t).constData()) << true << true << false << 0 << tamano;
    }
}

void TstControlZk::usuarios()
{
    QFETCH(int, tamano);
    OpcionesEmulador o;
    o.tamanoUsuario = tamano;
    m_emulador->Opciones(o);
    AgregaUsuarios(1500); // 108 kB of 72-byte records: several chunks
    QVERIFY(Conecta());
    QVERIFY2(m_control->PreparaLecturaUsuarios(1), qPrintable(m_control->UltimoFallo().descripcion));
    qint32 enrolamiento = 0, privilegio = -1;
    QString nombre, clave;
    bool habilitado = false;
    int leidos = 0;
    while (m_control->LeeUsuarioSiguienteByN(1, enrolamiento, nombre, clave, privilegio, habilitado)) {
        ++leidos;
        QCOMPARE(enrolamiento, 500 + leidos);
        QCOMPARE(m_control->NumeroTarjeta(), 7000 + leidos);
        QCOMPARE(nombre, tamano == 28 ? QStringLiteral("Usuario %1").arg(leidos).left(8)
                                      : QStringLiteral("Usuario %1").arg(leidos));
        QCOMPARE(habilitado, leidos != 2);
        QCOMPARE(privilegio, leidos == 1 ? 3 : 0);
    }
    QCOMPARE(leidos, 1500);

    QVERIFY(m_control->PreparaLecturaUsuarios(1));
    QString texto;
    QVERIFY(m_control->LeeUsuarioSiguienteColor(1, texto, nombre, clave, privilegio, habilitado));
    QCOMPARE(texto, QStringLiteral("501"));
    QCOMPARE(clave, QStringLiteral("12"));

    QVERIFY(m_control->LeeUsuarioByN(1, 503, nombre, clave, privilegio, habilitado));
    QCOMPARE(m_control->NumeroTarjeta(), 7003);
    QVERIFY(m_control->LeeUsuarioColor(1, QStringLiteral("1200"), nombre, clave, 0, habilitado));
    QCOMPARE(m_control->NumeroTarjeta(), 7700);
    QVERIFY(!m_control->LeeUsuarioByN(1, 99999, nombre, clave, privilegio, habilitado));
}

void TstControlZk::escribeYBorraUsuarios_data()
{
    usuarios_data();
}

void TstControlZk::escribeYBorraUsuarios()
{
    QFETCH(int, tamano);
    OpcionesEmulador o;
    o.tamanoUsuario = tamano;
    m_emulador->Opciones(o);
    AgregaUsuarios(3);
    QVERIFY(Conecta());
    // A new user, with the card set for this write.
    m_control->FijaNumeroTarjeta(445566);
    QVERIFY(m_control->EscribeUsuarioByN(1, 900, QStringLiteral("Gomez"), QStringLiteral("99"), 2, true));
    // An existing one keeps its slot on the clock.
    QVERIFY(m_control->EscribeUsuarioByN(1, 502, QStringLiteral("Renombrado"), QString(), 0, false));
    auto usuarios = m_emulador->Con([](DatosEmulador& d) { return d.usuarios; });
    QCOMPARE(usuarios.size(), 4);
    QCOMPARE(usuarios[1].uid, quint16(2));
    QCOMPARE(usuarios[1].nombre, tamano == 28 ? QStringLiteral("Renombra") : QStringLiteral("Renombrado"));
    QCOMPARE(usuarios[1].tarjeta, 7002u);
    QVERIFY(!Habilitado(usuarios[1].privilegio));
    QCOMPARE(usuarios[3].enrolamiento, QStringLiteral("900"));
    QCOMPARE(usuarios[3].uid, quint16(4));
    QCOMPARE(usuarios[3].tarjeta, 445566u);
    QCOMPARE(NivelPrivilegio(usuarios[3].privilegio), 2);

    // Colour clocks take text numbers; a 28-byte clock holds only digits.
    QCOMPARE(m_control->EscribeUsuarioColor(1, QStringLiteral("A-17"), QStringLiteral("Texto"), QString(), 0, true),
             tamano == 72);
    QVERIFY(m_control->EscribeUsuarioColor(1, QStringLiteral("901"), QStringLiteral("Otro"), QString(), 0, true));

    QVERIFY(m_control->BorraUsuarioByN(1, 900, 1, 12));
    QVERIFY(m_control->BorraUsuarioColor(1, QStringLiteral("901"), 12));
    QVERIFY(!m_control->BorraUsuarioByN(1, 900, 1, 12));
    usuarios = m_emulador->Con([](DatosEmulador& d) { return d.usuarios; });
    QCOMPARE(usuarios.size(), tamano == 72 ? 4 : 3);
}

void TstControlZk::tarjetaNoPasaAOtroUsuario()
{
    AgregaUsuarios(2);
    QVERIFY(Conecta());
    QString nombre, clave;
    qint32 privilegio;
    bool habilitado;
    QVERIFY(m_control->LeeUsuarioByN(1, 501, nombre, clave, privilegio, habilitado));
    QCOMPARE(m_control->NumeroTarjeta(), 7001);
    // Writing other users without setting a card: the new one gets none, the
    // existing one keeps its own.
    QVERIFY(m_control->EscribeUsuarioByN(1, 800, QStringLiteral("Nuevo"), QString(), 0, true));
    QVERIFY(m_control->EscribeUsuarioByN(1, 502, QStringLiteral("Viejo"), QString(), 0, true));
    const auto usuarios = m_emulador->Con([](DatosEmulador& d) { return d.usuarios; });
    QCOMPARE(usuarios[1].tarjeta, 7002u);
    QCOMPARE(usuarios[2].tarjeta, 0u);
    // Read, set, write: the card step of an upload.
    QVERIFY(m_control->LeeUsuarioByN(1, 800, nombre, clave, privilegio, habilitado));
    m_control->FijaNumeroTarjeta(123);
    QVERIFY(m_control->EscribeUsuarioByN(1, 800, QStringLiteral("Nuevo"), QString(), 0, true));
    QCOMPARE(m_emulador->Con([](DatosEmulador& d) { return d.usuarios[2].tarjeta; }), 123u);
}

void TstControlZk::huellas()
{
    AgregaUsuarios(2, QString());
    QVERIFY(Conecta());
    QByteArray plantilla(3000, '\0'); // several UDP datagrams
    for (int i = 0; i < plantilla.size(); ++i)
        plantilla[i] = char(i * 7 + 3);
    const QString texto = QString::fromLatin1(plantilla.toBase64());

    QVERIFY2(m_control->EscribeHuellaByN(1, 501, 1, 6, 0, texto, 0), qPrintable(m_control->UltimoFallo().descripcion));
    QCOMPARE(m_emulador->Con([](DatosEmulador& d) { return d.plantillas.value({1, 6}); }), plantilla);
    QVERIFY(m_control->EscribeHuellaColor(1, QStringLiteral("502"), 0, texto.left(400)));

    QString leida;
    qint32 longitud = 0;
    QVERIFY(m_control->LeeHuella(1, 501, 6, leida, longitud));
    QCOMPARE(leida, texto);
    QCOMPARE(longitud, 3000);
    QVERIFY(!m_control->LeeHuella(1, 501, 5, leida, longitud));

    QVERIFY(m_control->BorraHuellaByN(1, 501, 6));
    QVERIFY(!m_control->LeeHuella(1, 501, 6, leida, longitud));
    QVERIFY(m_control->BorraHuellaColor(1, QStringLiteral("502"), 0));
    QVERIFY(m_emulador->Con([](DatosEmulador& d) { return d.plantillas.isEmpty(); }));

    // Refused: a user the clock does not have, text that is not base64, a finger out of range.
    QVERIFY(!m_control->EscribeHuellaByN(1, 999, 1, 6, 0, texto, 0));
    QVERIFY(!m_control->EscribeHuellaByN(1, 501, 1, 6, 0, QStringLiteral("no es base64!"), 0));
    QVERIFY(!m_control->EscribeHuellaByN(1, 501, 1, 10, 0, texto, 0));
    QVERIFY(m_emulador->Con([](DatosEmulador& d) { return d.plantillas.isEmpty(); }));
}

void TstControlZk::borradosYHora()
{
    AgregaUsuarios(3);
    m_emulador->AgregaFichadas(30);
    QVERIFY(Conecta());
    QVERIFY(m_control->BorraFichadas(1));
    qint32 valor = -1;
    QVERIFY(m_control->LeeEstado(1, 6, valor));
    QCOMPARE(valor, 0);
    QVERIFY(m_control->BorraAdministradores(1));
    QVERIFY(m_control->LeeEstado(1, 1, valor));
    QCOMPARE(valor, 0);
    QVERIFY(m_control->FijaFechaHora(1));
    QCOMPARE(DecodificaHora(m_emulador->Con([](DatosEmulador& d) { return d.horaFijada; })).Texto(),
             QStringLiteral("2025-06-07 08:09:10"));
    // A computer clock the encoding cannot hold is refused, not wrapped.
    m_tiempo->Fija(QDateTime(QDate(2101, 1, 1), QTime(0, 0)));
    QVERIFY(!m_control->FijaFechaHora(1));
}

void TstControlZk::transferenciaGuardaLaListaDeUsuarios()
{
    AgregaUsuarios(5);
    QVERIFY(Conecta());
    auto lecturas = [this] {
        return m_emulador->Con(
            [](DatosEmulador& d) { return d.ordenes.count(quint16(ProtocoloZk::CmdPreparaBuffer)); });
    };
    QString nombre, clave;
    qint32 privilegio;
    bool habilitado;
    m_control->FijaIndicadorTransferencia(true);
    for (int n = 501; n <= 505; ++n)
        QVERIFY(m_control->LeeUsuarioByN(1, n, nombre, clave, privilegio, habilitado));
    QVERIFY(m_control->EscribeUsuarioByN(1, 600, QStringLiteral("Nuevo"), QString(), 0, true));
    QVERIFY(m_control->LeeUsuarioByN(1, 600, nombre, clave, privilegio, habilitado));
    QCOMPARE(lecturas(), 1);
    m_control->FijaIndicadorTransferencia(false);
    QVERIFY(m_control->LeeUsuarioByN(1, 600, nombre, clave, privilegio, habilitado));
    QVERIFY(m_control->LeeUsuarioByN(1, 501, nombre, clave, privilegio, habilitado));
    QCOMPARE(lecturas(), 3);
}

void TstControlZk::sinConexionTodoFallaSinRomper()
{
    ControlZk& c = *m_control;
    qint32 n = 0, v = 0, ev = 0, a, m, d, h, mi, s, w;
    QString t, nombre, clave;
    bool hab;
    QVERIFY(!c.LeeEstado(1, 6, n));
    QVERIFY(!c.LeeModelo(1, t));
    QVERIFY(!c.PreparaLecturaFichadas(1));
    QVERIFY(!c.LeeFichadaByN(1, n, v, ev, t));
    QVERIFY(!c.LeeFichadaColor(1, t, v, ev, a, m, d, h, mi, s, w));
    QVERIFY(!c.BorraFichadas(1));
    QVERIFY(!c.BorraAdministradores(1));
    QVERIFY(!c.FijaFechaHora(1));
    QVERIFY(!c.PreparaLecturaUsuarios(1));
    QVERIFY(!c.LeeUsuarioSiguienteByN(1, n, nombre, clave, v, hab));
    QVERIFY(!c.LeeUsuarioByN(1, 1, nombre, clave, v, hab));
    QVERIFY(!c.EscribeUsuarioColor(1, QStringLiteral("1"), nombre, clave, 0, true));
    QVERIFY(!c.EscribeHuellaByN(1, 1, 1, 0, 0, QStringLiteral("AAAA"), 0));
    QVERIFY(!c.BorraHuellaByN(1, 1, 0));
    QVERIFY(!c.BorraUsuarioByN(1, 1, 1, 12));
    QVERIFY(!c.LeeHuella(1, 1, 0, t, n));
    c.Desconecta();
    QVERIFY(c.UltimoFallo().hay());
    // Nothing listens there.
    const quint16 libre = m_emulador->EscuchaTcp();
    m_emulador.reset();
    m_emulador = std::make_unique<EmuladorReloj>();
    c.FijaRed(ControlZk::Red::Tcp);
    QVERIFY(!c.ConectaTCP(QStringLiteral("127.0.0.1"), libre));
    QVERIFY(!c.ConectaTCP(QStringLiteral("127.0.0.1"), 0));
    c.FijaRed(ControlZk::Red::Udp);
    c.FijaEsperaMs(300);
    QVERIFY(!c.ConectaTCP(QStringLiteral("127.0.0.1"), libre));
}

void TstControlZk::udpCuandoNoHayTcp()
{
    m_emulador->AgregaFichadas(5);
    const quint16 puerto = m_emulador->EscuchaUdp();
    QVERIFY(puerto != 0);
    QVERIFY(m_control->ConectaTCP(QStringLiteral("127.0.0.1"), puerto));
    qint32 valor = 0;
    QVERIFY(m_control->LeeEstado(1, 6, valor));
    QCOMPARE(valor, 5);
}

void TstControlZk::serieIdaYVuelta()
{
    AgregaUsuarios(4);
    m_emulador->AgregaFichadas(500);
    m_emulador->Con([](DatosEmulador& d) { d.opciones.troceado = true; });
    const QString ruta = m_emulador->AbreSerie();
    QVERIFY(!ruta.isEmpty());
    m_control->FijaRutaSerie(ruta);
    QVERIFY2(m_control->ConectaSerie(1, 1, 115200), qPrintable(m_control->UltimoFallo().descripcion));
    qint32 valor = 0;
    QVERIFY(m_control->LeeEstado(1, 6, valor));
    QCOMPARE(valor, 500);
    QVERIFY(m_control->PreparaLecturaFichadas(1));
    int leidas = 0;
    qint32 e, v, ev;
    QString t;
    while (m_control->LeeFichadaByN(1, e, v, ev, t))
        ++leidas;
    QCOMPARE(leidas, 500);
    QVERIFY(m_control->EscribeUsuarioByN(1, 42, QStringLiteral("Serie"), QString(), 0, true));
    QVERIFY(m_control->BorraFichadas(1));
    m_control->Desconecta();
    QCOMPARE(m_emulador->Con([](DatosEmulador& d) { return d.usuarios.size(); }), 5);
    QVERIFY(!m_control->ConectaSerie(1, 1, 0));
}

void TstControlZk::rutaDePuerto()
{
    QCOMPARE(ControlZk::RutaDePuerto(1), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(ControlZk::RutaDePuerto(4), QStringLiteral("/dev/ttyS3"));
}

QTEST_GUILESS_MAIN(TstControlZk)
#include "tst_controlzk.moc"
