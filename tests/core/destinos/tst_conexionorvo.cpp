/*
 * Builds registra.db tables in temporary folders, passes them through ConexionOrvo and reads them
 * back with Lee to see what reached the disk. A test creates a table with Crea, opens it with Abre
 * or AbreConexionOrvo, appends with Agrega and compares rows or raw bytes. The refusal tests hold
 * to one rule: a table that is turned down, at opening or at an append, keeps the contents it had.
 * Some tests change process-wide state, such as the current folder or the file size limit, and put
 * it back before they go on.
 */
#include "TablaParadox.h"
#include "configuracion/Configuracion.h"
#include "destinos/ConexionOrvo.h"
#include "destinos/DestinoOrvo.h"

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

// Qt Test runs the private slots as tests. Where a slot has a twin ending in _data, the twin fills
// a table first and the test runs once per row, taking its values with QFETCH. The class has no
// members to share, so each test builds its own temporary folder.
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
    void cabeceraQueNoCierraSeRechaza_data();
    void cabeceraQueNoCierraSeRechaza();
    void columnasDelEscritor_data();
    void columnasDelEscritor();
    void cabecerasMutadasNoCorrompen();
};

namespace {

// A file that cannot be opened gives an empty array, so comparing it with a table's bytes fails
// instead of passing unnoticed.
QByteArray Bytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content of the file, so nothing of an earlier, longer image remains. The Qt
// checks expand to a plain return, which is why the helper has to return void.
void Escribe(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Where a Paradox header keeps what pxlib sizes its record buffer from: the
// record size as a 16-bit word, and one (type, length) byte pair per field.
constexpr int OffsetLargoRegistro = 0x00;
// Field i, counted from 0, has its type at 0x78 + 2 * i and its length one byte further on.
constexpr int OffsetCampos = 0x78;

} // namespace

// The table is looked for by name without regard to case, yet it must be a file and the whole name
// must match: registro.db differs in one letter and is not taken.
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
    // The lookup and the opening must agree: where ExisteTablaRegistra says no, AbreConexionOrvo
    // fails with the generic number and leaves the connection closed. Where it says yes, Ruta
    // keeps the spelling found on disk, not a normalized one.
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
    // A Fallo holds number 0 when nothing went wrong and converts to true on failure, so
    // !cnx.Abre(...) in the other tests asserts a successful opening.
    const Fallo f = AbreConexionOrvo(cfg, cnx);
    QCOMPARE(f.numero, existe ? 0 : Fallo::Generico);
    QCOMPARE(cnx.Abierta(), existe);
    if (existe)
        QCOMPARE(QFileInfo(cnx.Ruta()).fileName(), archivo);
}

// Unlike the table's name, the INI path is taken as written: the file made by the test is
// ORVO.INI, so orvo.ini counts as missing on a file system that tells case apart. A folder does
// not count as an INI either.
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
    // An empty name must reach the function as an empty string: dir.filePath("") would give the
    // folder itself and test something else.
    QCOMPARE(ExisteIniOrvo(nombre.isEmpty() ? QString() : dir.filePath(nombre)), existe);
    // An empty setting must not fall back to the current folder.
    const QString actual = QDir::currentPath();
    // The current folder now holds a real ORVO.INI, and the empty setting must still answer false.
    QVERIFY(QDir::setCurrent(dir.path()));
    QCOMPARE(ExisteIniOrvo(QString()), false);
    QCOMPARE(ExisteTablaRegistra(QString()), false);
    // The current folder belongs to the whole process, so it goes back before the temporary folder
    // is removed.
    QVERIFY(QDir::setCurrent(actual));
}

// A keyed table is refused at opening, before there is an append, and the comparison of bytes
// shows that the attempt itself wrote nothing.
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
    // The same QFile was closed above and is opened anew, which puts its position back at 0, so
    // readAll returns the whole file again.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
}

// Each row gives one field type, its length, the value handed to Agrega and what must come back.
// The cases fall into three groups: stored as given, converted or cut to fit, and refused.
void TstConexionOrvo::valorSegunTipoDelCampo_data()
{
    QTest::addColumn<char>("tipo");
    QTest::addColumn<int>("largo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("leido");   // what pxlib reads back; invalid when refused
    QTest::addColumn<QByteArray>("bytes"); // the stored bytes of an alpha value

    // An invalid QVariant in the leido column marks a value that must be refused, and the test
    // takes its branch from isValid().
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
    // The cut counts Windows-1252 bytes: P and e take two and ñ, 0xF1, is the third. Cutting UTF-8
    // at three bytes would split the ñ in half.
    QTest::newRow("acentos cortados") << char(Alfa) << 3 << QVariant(QStringLiteral("Peñarol"))
                                      << QVariant(QStringLiteral("Peñ")) << QByteArray("Pe\xf1");
    // Outside the code page: pxlib would store the whole value empty.
    QTest::newRow("fuera de 1252") << char(Alfa) << 10 << QVariant(QStringLiteral("Łódź"))
                                   << QVariant(QStringLiteral("?ód?"))
                                   << QByteArray("?\xf3"
                                                 "d?");
    // A whole number goes into a text field without a decimal part, 123.0 as 123.
    QTest::newRow("numero en alfa") << char(Alfa) << 8 << QVariant(123.0) << QVariant(QStringLiteral("123"))
                                    << QByteArray("123");
    // Dates arrive as day/month/year text, so 07/03/2012 is 7 March and not 3 July.
    QTest::newRow("fecha") << char(Fecha) << 4 << QVariant(QStringLiteral("07/03/2012")) << QVariant(QDate(2012, 3, 7))
                           << QByteArray();
    QTest::newRow("fecha antigua") << char(Fecha) << 4 << QVariant(QStringLiteral("1/1/1900"))
                                   << QVariant(QDate(1900, 1, 1)) << QByteArray();
    // A day that does not exist is refused, not carried over into March.
    QTest::newRow("fecha imposible") << char(Fecha) << 4 << QVariant(QStringLiteral("31/02/2012")) << rechazo
                                     << QByteArray();
    QTest::newRow("fecha no fecha") << char(Fecha) << 4 << QVariant(QStringLiteral("hoy")) << rechazo << QByteArray();
    QTest::newRow("hora") << char(Hora) << 4 << QVariant(QStringLiteral("08:05:00")) << QVariant(QTime(8, 5))
                          << QByteArray();
    // Midnight, false and zero are real values that look like nothing: the test demands that they
    // are read back as not null.
    QTest::newRow("medianoche") << char(Hora) << 4 << QVariant(QStringLiteral("00:00:00")) << QVariant(QTime(0, 0))
                                << QByteArray();
    QTest::newRow("hora imposible") << char(Hora) << 4 << QVariant(QStringLiteral("25:00:00")) << rechazo
                                    << QByteArray();
    QTest::newRow("marca de tiempo") << char(MarcaTiempo) << 8 << QVariant(QStringLiteral("07/03/2012 08:06:09"))
                                     << QVariant(QDateTime(QDate(2012, 3, 7), QTime(8, 6, 9))) << QByteArray();
    QTest::newRow("logico falso") << char(Logico) << 1 << QVariant(false) << QVariant(false) << QByteArray();
    QTest::newRow("logico verdadero") << char(Logico) << 1 << QVariant(true) << QVariant(true) << QByteArray();
    QTest::newRow("corto") << char(Corto) << 2 << QVariant(123.0) << QVariant(qint64(123)) << QByteArray();
    // 40000 is beyond 32767, the largest signed 16-bit value, and has to be refused instead of
    // wrapping to a negative number.
    QTest::newRow("corto desborda") << char(Corto) << 2 << QVariant(40000.0) << rechazo << QByteArray();
    QTest::newRow("largo") << char(Largo) << 4 << QVariant(70123.0) << QVariant(qint64(70123)) << QByteArray();
    // An integer field refuses 12.5 instead of rounding it or dropping the half.
    QTest::newRow("largo con decimales") << char(Largo) << 4 << QVariant(12.5) << rechazo << QByteArray();
    QTest::newRow("numero") << char(Numero) << 8 << QVariant(123.0) << QVariant(123.0) << QByteArray();
    QTest::newRow("numero cero") << char(Numero) << 8 << QVariant(0.0) << QVariant(0.0) << QByteArray();
    // Numeric text is converted, leading zeros included, while text that is no number is refused
    // two lines further down.
    QTest::newRow("numero de texto") << char(Numero) << 8 << QVariant(QStringLiteral("00123")) << QVariant(123.0)
                                     << QByteArray();
    QTest::newRow("texto en numero") << char(Numero) << 8 << QVariant(QStringLiteral("abc")) << rechazo << QByteArray();
    QTest::newRow("moneda") << char(Moneda) << 8 << QVariant(-4.25) << QVariant(-4.25) << QByteArray();
    // pxlib does not write BCD faithfully.
    QTest::newRow("bcd") << char(Bcd) << 17 << QVariant(123.0) << rechazo << QByteArray();
}

// Writes one row into a table of two fields and reads it back. The second field is there as a
// neighbour: a value that ran past its own field would spoil the x stored in it.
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
        // The field is called campo in the table and CAMPO here, so each row also checks that
        // names match without regard to case.
        const Fallo f = cnx.Agrega({{QStringLiteral("CAMPO"), valor}, {QStringLiteral("otro"), QStringLiteral("x")}});
        QCOMPARE(f.numero, leido.isValid() ? 0 : Fallo::SentenciaRechazada);
    }
    const Tabla t = Lee(ruta);
    QCOMPARE(t.error, QString());
    if (!leido.isValid()) {
        // A refused value must leave no row at all, not a row with that field blank.
        QCOMPARE(t.filas.size(), 0);
        return;
    }
    QCOMPARE(t.filas.size(), 1);
    const Valor& v = t.filas[0][0];
    QCOMPARE(v.tipo, tipo);
    // Tested apart from the value, so that a null field cannot pass for a stored zero, false or
    // midnight.
    QVERIFY(!v.nulo);
    QCOMPARE(v.valor, leido);
    // The raw bytes are compared for text rows; the other types leave the column empty and are
    // judged by the decoded value.
    if (!bytes.isEmpty())
        QCOMPARE(v.crudo, bytes);
    // The next field starts where the cut value ended.
    QCOMPARE(t.filas[0][1].valor, QVariant(QStringLiteral("x")));
}

// Agrega receives one of four fields. The autoincrement field gets its number from the table, 1
// and then 2, and the two remaining fields must be null, not an empty text or a zero.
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

// The seven-column table has no xwait. The valid fecha that comes with it must not be written on
// its own: one unknown name refuses the whole row, under a number of its own that callers can tell
// from the generic failure.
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

// Two ways of having no table: a connection that was not opened yet, and one whose Abre failed
// because the folder is empty. Agrega must answer with an ordinary failure in both.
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
    // Crea makes a record of 47 bytes here, so 600 rows come to 28200 bytes of data.
    const QString ruta = dir.filePath(QStringLiteral("REGISTRA.DB"));
    QCOMPARE(Crea(ruta, Registra8()), QString());
    constexpr int porApertura = 300;
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        ConexionOrvo cnx;
        QVERIFY(!cnx.Abre(dir.path()));
        for (int i = 0; i < porApertura; ++i) {
            // The card number carries on across openings: the first writes 0 to 299, the second
            // 300 to 599. Each row's number is therefore its position in the file.
            QVERIFY(!cnx.Agrega({{QStringLiteral("codigotarjeta"), double(vuelta * porApertura + i)},
                                 {QStringLiteral("responsable"), QStringLiteral("IntQuorv")}}));
            // Reading the whole table after each append would be slow, so it is read at i = 0,
            // 100, 200 and 299, while the connection is still open.
            if (i % 100 == 0 || i == porApertura - 1)
                QCOMPARE(Lee(ruta).filas.size(), vuelta * porApertura + i + 1);
        }
    }
    const Tabla t = Lee(ruta);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.filas.size(), 2 * porApertura);
    // A lost, repeated or misplaced row would shift the numbers and break the match between card
    // and position.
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
    // This connection stays open until the end of the test, across the other writer's append.
    ConexionOrvo corrida;
    QVERIFY(!corrida.Abre(dir.path()));
    QVERIFY(!corrida.Agrega({{QStringLiteral("codigotarjeta"), 1.0}}));
    {
        ConexionOrvo orvo;
        QVERIFY(!orvo.Abre(dir.path()));
        QVERIFY(!orvo.Agrega({{QStringLiteral("codigotarjeta"), 2.0}}));
    }
    // An append based on a remembered row count of 1 would land on the second row, leaving two
    // rows instead of three.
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
    // Done before the limit is set, so that the size taken as the limit already includes this
    // block.
    QVERIFY(!cnx.Agrega(fila(0))); // the first data block
    int grabadas = 1;
    QByteArray antes;
    Fallo fallo;
    {
        rlimit previo{};
        getrlimit(RLIMIT_FSIZE, &previo);
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with an error that Agrega can report.
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tope = previo;
        // Lowering the soft limit alone leaves the hard one as it was, so the process can raise it
        // again afterwards.
        tope.rlim_cur = rlim_t(QFileInfo(ruta).size());
        setrlimit(RLIMIT_FSIZE, &tope);
        // The bound stops the loop if the append does not fail; the check after the block then
        // reports it.
        while (grabadas < 1000) {
            QFile f(ruta);
            // Taken before each append, so that when one fails this holds the table as the last
            // good append left it.
            antes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            fallo = cnx.Agrega(fila(grabadas));
            if (fallo)
                break;
            ++grabadas;
        }
        // The limit and the signal handler hold for the whole process. They are restored before
        // the checks, since a failed check returns at once.
        setrlimit(RLIMIT_FSIZE, &previo);
        std::signal(SIGXFSZ, senal);
    }
    QVERIFY2(fallo, "la tabla nunca necesito crecer");
    // At least one row went in under the limit, which shows that the limit stops growth and not
    // writing as such.
    QVERIFY(grabadas > 1);
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);

    // With room again the next append goes on from the last whole row.
    QVERIFY(!cnx.Agrega(fila(grabadas)));
    const Tabla t = Lee(ruta);
    QCOMPARE(t.error, QString());
    // The failed append did not raise grabadas, so its row was tried again with the same number:
    // rows 0 to grabadas, without a gap.
    QCOMPARE(t.filas.size(), grabadas + 1);
    for (int i = 0; i < t.filas.size(); ++i)
        QCOMPARE(t.filas[i][t.columna("codigotarjeta")].valor, QVariant(double(i)));
}

void TstConexionOrvo::cabeceraQueNoCierraSeRechaza_data()
{
    // Registra8 as pxlib writes it: a record of 47 bytes; fields in the order
    // fecha, hora, codigotarjeta, procesada, invalida, responsable, xwait, modificado.
    QTest::addColumn<QList<int>>("cambios"); // offset, byte, offset, byte...
    // responsable is field 5, so its length byte is at 0x78 + 11, that is 0x83.
    const int responsable = OffsetCampos + 2 * 5 + 1;
    // The eight field lengths add up to 47, so a record size of 7 or 255 contradicts them. The
    // rows after these two keep the record size and change a field instead.
    QTest::newRow("registro de 7 bytes") << QList<int>{OffsetLargoRegistro, 7};
    QTest::newRow("registro de 255 bytes") << QList<int>{OffsetLargoRegistro, 0xFF};
    QTest::newRow("alfa de 255 con el registro de 47") << QList<int>{responsable, 0xFF};
    QTest::newRow("alfa de 127") << QList<int>{responsable, 0x7F};
    QTest::newRow("logico de 0x16") << QList<int>{OffsetCampos + 2 * 3 + 1, 0x16};
    QTest::newRow("marca de tiempo de 0x1A") << QList<int>{OffsetCampos + 2 * 7 + 1, 0x1A};
    QTest::newRow("fecha de 0x16") << QList<int>{OffsetCampos + 1, 0x16};
    // Taking the 20 bytes of responsable off both sides keeps the sum right at 27, so the zero
    // length itself has to be the reason for the refusal.
    QTest::newRow("alfa de largo 0") << QList<int>{responsable, 0x00, OffsetLargoRegistro, 47 - 20};
    // The sum holds, but a logical field takes one byte.
    QTest::newRow("logico de 8 con la suma cuadrada")
        << QList<int>{OffsetCampos + 2 * 3 + 1, 8, OffsetLargoRegistro, 54};
    // The type byte of procesada changes while its length and the record size stay right, so
    // comparing sums would not notice it.
    QTest::newRow("tipo que no existe") << QList<int>{OffsetCampos + 2 * 3, 0x07};
}

// Damages a good header and demands the refusal at both moments when the connection meets it: on
// opening, and on an append after a good opening.
void TstConexionOrvo::cabeceraQueNoCierraSeRechaza()
{
    QFETCH(QList<int>, cambios);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, Registra8()), QString());
    QByteArray bytes = Bytes(ruta);
    // Makes sure that the offset is the right one before bytes are changed by it.
    QCOMPARE(quint8(bytes[OffsetLargoRegistro]), quint8(47));
    for (int i = 0; i + 1 < cambios.size(); i += 2)
        bytes[cambios[i]] = char(cambios[i + 1]);

    // Refused when the run opens it...
    Escribe(ruta, bytes);
    Configuracion cfg;
    cfg.DirORVO = dir.path();
    {
        ConexionOrvo cnx;
        const Fallo f = AbreConexionOrvo(cfg, cnx);
        QCOMPARE(f.numero, Fallo::Generico);
        QVERIFY2(f.descripcion.startsWith(QLatin1String("La tabla registra.db no es valida")),
                 qPrintable(f.descripcion));
        QVERIFY(!cnx.Abierta());
    }
    QCOMPARE(Bytes(ruta), bytes);

    // ...and when it turns up under a connection that opened on a sound table.
    QCOMPARE(Crea(ruta, Registra8()), QString());
    ConexionOrvo cnx;
    QVERIFY(!AbreConexionOrvo(cfg, cnx));
    // The file is rewritten under the open connection. What Abre found no longer holds, so Agrega
    // has to judge the header as it is now.
    Escribe(ruta, bytes);
    const Fallo f = cnx.Agrega(FilaDeMuestraRegistra(0));
    QCOMPARE(f.numero, Fallo::Generico);
    QCOMPARE(Bytes(ruta), bytes);
}

void TstConexionOrvo::columnasDelEscritor_data()
{
    QTest::addColumn<QList<Campo>>("campos");
    QTest::addColumn<qint16>("compatible");
    QTest::addColumn<QString>("falta"); // the field the refusal names; "" when the table opens

    // Both helpers start from the eight-column layout, one replacing field i and the other
    // removing it, so a row differs from the good table in a single field.
    auto con = [](int i, Campo c) {
        QList<Campo> r = Registra8();
        r[i] = c;
        return r;
    };
    auto sin = [](int i) {
        QList<Campo> r = Registra8();
        r.removeAt(i);
        return r;
    };
    QTest::newRow("8 columnas") << Registra8() << qint16(0) << "";
    // The same seven-column table is tried in both modes: xwait may be missing when compatible is
    // 1, and its absence is a refusal when it is 0.
    QTest::newRow("7 columnas en 1.16") << Registra7() << qint16(1) << "";
    QTest::newRow("sin xwait") << Registra7() << qint16(0) << "xwait";
    QTest::newRow("sin codigotarjeta") << sin(2) << qint16(0) << "codigotarjeta";
    // The 1.16 mode excuses xwait and not the other columns.
    QTest::newRow("sin modificado en 1.16") << sin(7) << qint16(1) << "modificado";
    // Types the writer's values go into: text, integers and flags as numbers.
    QTest::newRow("hora en texto") << con(1, {"hora", Alfa, 8}) << qint16(0) << "";
    QTest::newRow("tarjeta entera") << con(2, {"codigotarjeta", Largo, 4}) << qint16(0) << "";
    QTest::newRow("tarjeta bcd") << con(2, {"codigotarjeta", Bcd, 17}) << qint16(0) << "codigotarjeta";
    QTest::newRow("responsable logico") << con(5, {"responsable", Logico, 1}) << qint16(0) << "responsable";
    QTest::newRow("fecha como hora") << con(0, {"fecha", Hora, 4}) << qint16(0) << "fecha";
}

// Opening already decides whether the writer's row can go in. A table that opens must accept the
// sample row for that mode, and one that cannot take it must be refused there, naming the column
// at fault and staying unchanged.
void TstConexionOrvo::columnasDelEscritor()
{
    QFETCH(QList<Campo>, campos);
    QFETCH(qint16, compatible);
    QFETCH(QString, falta);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, campos), QString());
    const QByteArray antes = Bytes(ruta);
    Configuracion cfg;
    cfg.DirORVO = dir.path();
    cfg.CompatibleORVO116 = compatible;
    ConexionOrvo cnx;
    const Fallo f = AbreConexionOrvo(cfg, cnx);
    if (falta.isEmpty()) {
        QVERIFY2(!f, qPrintable(f.descripcion));
        QVERIFY(!cnx.Agrega(FilaDeMuestraRegistra(compatible)));
        QCOMPARE(Lee(ruta).filas.size(), 1);
        return;
    }
    QCOMPARE(f.numero, Fallo::Generico);
    QVERIFY2(f.descripcion.contains(falta), qPrintable(f.descripcion));
    QVERIFY(!cnx.Abierta());
    QCOMPARE(Bytes(ruta), antes);
}

void TstConexionOrvo::cabecerasMutadasNoCorrompen()
{
    // Every byte that pxlib sizes its record buffer from, set to values that
    // have made it write past the buffer: the table is refused untouched, or
    // the row goes in and reads back. Under AddressSanitizer a write out of
    // bounds ends the test.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registra.db"));
    QCOMPARE(Crea(ruta, Registra8()), QString());
    const QByteArray original = Bytes(ruta);
    // Two bytes of the record size and sixteen of type and length pairs make 18 offsets, each
    // tried with eight values.
    QList<int> offsets{OffsetLargoRegistro, OffsetLargoRegistro + 1};
    for (int i = 0; i < 2 * int(Registra8().size()); ++i)
        offsets << OffsetCampos + i;
    Configuracion cfg;
    cfg.DirORVO = dir.path();
    int rechazadas = 0;
    int grabadas = 0;
    for (const int offset : offsets) {
        for (const int valor : {0x00, 0x01, 0x07, 0x16, 0x1A, 0x7F, 0x80, 0xFF}) {
            QByteArray bytes = original;
            // Some bytes already hold the value, such as the length 1 of a logical field. Writing
            // it again would just test the good table.
            if (quint8(bytes[offset]) == valor)
                continue;
            bytes[offset] = char(valor);
            // Starts again from the original image, so a row added in the previous case is gone
            // and one row is the right count below.
            Escribe(ruta, bytes);
            const QString caso = QStringLiteral("byte 0x%1 := 0x%2").arg(offset, 0, 16).arg(valor, 0, 16);
            ConexionOrvo cnx;
            // Refusal is a valid outcome here, provided that the file still holds the bytes just
            // written.
            if (AbreConexionOrvo(cfg, cnx)) {
                QVERIFY2(Bytes(ruta) == bytes, qPrintable(caso));
                ++rechazadas;
                continue;
            }
            // Once the table has opened there is no second way out: the append must succeed and
            // the row must be readable.
            QVERIFY2(!cnx.Agrega(FilaDeMuestraRegistra(0)), qPrintable(caso));
            const Tabla t = Lee(ruta);
            QVERIFY2(t.error.isEmpty(), qPrintable(caso + QStringLiteral(": ") + t.error));
            QVERIFY2(t.filas.size() == 1, qPrintable(caso));
            ++grabadas;
        }
    }
    // Both outcomes have to occur. If the connection refused each change, or accepted each one,
    // half of the loop would have checked nothing.
    QVERIFY(rechazadas > 0);
    QVERIFY(grabadas > 0);
}

// Supplies main with a QCoreApplication, so the tests run without a display. The .moc include
// below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstConexionOrvo)
#include "tst_conexionorvo.moc"
