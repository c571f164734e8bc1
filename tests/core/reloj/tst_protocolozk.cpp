#include "reloj/ProtocoloZk.h"
#include "reloj/ReensambladorTcp.h"
#include "reloj/RegistrosZk.h"

#include <QTest>

using namespace ProtocoloZk;
using namespace RegistrosZk;

class TstProtocoloZk : public QObject
{
    Q_OBJECT

private slots:
    void suma_data();
    void suma();
    void clave_data();
    void clave();
    void claveConOtrosTicks();
    void hora_data();
    void hora();
    void horaFueraDeRango();
    void fichadas_data();
    void fichadas();
    void fichadas16ConBytesCambiados();
    void fichadasDeTamanoDesconocido();
    void usuarios_data();
    void usuarios();
    void tamanoRegistro_data();
    void tamanoRegistro();
    void contadorEstado();
    void privilegio_data();
    void privilegio();
    void reensamblaTramasJuntasYPartidas();
    void reensambladorRechazaBasura_data();
    void reensambladorRechazaBasura();
    void lecturasCortasNoDesbordan();
};

void TstProtocoloZk::suma_data()
{
    QTest::addColumn<QByteArray>("carga");
    QTest::addColumn<int>("suma");
    // The published vectors, checksum field included as sent.
    QTest::newRow("opcion") << QByteArray::fromHex("0b005a17f38d03005a4b4661636556657273696f6e00") << 0x175a;
    QTest::newRow("impar") << QByteArray::fromHex("d007296af38d0a0009") << 0x6a29;
    // Frames long enough that one fold of the carries at the end leaves a carry
    // behind; the published vectors are too short for that. Byte i is
    // (i * 31 + 163) mod 256, the checksum field then holds the sum, worked out
    // apart from Suma: the words added whole, folded until no carry is left.
    const auto larga = [](qsizetype largo, quint16 suma) {
        QByteArray c(largo, Qt::Uninitialized);
        for (qsizetype i = 0; i < largo; ++i)
            c[i] = char((i * 31 + 163) % 256);
        c[2] = char(suma & 0xFF);
        c[3] = char(suma >> 8);
        return c;
    };
    QTest::newRow("1 KiB") << larga(1024, 0xffe1) << 0xffe1;
    QTest::newRow("16 KiB") << larga(16 * 1024, 0xf0f0) << 0xf0f0;
}

void TstProtocoloZk::suma()
{
    QFETCH(QByteArray, carga);
    QFETCH(int, suma);
    QCOMPARE(int(Suma(carga)), suma);
    QVERIFY(SumaValida(carga));
    carga[carga.size() - 1] = char(carga[carga.size() - 1] ^ 1);
    QVERIFY(!SumaValida(carga));
}

void TstProtocoloZk::clave_data()
{
    QTest::addColumn<quint32>("clave");
    QTest::addColumn<int>("sesion");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("clave 0") << 0u << 0 << QByteArray::fromHex("617d3279");
    QTest::newRow("clave 1") << 1u << 0 << QByteArray::fromHex("61fd3279");
}

void TstProtocoloZk::clave()
{
    QFETCH(quint32, clave);
    QFETCH(int, sesion);
    QFETCH(QByteArray, bytes);
    QCOMPARE(BytesClave(clave, quint16(sesion)).toHex(), bytes.toHex());
    QVERIFY(ClaveCoincide(bytes, clave, quint16(sesion)));
    QVERIFY(!ClaveCoincide(bytes, clave + 1, quint16(sesion)));
}

void TstProtocoloZk::claveConOtrosTicks()
{
    // A device checks the key whatever ticks the client used.
    const QByteArray b = BytesClave(123456, 0x3A01, 7);
    QCOMPARE(quint8(b[2]), quint8(7));
    QVERIFY(ClaveCoincide(b, 123456, 0x3A01));
    QVERIFY(!ClaveCoincide(b, 123456, 0x3B01));
    QVERIFY(!ClaveCoincide(b.left(3), 123456, 0x3A01));
}

void TstProtocoloZk::hora_data()
{
    QTest::addColumn<quint32>("codificada");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valida");
    QTest::newRow("origen") << 0u << "2000-01-01 00:00:00" << true;
    // ((24*372 + 1*31 + 28) * 86400) + (23*60+59)*60+59
    QTest::newRow("bisiesto") << quint32((24 * 372 + 31 + 28) * 86400u + 86399u) << "2024-02-29 23:59:59" << true;
    QTest::newRow("30 de febrero") << quint32((23 * 372 + 31 + 29) * 86400u + 36900u) << "2023-02-30 10:15:00" << false;
    QTest::newRow("31 de abril") << quint32((23 * 372 + 3 * 31 + 30) * 86400u) << "2023-04-31 00:00:00" << false;
    QTest::newRow("todo unos") << 0xFFFFFFFFu << "2133-08-18 06:28:15" << true;
}

void TstProtocoloZk::hora()
{
    QFETCH(quint32, codificada);
    QFETCH(QString, texto);
    QFETCH(bool, valida);
    const FechaHoraZk f = DecodificaHora(codificada);
    QCOMPARE(f.Texto(), texto);
    QCOMPARE(f.EsValida(), valida);
    if (f.anio < 2100)
        QCOMPARE(CodificaHora(f), codificada);
}

void TstProtocoloZk::horaFueraDeRango()
{
    quint32 t = 0;
    QVERIFY(!CodificaHora(QDateTime(QDate(1999, 12, 31), QTime(23, 59)), t));
    QVERIFY(!CodificaHora(QDateTime(QDate(2100, 1, 1), QTime(0, 0)), t));
    QVERIFY(CodificaHora(QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10)), t));
    QCOMPARE(DecodificaHora(t).Texto(), QStringLiteral("2025-06-07 08:09:10"));
}

namespace {

// Records built byte by byte from the published layouts.
QByteArray Registro(int tamano, quint16 uid, const QByteArray& id, quint8 verifica, quint8 estado, quint32 t)
{
    QByteArray r(tamano, '\0');
    if (tamano == 8) {
        PoneU16(r, 0, uid);
        r[2] = char(estado);
        r[3] = char(verifica);
        PoneU32(r, 4, t);
    } else if (tamano == 16) {
        PoneU32(r, 0, id.toUInt());
        PoneU32(r, 4, t);
        r[8] = char(verifica);
        r[9] = char(estado);
        PoneU32(r, 12, 77);
    } else {
        PoneU16(r, 0, uid);
        r.replace(2, id.size(), id);
        r[26] = char(verifica);
        PoneU32(r, 27, t);
        r[31] = char(estado);
    }
    return r;
}

} // namespace

void TstProtocoloZk::fichadas_data()
{
    QTest::addColumn<int>("tamano");
    QTest::addColumn<QString>("primero");
    QTest::addColumn<QString>("segundo");
    QTest::newRow("8") << 8 << "7"
                       << "9";
    QTest::newRow("16") << 16 << "1007"
                        << "1009";
    QTest::newRow("40") << 40 << "1007"
                        << "A-9";
    QTest::newRow("49, firmware nuevo") << 49 << "1007"
                                        << "A-9";
}

void TstProtocoloZk::fichadas()
{
    QFETCH(int, tamano);
    QFETCH(QString, primero);
    QFETCH(QString, segundo);
    const quint32 t1 = CodificaHora(FechaHoraZk{2024, 3, 1, 8, 0, 5});
    const quint32 t2 = CodificaHora(FechaHoraZk{2023, 2, 30, 17, 30, 0});
    const QByteArray datos =
        Registro(tamano, 7, primero.toLatin1(), 1, 0, t1) + Registro(tamano, 9, segundo.toLatin1(), 15, 1, t2);
    QList<FichadaZk> f;
    QVERIFY(DecodificaFichadas(datos, tamano, f));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].enrolamiento, primero);
    QCOMPARE(f[1].enrolamiento, segundo);
    QCOMPARE(f[0].momento.Texto(), QStringLiteral("2024-03-01 08:00:05"));
    QCOMPARE(f[1].momento.Texto(), QStringLiteral("2023-02-30 17:30:00"));
    QCOMPARE(f[0].estado, 0);
    QCOMPARE(f[1].estado, 1);
    QCOMPARE(f[1].verificacion, 15);
    if (tamano == 16)
        QCOMPARE(f[0].codigoTrabajo, 77u);
}

void TstProtocoloZk::fichadas16ConBytesCambiados()
{
    // Verification 15 where the state should be: the dataset has them the other way round.
    QByteArray datos = Registro(16, 0, "5", 1, 15, 0) + Registro(16, 0, "6", 0, 15, 0);
    QList<FichadaZk> f;
    QVERIFY(DecodificaFichadas(datos, 16, f));
    QCOMPARE(f[0].estado, 1);
    QCOMPARE(f[0].verificacion, 15);
    QCOMPARE(f[1].estado, 0);
}

void TstProtocoloZk::fichadasDeTamanoDesconocido()
{
    QList<FichadaZk> f;
    QVERIFY(!DecodificaFichadas(QByteArray(24, '\0'), 12, f));
    QVERIFY(!DecodificaFichadas(QByteArray(41, '\0'), 40, f));
    QVERIFY(f.isEmpty());
}

void TstProtocoloZk::usuarios_data()
{
    QTest::addColumn<int>("tamano");
    QTest::newRow("28") << 28;
    QTest::newRow("72") << 72;
}

void TstProtocoloZk::usuarios()
{
    QFETCH(int, tamano);
    QByteArray r(tamano, '\0');
    PoneU16(r, 0, 12);
    r[2] = char(6 | 1); // admin, disabled
    if (tamano == 28) {
        r.replace(3, 4, "1234");
        r.replace(8, 8, "Perez Jo");
        PoneU32(r, 16, 4000123);
        r[21] = 1;
        PoneU32(r, 24, 501);
    } else {
        r.replace(3, 4, "1234");
        r.replace(11, 11, "Perez Jose\xD1");
        PoneU32(r, 35, 4000123);
        r.replace(48, 3, "501");
    }
    QList<UsuarioZk> u;
    QVERIFY(DecodificaUsuarios(r + r, tamano, u));
    QCOMPARE(u.size(), 2);
    QCOMPARE(u[0].uid, quint16(12));
    QCOMPARE(u[0].clave, QStringLiteral("1234"));
    QCOMPARE(u[0].nombre, tamano == 28 ? QStringLiteral("Perez Jo") : QStringLiteral("Perez Jose\u00d1"));
    QCOMPARE(u[0].tarjeta, 4000123u);
    QCOMPARE(u[0].enrolamiento, QStringLiteral("501"));
    QCOMPARE(NivelPrivilegio(u[0].privilegio), 2);
    QVERIFY(!Habilitado(u[0].privilegio));
    QCOMPARE(CodificaUsuario(u[0], tamano).toHex(), r.toHex());
}

void TstProtocoloZk::tamanoRegistro_data()
{
    QTest::addColumn<quint32>("total");
    QTest::addColumn<int>("cuenta");
    QTest::addColumn<int>("tamano");
    QTest::newRow("40") << 400u << 10 << 40;
    QTest::newRow("16") << 160u << 10 << 16;
    QTest::newRow("8") << 80u << 10 << 8;
    QTest::newRow("49") << 490u << 10 << 49;
    QTest::newRow("no divide") << 401u << 10 << 0;
    QTest::newRow("sin cuenta") << 400u << 0 << 0;
    QTest::newRow("desconocido") << 120u << 10 << 0;
}

void TstProtocoloZk::tamanoRegistro()
{
    QFETCH(quint32, total);
    QFETCH(int, cuenta);
    QFETCH(int, tamano);
    QCOMPARE(TamanoRegistro(total, cuenta, {8, 16, 40}), tamano);
}

void TstProtocoloZk::contadorEstado()
{
    QByteArray t(80, '\0');
    const int pos[13] = {0, 48, 16, 24, 52, 40, 32, 56, 60, 64, 68, 72, 76};
    for (int c = 1; c <= 12; ++c)
        PoneU32(t, pos[c], quint32(c * 100));
    for (int c = 1; c <= 12; ++c) {
        qint32 v = -1;
        QVERIFY(ContadorEstado(t, c, v));
        QCOMPARE(v, c * 100);
    }
    qint32 v = -1;
    QVERIFY(!ContadorEstado(t, 13, v));
    QVERIFY(!ContadorEstado(t, 0, v));
    QVERIFY(!ContadorEstado(t.left(30), 6, v));
    QCOMPARE(v, -1);
}

void TstProtocoloZk::privilegio_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<bool>("habilitado");
    QTest::newRow("usuario") << 0 << 0 << true;
    QTest::newRow("enrolador") << 2 << 1 << true;
    QTest::newRow("administrador") << 6 << 2 << true;
    QTest::newRow("supervisor") << 14 << 3 << true;
    QTest::newRow("usuario deshabilitado") << 1 << 0 << false;
    QTest::newRow("supervisor deshabilitado") << 15 << 3 << false;
}

void TstProtocoloZk::privilegio()
{
    QFETCH(int, byte);
    QFETCH(int, nivel);
    QFETCH(bool, habilitado);
    QCOMPARE(NivelPrivilegio(quint8(byte)), nivel);
    QCOMPARE(Habilitado(quint8(byte)), habilitado);
    QCOMPARE(int(BytePrivilegio(nivel, habilitado)), byte);
}

void TstProtocoloZk::reensamblaTramasJuntasYPartidas()
{
    const QByteArray a = ArmaCarga(RespOk, 5, 1);
    const QByteArray b = ArmaCarga(CmdDatos, 5, 2, QByteArray(3000, 'x'));
    const QByteArray flujo = EnvuelveTcp(a) + EnvuelveTcp(b) + EnvuelveTcp(a);
    ReensambladorTcp r;
    QList<QByteArray> salidas;
    QByteArray carga;
    // Byte by byte: every frame still comes out whole, in order.
    for (char c : flujo) {
        r.Agrega(QByteArray(1, c));
        while (true) {
            const auto res = r.Siguiente(carga);
            QVERIFY(res != ReensambladorTcp::Invalida);
            if (res == ReensambladorTcp::Falta)
                break;
            salidas.append(carga);
        }
    }
    QCOMPARE(salidas, (QList<QByteArray>{a, b, a}));
    // All at once.
    r.Agrega(flujo);
    for (const QByteArray& esperada : {a, b, a}) {
        QCOMPARE(r.Siguiente(carga), ReensambladorTcp::Completa);
        QCOMPARE(carga, esperada);
    }
    QCOMPARE(r.Siguiente(carga), ReensambladorTcp::Falta);
}

void TstProtocoloZk::reensambladorRechazaBasura_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("sin inicio") << QByteArray("HTTP/1.1 200 OK\r\n");
    QTest::newRow("largo corto") << QByteArray::fromHex("5050827d0400000001020304");
    QTest::newRow("largo enorme") << QByteArray::fromHex("5050827dffffffff");
}

void TstProtocoloZk::reensambladorRechazaBasura()
{
    QFETCH(QByteArray, bytes);
    ReensambladorTcp r;
    r.Agrega(bytes);
    QByteArray carga;
    QCOMPARE(r.Siguiente(carga), ReensambladorTcp::Invalida);
}

void TstProtocoloZk::lecturasCortasNoDesbordan()
{
    const QByteArray b = QByteArray::fromHex("0102");
    QCOMPARE(LeeU16(b, 0), quint16(0x0201));
    QCOMPARE(LeeU16(b, 1), quint16(0));
    QCOMPARE(LeeU32(b, 0), 0u);
    Trama t;
    QVERIFY(!LeeCarga(b, t));
}

QTEST_GUILESS_MAIN(TstProtocoloZk)
#include "tst_protocolozk.moc"
