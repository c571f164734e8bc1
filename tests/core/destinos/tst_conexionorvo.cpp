#include "TablaParadox.h"
#include "configuracion/Configuracion.h"
#include "destinos/ConexionOrvo.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <csignal>
#include <sys/resource.h>

using namespace TablaParadox;

class TstConexionOrvo : public QObject
{
    Q_OBJECT

private slots:
    void tablaEnCualquierCaja_data();
    void tablaEnCualquierCaja();
    void iniDeOrvo_data();
    void iniDeOrvo();
    void tablaConClaveNoSeToca();
    void valorSegunTipoDelCampo_data();
    void valorSegunTipoDelCampo();
    void camposNoNombradosQuedanNulos();
    void campoQueFaltaNoAgregaNada();
    void cerradaEsFalloGenerico();
    void muchosRegistrosSeConservan();
    void otroEscritorEntreDosFichadas();
    void discoLlenoDejaLaTablaComoEstaba();
};

void TstConexionOrvo::tablaEnCualquierCaja_data()
{
    QTest::addColumn<QString>("archivo"); // "" makes nothing; a trailing "/" makes a folder
    QTest::addColumn<bool>("existe");
    QTest::newRow("minusculas") << "registra.db" << true;
    QTest::newRow("mayusculas") << "REGISTRA.DB" << true;
    QTest::newRow("mezcla") << "Registra.Db" << true;
    QTest::newRow("otra tabla") << "registro.db" << false;
    QTest::newRow("carpeta con ese nombre") << "REGISTRA.DB/" << false;
    QTest::newRow("carpeta vacia") << "" << false;
}

void TstConexionOrvo::tablaEnCualquierCaja()
{
    QFETCH(QString, archivo);
    QFETCH(bool, existe);
    QTemporaryDir dir;
    if (archivo.endsWith(QLatin1Char('/')))
        QVERIFY(QDir(dir.path()).mkdir(archivo.chopped(1)));
    else if (!archivo.isEmpty())
        QCOMPARE(Crea(dir.filePath(archivo), Registra8()), QString());

    QCOMPARE(ExisteTablaRegistra(dir.path()), existe);
    Configuracion cfg;
    cfg.DirORVO = dir.path();
    ConexionOrvo cnx;
    const Fallo f = AbreConexionOrvo(cfg, cnx);
    QCOMPARE(f.numero, existe ? 0 : Fallo::Generico);
    QCOMPARE(cnx.Abierta(), existe);
    if (existe)
        QCOMPARE(QFileInfo(cnx.Ruta()).fileName(), archivo);
}

void TstConexionOrvo::iniDeOrvo_data()
{
    QTest::addColumn<QString>("nombre"); // relative to a temporary folder; "" is an empty setting
    QTest::addColumn<bool>("existe");
    QTest::newRow("vacio") << "" << false;
    QTest::newRow("falta") << "orvo.ini" << false;
    QTest::newRow("carpeta") << "sub" << false;
    QTest::newRow("archivo") << "ORVO.INI" << true;
}

void TstConexionOrvo::iniDeOrvo()
{
    QFETCH(QString, nombre);
    QFETCH(bool, existe);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile ini(dir.filePath(QStringLiteral("ORVO.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.close();
    QCOMPARE(ExisteIniOrvo(nombre.isEmpty() ? QString() : dir.filePath(nombre)), existe);
    // An empty setting must not fall back to the current folder.
    const QString actual = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QCOMPARE(ExisteIniOrvo(QString()), false);
    QCOMPARE(ExisteTablaRegistra(QString()), false);
    QVERIFY(QDir::setCurrent(actual));
}

void TstConexionOrvo::tablaConClaveNoSeToca()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, Registra8(), 1), QString());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();

    ConexionOrvo cnx;
    QCOMPARE(cnx.Abre(dir.path()).numero, Fallo::Generico);
    QVERIFY(!cnx.Abierta());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
}

void TstConexionOrvo::valorSegunTipoDelCampo_data()
{
    QTest::addColumn<char>("tipo");
    QTest::addColumn<int>("largo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("leido");   // what pxlib reads back; invalid when refused
    QTest::addColumn<QByteArray>("bytes"); // the stored bytes of an alpha value

    const QVariant rechazo;
    QTest::newRow("alfa") << char(Alfa) << 10 << QVariant(QStringLiteral("07/03/2012"))
                          << QVariant(QStringLiteral("07/03/2012")) << QByteArray("07/03/2012");
    // Longer than the field: pxlib would crash; the value is cut to the field.
    QTest::newRow("alfa largo se corta") << char(Alfa) << 4 << QVariant(QStringLiteral("IntQuorv"))
                                         << QVariant(QStringLiteral("IntQ")) << QByteArray("IntQ");
    // Six characters, nine bytes of UTF-8: the field's length counts in Windows-1252.
    QTest::newRow("acentos en 1252") << char(Alfa) << 6 << QVariant(QStringLiteral("Ñandú€"))
                                     << QVariant(QStringLiteral("Ñandú€"))
                                     << QByteArray("\xd1"
                                                   "and\xfa\x80");
    QTest::newRow("acentos cortados") << char(Alfa) << 3 << QVariant(QStringLiteral("Peñarol"))
                                      << QVariant(QStringLiteral("Peñ")) << QByteArray("Pe\xf1");
    // Outside the code page: pxlib would store the whole value empty.
    QTest::newRow("fuera de 1252") << char(Alfa) << 10 << QVariant(QStringLiteral("Łódź"))
                                   << QVariant(QStringLiteral("?ód?"))
                                   << QByteArray("?\xf3"
                                                 "d?");
    QTest::newRow("numero en alfa") << char(Alfa) << 8 << QVariant(123.0) << QVariant(QStringLiteral("123"))
                                    << QByteArray("123");
    QTest::newRow("fecha") << char(Fecha) << 4 << QVariant(QStringLiteral("07/03/2012")) << QVariant(QDate(2012, 3, 7))
                           << QByteArray();
    QTest::newRow("fecha antigua") << char(Fecha) << 4 << QVariant(QStringLiteral("1/1/1900"))
                                   << QVariant(QDate(1900, 1, 1)) << QByteArray();
    QTest::newRow("fecha imposible") << char(Fecha) << 4 << QVariant(QStringLiteral("31/02/2012")) << rechazo
                                     << QByteArray();
    QTest::newRow("fecha no fecha") << char(Fecha) << 4 << QVariant(QStringLiteral("hoy")) << rechazo << QByteArray();
    QTest::newRow("hora") << char(Hora) << 4 << QVariant(QStringLiteral("08:05:00")) << QVariant(QTime(8, 5))
                          << QByteArray();
    QTest::newRow("medianoche") << char(Hora) << 4 << QVariant(QStringLiteral("00:00:00")) << QVariant(QTime(0, 0))
                                << QByteArray();
    QTest::newRow("hora imposible") << char(Hora) << 4 << QVariant(QStringLiteral("25:00:00")) << rechazo
                                    << QByteArray();
    QTest::newRow("marca de tiempo") << char(MarcaTiempo) << 8 << QVariant(QStringLiteral("07/03/2012 08:06:09"))
                                     << QVariant(QDateTime(QDate(2012, 3, 7), QTime(8, 6, 9))) << QByteArray();
    QTest::newRow("logico falso") << char(Logico) << 1 << QVariant(false) << QVariant(false) << QByteArray();
    QTest::newRow("logico verdadero") << char(Logico) << 1 << QVariant(true) << QVariant(true) << QByteArray();
    QTest::newRow("corto") << char(Corto) << 2 << QVariant(123.0) << QVariant(qint64(123)) << QByteArray();
    QTest::newRow("corto desborda") << char(Corto) << 2 << QVariant(40000.0) << rechazo << QByteArray();
    QTest::newRow("largo") << char(Largo) << 4 << QVariant(70123.0) << QVariant(qint64(70123)) << QByteArray();
    QTest::newRow("largo con decimales") << char(Largo) << 4 << QVariant(12.5) << rechazo << QByteArray();
    QTest::newRow("numero") << char(Numero) << 8 << QVariant(123.0) << QVariant(123.0) << QByteArray();
    QTest::newRow("numero cero") << char(Numero) << 8 << QVariant(0.0) << QVariant(0.0) << QByteArray();
    QTest::newRow("numero de texto") << char(Numero) << 8 << QVariant(QStringLiteral("00123")) << QVariant(123.0)
                                     << QByteArray();
    QTest::newRow("texto en numero") << char(Numero) << 8 << QVariant(QStringLiteral("abc")) << rechazo << QByteArray();
    QTest::newRow("moneda") << char(Moneda) << 8 << QVariant(-4.25) << QVariant(-4.25) << QByteArray();
    // pxlib does not write BCD faithfully.
    QTest::newRow("bcd") << char(Bcd) << 17 << QVariant(123.0) << rechazo << QByteArray();
}

void TstConexionOrvo::valorSegunTipoDelCampo()
{
    QFETCH(char, tipo);
    QFETCH(int, largo);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, leido);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, {{"campo", tipo, largo}, {"otro", Alfa, 4}}), QString());

    {
        ConexionOrvo cnx;
        QVERIFY(!cnx.Abre(dir.path()));
        const Fallo f = cnx.Agrega({{QStringLiteral("CAMPO"), valor}, {QStringLiteral("otro"), QStringLiteral("x")}});
        QCOMPARE(f.numero, leido.isValid() ? 0 : Fallo::SentenciaRechazada);
    }
    const Tabla t = Lee(ruta);
    QCOMPARE(t.error, QString());
    if (!leido.isValid()) {
        QCOMPARE(t.filas.size(), 0);
        return;
    }
    QCOMPARE(t.filas.size(), 1);
    const Valor& v = t.filas[0][0];
    QCOMPARE(v.tipo, tipo);
    QVERIFY(!v.nulo);
    QCOMPARE(v.valor, leido);
    if (!bytes.isEmpty())
        QCOMPARE(v.crudo, bytes);
    // The next field starts where the cut value ended.
    QCOMPARE(t.filas[0][1].valor, QVariant(QStringLiteral("x")));
}

void TstConexionOrvo::camposNoNombradosQuedanNulos()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, {{"id", AutoInc, 4}, {"fecha", Fecha, 4}, {"nota", Alfa, 10}, {"cant", Largo, 4}}), QString());
    for (int i = 0; i < 2; ++i) {
        ConexionOrvo cnx; // one open per record: the counter lives in the file
        QVERIFY(!cnx.Abre(dir.path()));
        QVERIFY(!cnx.Agrega({{QStringLiteral("fecha"), QStringLiteral("07/03/2012")}}));
    }
    const Tabla t = Lee(ruta);
    QCOMPARE(t.filas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(t.filas[i][0].valor, QVariant(qint64(i + 1)));
        QCOMPARE(t.filas[i][1].valor, QVariant(QDate(2012, 3, 7)));
        QVERIFY(t.filas[i][2].nulo);
        QVERIFY(t.filas[i][3].nulo);
    }
}

void TstConexionOrvo::campoQueFaltaNoAgregaNada()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, Registra7()), QString());
    ConexionOrvo cnx;
    QVERIFY(!cnx.Abre(dir.path()));
    const Fallo f =
        cnx.Agrega({{QStringLiteral("fecha"), QStringLiteral("07/03/2012")}, {QStringLiteral("xwait"), false}});
    QCOMPARE(f.numero, Fallo::FaltaCampo);
    QVERIFY(f.descripcion.contains(QLatin1String("xwait")));
    cnx.Cierra();
    QCOMPARE(Lee(ruta).filas.size(), 0);
}

void TstConexionOrvo::cerradaEsFalloGenerico()
{
    ConexionOrvo cnx;
    QCOMPARE(cnx.Agrega({{QStringLiteral("fecha"), QStringLiteral("07/03/2012")}}).numero, Fallo::Generico);
    QTemporaryDir dir;
    QCOMPARE(cnx.Abre(dir.path()).numero, Fallo::Generico);
    QCOMPARE(cnx.Agrega({{QStringLiteral("fecha"), QStringLiteral("07/03/2012")}}).numero, Fallo::Generico);
}

void TstConexionOrvo::muchosRegistrosSeConservan()
{
    // Enough rows to fill several data blocks, appended over two openings, with
    // each row on disk as soon as it is added.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("REGISTRA.DB"));
    QCOMPARE(Crea(ruta, Registra8()), QString());
    constexpr int porApertura = 300;
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        ConexionOrvo cnx;
        QVERIFY(!cnx.Abre(dir.path()));
        for (int i = 0; i < porApertura; ++i) {
            QVERIFY(!cnx.Agrega({{QStringLiteral("codigotarjeta"), double(vuelta * porApertura + i)},
                                 {QStringLiteral("responsable"), QStringLiteral("IntQuorv")}}));
            if (i % 100 == 0 || i == porApertura - 1)
                QCOMPARE(Lee(ruta).filas.size(), vuelta * porApertura + i + 1);
        }
    }
    const Tabla t = Lee(ruta);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.filas.size(), 2 * porApertura);
    const int col = t.columna("codigotarjeta");
    for (int i = 0; i < t.filas.size(); ++i)
        QCOMPARE(t.filas[i][col].valor, QVariant(double(i)));
}

void TstConexionOrvo::otroEscritorEntreDosFichadas()
{
    // Orvo itself writes to the table while the run holds its connection: the
    // run's next append must not overwrite that row with what it knew before.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, Registra8()), QString());
    ConexionOrvo corrida;
    QVERIFY(!corrida.Abre(dir.path()));
    QVERIFY(!corrida.Agrega({{QStringLiteral("codigotarjeta"), 1.0}}));
    {
        ConexionOrvo orvo;
        QVERIFY(!orvo.Abre(dir.path()));
        QVERIFY(!orvo.Agrega({{QStringLiteral("codigotarjeta"), 2.0}}));
    }
    QVERIFY(!corrida.Agrega({{QStringLiteral("codigotarjeta"), 3.0}}));
    const Tabla t = Lee(ruta);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.filas.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.filas[i][t.columna("codigotarjeta")].valor, QVariant(double(i + 1)));
}

void TstConexionOrvo::discoLlenoDejaLaTablaComoEstaba()
{
    // The table may not grow past its size: rows go in while its last block
    // has room, and the append that needs a new block finds the disk full.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, Registra8()), QString());
    ConexionOrvo cnx;
    QVERIFY(!cnx.Abre(dir.path()));
    auto fila = [](int i) {
        return QList<ColumnaOrvo>{{QStringLiteral("codigotarjeta"), double(i)},
                                  {QStringLiteral("responsable"), QStringLiteral("IntQuorv")}};
    };
    QVERIFY(!cnx.Agrega(fila(0))); // the first data block
    int grabadas = 1;
    QByteArray antes;
    Fallo fallo;
    {
        rlimit previo{};
        getrlimit(RLIMIT_FSIZE, &previo);
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tope = previo;
        tope.rlim_cur = rlim_t(QFileInfo(ruta).size());
        setrlimit(RLIMIT_FSIZE, &tope);
        while (grabadas < 1000) {
            QFile f(ruta);
            antes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            fallo = cnx.Agrega(fila(grabadas));
            if (fallo)
                break;
            ++grabadas;
        }
        setrlimit(RLIMIT_FSIZE, &previo);
        std::signal(SIGXFSZ, senal);
    }
    QVERIFY2(fallo, "la tabla nunca necesito crecer");
    QVERIFY(grabadas > 1);
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);

    // With room again the next append goes on from the last whole row.
    QVERIFY(!cnx.Agrega(fila(grabadas)));
    const Tabla t = Lee(ruta);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.filas.size(), grabadas + 1);
    for (int i = 0; i < t.filas.size(); ++i)
        QCOMPARE(t.filas[i][t.columna("codigotarjeta")].valor, QVariant(double(i)));
}

QTEST_GUILESS_MAIN(TstConexionOrvo)
#include "tst_conexionorvo.moc"
