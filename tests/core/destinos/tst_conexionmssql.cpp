#include "comun/ConexionSql.h"
#include "configuracion/Configuracion.h"
#include "destinos/DestinoVeltra.h"

#include <QSqlDatabase>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A server on 127.0.0.1 that speaks just enough of the protocol FreeTDS talks
// to MS-SQL Server to read its login: it answers the pre-login, takes the
// login packet apart and hangs up. It runs on a thread of its own, since the
// driver's connect blocks the test's.
class EscuchaTds
{
public:
    struct Ingreso
    {
        QString usuario;
        QString clave;
        QString base;
    };

    EscuchaTds()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof dir;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 ||
            ::listen(m_socket, 8) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
            return;
        m_puerto = ntohs(dir.sin_port);
        m_hilo = std::thread([this] { Atiende(); });
    }

    ~EscuchaTds()
    {
        m_fin = true;
        if (m_hilo.joinable())
            m_hilo.join();
        if (m_socket >= 0)
            ::close(m_socket);
    }

    quint16 Puerto() const { return m_puerto; }
    int Conexiones() const { return m_conexiones; }
    QList<Ingreso> Ingresos() const
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_ingresos;
    }

private:
    // One packet: an 8-byte header whose bytes 2-3 give the whole length.
    static QByteArray Paquete(int fd)
    {
        QByteArray p;
        char buf[4096];
        while (p.size() < 8 || p.size() < (quint8(p[2]) << 8 | quint8(p[3]))) {
            pollfd espera{fd, POLLIN, 0};
            if (::poll(&espera, 1, 5000) <= 0)
                return {};
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return {};
            p.append(buf, n);
        }
        return p;
    }

    // A text of the login: its offset and length in characters at pos, UTF-16 after.
    static QString Texto(const QByteArray& cuerpo, int pos, bool clave)
    {
        const int desde = quint8(cuerpo[pos]) | quint8(cuerpo[pos + 1]) << 8;
        const int largo = quint8(cuerpo[pos + 2]) | quint8(cuerpo[pos + 3]) << 8;
        QByteArray bytes = cuerpo.mid(desde, 2 * largo);
        if (clave) // the password travels with its nibbles swapped and xor 0xA5
            for (char& b : bytes) {
                const quint8 x = quint8(b) ^ 0xA5;
                b = char((x & 0x0F) << 4 | (x & 0xF0) >> 4);
            }
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }

    void Conversa(int fd)
    {
        QByteArray p = Paquete(fd);
        if (!p.isEmpty() && quint8(p[0]) == 0x12) {
            // Pre-login answer: a version and "encryption not supported".
            const QByteArray cuerpo =
                QByteArray::fromHex("00000b000601001100 01ff") + QByteArray::fromHex("0b000000000002");
            QByteArray r = QByteArray::fromHex("04010000 00000100");
            r.append(cuerpo);
            r[2] = char(r.size() >> 8);
            r[3] = char(r.size() & 0xFF);
            ::send(fd, r.constData(), size_t(r.size()), MSG_NOSIGNAL);
            p = Paquete(fd);
        }
        if (p.size() > 8 + 72 && quint8(p[0]) == 0x10) {
            const QByteArray cuerpo = p.mid(8);
            std::lock_guard<std::mutex> l(m_mutex);
            m_ingresos.append({Texto(cuerpo, 40, false), Texto(cuerpo, 44, true), Texto(cuerpo, 68, false)});
        }
    }

    void Atiende()
    {
        while (!m_fin) {
            pollfd espera{m_socket, POLLIN, 0};
            if (::poll(&espera, 1, 50) <= 0)
                continue;
            const int fd = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            ++m_conexiones;
            Conversa(fd);
            ::close(fd);
        }
    }

    int m_socket = -1;
    quint16 m_puerto = 0;
    std::atomic<bool> m_fin{false};
    std::atomic<int> m_conexiones{0};
    mutable std::mutex m_mutex;
    QList<Ingreso> m_ingresos;
    std::thread m_hilo;
};

} // namespace

// The MS-SQL Server connection text through unixODBC and the FreeTDS driver,
// against a server of our own on 127.0.0.1: a value is passed whole to its key,
// or refused, and never reaches another server.
class TstConexionMsSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ningunValorAgregaClaves_data();
    void ningunValorAgregaClaves();
};

void TstConexionMsSql::initTestCase()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        QFAIL("falta el controlador QODBC de Qt");
}

void TstConexionMsSql::ningunValorAgregaClaves_data()
{
    QTest::addColumn<QString>("ajuste"); // the setting that carries the value
    QTest::addColumn<QString>("valor");  // "%2" is the port of the other server
    QTest::addColumn<QString>("rotulo"); // the field the refusal names; "" when it goes through

    const QString cierra = QStringLiteral("x};Server=127.0.0.1;Port=%2;{");
    QTest::newRow("clave que cierra la llave") << "claveBD" << cierra << "Clave";
    QTest::newRow("usuario que cierra la llave") << "userBD" << cierra << "Usuario";
    QTest::newRow("base que cierra la llave") << "DirVX" << cierra << "Nombre de la base de datos";
    QTest::newRow("servidor que cierra la llave")
        << "DirFBVX" << QStringLiteral("127.0.0.1};Port=%2;{") << "Servidor MS-SQL Server";
    QTest::newRow("clave con llaves dobladas") << "claveBD" << QStringLiteral("x}}};Port=%2;{}") << "Clave";
    // The driver manager ends the value at the lone brace and reads a Driver key after it.
    QTest::newRow("clave con otro controlador")
        << "claveBD" << QStringLiteral("x}Driver=/tmp/no-hay.so;Port=%2") << "Clave";
    QTest::newRow("clave con .dsn") << "claveBD" << QStringLiteral("a.DSN;Port=%2") << "Clave";

    QTest::newRow("clave con ; pasa entera") << "claveBD" << QStringLiteral("x;Server=127.0.0.1;Port=%2;") << "";
    QTest::newRow("clave con llave abierta") << "claveBD" << QStringLiteral("{x;Port=%2;") << "";
    QTest::newRow("clave con blancos y signos") << "claveBD" << QStringLiteral(" p=w [a](b),*?!@ ") << "";
    QTest::newRow("usuario con ;") << "userBD" << QStringLiteral("u;Port=%2") << "";
    QTest::newRow("base con ; y llave") << "DirVX" << QStringLiteral("d;Port=%2;{") << "";
}

void TstConexionMsSql::ningunValorAgregaClaves()
{
    QFETCH(QString, ajuste);
    QFETCH(QString, valor);
    QFETCH(QString, rotulo);
    EscuchaTds veltra; // the server the settings name
    EscuchaTds otro;   // the one a value tries to add
    QVERIFY(veltra.Puerto() != 0 && otro.Puerto() != 0);
    valor.replace(QLatin1String("%2"), QString::number(otro.Puerto()));

    Configuracion cfg;
    cfg.tipoBDVX = 1;
    cfg.DirFBVX = QStringLiteral("127.0.0.1,%1").arg(veltra.Puerto());
    cfg.DirVX = QStringLiteral("veltra");
    cfg.userBD = QStringLiteral("sa");
    cfg.claveBD = QStringLiteral("s3creta");
    QString* destino = ajuste == QLatin1String("claveBD")  ? &cfg.claveBD
                       : ajuste == QLatin1String("userBD") ? &cfg.userBD
                       : ajuste == QLatin1String("DirVX")  ? &cfg.DirVX
                                                           : &cfg.DirFBVX;
    *destino = valor;

    ConexionSql conexion;
    const Fallo f = AbreConexionVeltra(cfg, QString(), conexion);
    QVERIFY(f); // our server hangs up after the login
    QCOMPARE(otro.Conexiones(), 0);
    QVERIFY2(!f.descripcion.contains(valor), qPrintable(f.descripcion));
    QVERIFY2(!f.descripcion.contains(QLatin1String("s3creta")), qPrintable(f.descripcion));
    if (!rotulo.isEmpty()) {
        QCOMPARE(f.numero, Fallo::LoginRechazado);
        QVERIFY2(f.descripcion.contains(QLatin1Char('\'') + rotulo + QLatin1Char('\'')), qPrintable(f.descripcion));
        QCOMPARE(veltra.Conexiones(), 0);
        return;
    }
    const QList<EscuchaTds::Ingreso> ingresos = veltra.Ingresos();
    QVERIFY2(!ingresos.isEmpty(), qPrintable(f.descripcion));
    QCOMPARE(ingresos[0].usuario, cfg.userBD);
    QCOMPARE(ingresos[0].clave, cfg.claveBD);
    QCOMPARE(ingresos[0].base, cfg.DirVX);
}

QTEST_GUILESS_MAIN(TstConexionMsSql)
#include "tst_conexionmssql.moc"
