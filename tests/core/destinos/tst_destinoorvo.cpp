/*
 * Runs GrabaOrvo on a complete scenario in a temporary folder and checks what one punch leaves
 * behind in registra.db, Orvo's INI, orvo.log and the program's own log. Escenario supplies the
 * folders, settings, fixed clock and connection; a test alters one of them, calls GrabaOrvo and
 * reads the files back. A result of -1 means that the row was stored and 0 that it was not, while
 * the INI is judged apart, since it can change without a row and stay unchanged with one. The
 * clock is fixed, so log lines and INI contents can be compared to the byte.
 */
#include "TablaParadox.h"
#include "comun/FuenteTiempo.h"
#include "comun/LogCorrida.h"
#include "configuracion/Configuracion.h"
#include "destinos/ConexionOrvo.h"
#include "destinos/DestinoOrvo.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <csignal>
#include <sys/resource.h>

using namespace TablaParadox;

namespace {

// Keeps the program's log lines in memory. Dated lines get a mark in front, so a test that
// compares the start of a line also checks which of the two calls was used.
class LogRecogido : public LogCorrida
{
public:
    void LineaFechada(const QString& texto) override { lineas << QStringLiteral("[fechada]") + texto; }
    void LineaSimple(const QString& texto) override { lineas << texto; }
    QStringList lineas;
};

QByteArray LeeArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as a failure too. The file is opened without text translation, so CR LF and
// LF reach the disk exactly as given.
bool EscribeArchivo(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A program folder, an Orvo folder with registra.db and an INI, and the settings
// and time source a run would pass.
struct Escenario
{
    // Members are initialized in the order of declaration, and the paths below are built from this
    // folder, so it has to come first. It is also destroyed last, after the connection.
    QTemporaryDir dir;
    QString programa = dir.filePath(QStringLiteral("programa"));
    QString orvo = dir.filePath(QStringLiteral("orvo"));
    QString ini = dir.filePath(QStringLiteral("orvo/ORVO.INI"));
    Configuracion cfg;
    // The clock reads 08:06:09 and the sample punch 08:05, so a value taken from the wrong one of
    // the two shows up in the comparisons.
    RelojFijo reloj{QDateTime(QDate(2012, 3, 7), QTime(8, 6, 9))};
    LogRecogido log;
    // Built from members declared above it. The constructor and several tests change cfg after
    // this point and rely on GrabaOrvo seeing the change through e.
    EntornoEscritura e{cfg, log, programa, reloj};
    ConexionOrvo cnx;

    // The two folders are made before the files that go into them. The settings then point at both
    // files and switch orvo.log on with the value 1.
    explicit Escenario(const QList<Campo>& campos = Registra8(), const QString& tabla = QStringLiteral("registra.db"))
    {
        QDir(dir.path()).mkdir(QStringLiteral("programa"));
        QDir(dir.path()).mkdir(QStringLiteral("orvo"));
        Crea(QDir(orvo).filePath(tabla), campos);
        EscribeArchivo(ini, "[Orvo]\r\nUltimaLectura=01/01/2012 10:00\r\n");
        cfg.DirORVO = orvo;
        cfg.DirINIorvo = ini;
        cfg.debugORVO = 1;
    }
    // Searches for the table instead of assembling its path, because one case names the file in
    // upper case.
    QString tabla() const { return BuscaTablaRegistra(orvo); }
    QByteArray orvoLogCrudo() const { return LeeArchivo(QDir(programa).filePath(QStringLiteral("orvo.log"))); }
    // The lines of orvo.log; a line not ended by CR LF comes back with a "<sin CRLF>" mark.
    QList<QByteArray> orvoLog() const
    {
        // Text that ends in LF splits into its lines plus an empty piece, which takeLast removes.
        // An absent or empty log gives that one piece and so an empty list. For example,
        // "a\r\nb\n" becomes "a" and "b<sin CRLF>".
        QList<QByteArray> lineas = orvoLogCrudo().split('\n');
        const QByteArray ultima = lineas.takeLast();
        if (!ultima.isEmpty())
            lineas << ultima + "<sin CRLF>";
        for (QByteArray& l : lineas) {
            if (l.endsWith('\r'))
                l.chop(1);
            else
                l += "<sin CRLF>";
        }
        return lineas;
    }
};

// The punch in the form GrabaOrvo receives it: the time has no seconds and the card has leading
// zeros. The row and the statement carry 08:05:00 and 123 instead.
Fichada FichadaDeEjemplo()
{
    return Fichada{QStringLiteral("07/03/2012 08:05:00"),
                   QStringLiteral("07/03/2012"),
                   QStringLiteral("08:05"),
                   QStringLiteral("00123"),
                   QStringLiteral("2"),
                   QStringLiteral("E")};
}

// The updated stamp is the clock's 08:06, without seconds, and not the punch's 08:05.
const QByteArray IniActualizado = "[Orvo]\r\nUltimaLectura=07/03/2012 08:06\r\n";
const QByteArray IniOriginal = "[Orvo]\r\nUltimaLectura=01/01/2012 10:00\r\n";

} // namespace

class TstDestinoOrvo : public QObject
{
    Q_OBJECT

private slots:
    void fichadaLeidaDeVuelta_data();
    void fichadaLeidaDeVuelta();
    void columnaQueLaTablaNoTiene();
    void cincoIntentosConFalloGenerico();
    void sentenciaRechazadaActualizaIni();
    void orvoLogEnWindows1252();
    void iniReescrito_data();
    void iniReescrito();
    void iniConservaSusPermisos();
    void iniIntactoSiFallaLaEscritura();
    void iniFaltante_data();
    void iniFaltante();
    void orvoLogQueNoSeAbre();
    void sinDepuracionNoHayOrvoLog_data();
    void sinDepuracionNoHayOrvoLog();
};

// The layout of the table and the compatible mode vary separately. In the third row the table has
// xwait but the 1.16 insert does not name it, so the field must end up null and not false.
void TstDestinoOrvo::fichadaLeidaDeVuelta_data()
{
    QTest::addColumn<int>("disposicion"); // 0: with xwait, 1: without, 2: upper case with text fields
    QTest::addColumn<qint16>("compatible");
    QTest::addColumn<QString>("xwait"); // "false", "nulo" or "" when the table has none
    QTest::newRow("8 columnas") << 0 << qint16(0) << "false";
    QTest::newRow("7 columnas") << 1 << qint16(1) << "";
    QTest::newRow("1.16 sobre tabla con xwait") << 0 << qint16(1) << "nulo";
    QTest::newRow("mayusculas y campos de texto") << 2 << qint16(0) << "false";
}

void TstDestinoOrvo::fichadaLeidaDeVuelta()
{
    QFETCH(int, disposicion);
    QFETCH(qint16, compatible);
    QFETCH(QString, xwait);
    QList<Campo> campos = disposicion == 1 ? Registra7() : Registra8();
    QString archivo = QStringLiteral("registra.db");
    if (disposicion == 2) {
        // An older installation: upper-case names, times and stamps kept as text, the card as an integer.
        archivo = QStringLiteral("REGISTRA.DB");
        // With these types the same values take another form: the time and the stamp stay as text
        // and the card comes back as an integer.
        campos = {{"FECHA", Fecha, 4},      {"HORA", Alfa, 8},       {"CODIGOTARJETA", Largo, 4},
                  {"PROCESADA", Logico, 1}, {"INVALIDA", Logico, 1}, {"RESPONSABLE", Alfa, 10},
                  {"XWAIT", Logico, 1},     {"MODIFICADO", Alfa, 19}};
    }
    Escenario s(campos, archivo);
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();

    QCOMPARE(GrabaOrvo(f, s.cnx, compatible, s.e), qint16(-1));
    s.cnx.Cierra();

    // The conversion to 123 must not reach the caller's punch, which keeps its date and its card
    // with the zeros.
    QCOMPARE(f.fechaHora, FichadaDeEjemplo().fechaHora);
    QCOMPARE(f.tarjeta, QStringLiteral("00123"));
    const Tabla t = Lee(s.tabla());
    QCOMPARE(t.error, QString());
    QCOMPARE(t.filas.size(), 1);
    const QList<Valor>& r = t.filas[0];
    const bool texto = disposicion == 2;
    QCOMPARE(r[t.columna("fecha")].valor, QVariant(QDate(2012, 3, 7)));
    QCOMPARE(r[t.columna("hora")].valor, texto ? QVariant(QStringLiteral("08:05:00")) : QVariant(QTime(8, 5)));
    QCOMPARE(r[t.columna("codigotarjeta")].valor, texto ? QVariant(qint64(123)) : QVariant(123.0));
    QCOMPARE(r[t.columna("procesada")].valor, QVariant(false));
    QCOMPARE(r[t.columna("invalida")].valor, QVariant(false));
    QCOMPARE(r[t.columna("responsable")].valor, QVariant(QStringLiteral("IntQuorv")));
    QCOMPARE(r[t.columna("modificado")].valor, texto ? QVariant(QStringLiteral("07/03/2012 08:06:09"))
                                                     : QVariant(QDateTime(QDate(2012, 3, 7), QTime(8, 6, 9))));
    // columna gives a negative index when the table lacks the field, so the cell is read just in
    // the cases that expect the column.
    const int cx = t.columna("xwait");
    QCOMPARE(cx < 0, xwait.isEmpty());
    if (xwait == QLatin1String("false"))
        QCOMPARE(r[cx].valor, QVariant(false));
    else if (xwait == QLatin1String("nulo"))
        QVERIFY(r[cx].nulo);

    QCOMPARE(LeeArchivo(s.ini), IniActualizado);
    // The logged statement depends on the mode and not on the table: dates, times and texts are
    // quoted, while the card goes as a bare number. A success leaves this single line, with no
    // error after it.
    const QByteArray sentencia =
        compatible == 1
            ? "07/03/2012 08:06:09 > insert into registra (fecha,hora,codigotarjeta,procesada,invalida,responsable,"
              "modificado) values ('07/03/2012','08:05:00',123,false,false,'IntQuorv','07/03/2012 08:06:09')"
            : "07/03/2012 08:06:09 > insert into registra (fecha,hora,codigotarjeta,procesada,invalida,responsable,"
              "xwait,modificado) values ('07/03/2012','08:05:00',123,false,false,'IntQuorv',false,"
              "'07/03/2012 08:06:09')";
    QCOMPARE(s.orvoLog(), QList<QByteArray>{sentencia});
    QVERIFY(s.log.lineas.isEmpty());
}

void TstDestinoOrvo::columnaQueLaTablaNoTiene()
{
    // The 8-column insert on an Orvo 1.16 table: not a generic failure, so one
    // attempt only, and nothing else changes.
    Escenario s(Registra7());
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();
    // Mode 0 makes the insert name xwait, which the seven-column table lacks.
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(0));
    s.cnx.Cierra();
    QCOMPARE(Lee(s.tabla()).filas.size(), 0);
    QCOMPARE(LeeArchivo(s.ini), IniOriginal);
    const QList<QByteArray> log = s.orvoLog();
    // One attempt leaves two lines, the statement and its error. A retry would add two more.
    QCOMPARE(log.size(), 2);
    QVERIFY(log[0].contains("insert into registra"));
    QVERIFY(log[1].startsWith("07/03/2012 08:06:09 > -2147217904 "));
}

void TstDestinoOrvo::cincoIntentosConFalloGenerico()
{
    Escenario s;
    // The run's connection failed to open: every attempt meets the generic failure.
    Fichada f = FichadaDeEjemplo();
    // The connection was not opened, so no attempt can succeed, and the call has to give up by
    // itself.
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(0));
    QCOMPARE(Lee(s.tabla()).filas.size(), 0);
    QCOMPARE(LeeArchivo(s.ini), IniOriginal);
    const QList<QByteArray> log = s.orvoLog();
    // Five attempts with a statement and an error each: even positions hold the statement, odd
    // ones the failure.
    QCOMPARE(log.size(), 10);
    for (int i = 0; i < 10; i += 2) {
        QVERIFY2(log[i].startsWith("07/03/2012 08:06:09 > insert into registra (fecha,"), log[i].constData());
        QVERIFY2(log[i + 1].startsWith("07/03/2012 08:06:09 > -2147467259 "), log[i + 1].constData());
    }
}

void TstDestinoOrvo::sentenciaRechazadaActualizaIni()
{
    // A card too large for the table's short integer field: refused, yet the INI moves on.
    QList<Campo> campos = Registra8();
    campos[2] = {"codigotarjeta", Corto, 2};
    Escenario s(campos);
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();
    // Without its zeros the card is 99999, above the 32767 that a 16-bit field can hold.
    f.tarjeta = QStringLiteral("0099999");
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(0));
    s.cnx.Cierra();
    QCOMPARE(Lee(s.tabla()).filas.size(), 0);
    // This is where a refused value differs from a missing column or a generic failure: there is
    // no row here either, but the INI takes the new time.
    QCOMPARE(LeeArchivo(s.ini), IniActualizado);
    const QList<QByteArray> log = s.orvoLog();
    QCOMPARE(log.size(), 2);
    QVERIFY(log[0].contains(",99999,"));
    QVERIFY(log[1].startsWith("07/03/2012 08:06:09 > -2147217900 "));
}

void TstDestinoOrvo::orvoLogEnWindows1252()
{
    // A date field refuses a text that is no date; the statement and the error
    // are logged in the code page of the other logs.
    Escenario s;
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();
    // The accented letter shows the encoding: á is the single byte 0xE1 in Windows-1252 and the
    // pair C3 A1 in UTF-8, which must not appear in the log.
    f.fecha = QStringLiteral("sábado");
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(0));
    const QByteArray crudo = s.orvoLogCrudo();
    // The literal is split after the escape because b is a hexadecimal digit, and \xe1b would be
    // read as one longer escape.
    QVERIFY(crudo.contains("('s\xe1"
                           "bado','08:05:00',"));
    QVERIFY(crudo.contains("'s\xe1"
                           "bado' no es valido para el campo fecha"));
    QVERIFY(!crudo.contains("\xc3\xa1"));
    QCOMPARE(crudo.count("\r\n"), 2);
    QVERIFY(crudo.endsWith("\r\n"));
}

// Each row pairs an INI with the result of the rewrite. Lines starting with UltimaLectura get the
// new time, empty lines are dropped and the rest keep their bytes, with CR LF as the line ending.
void TstDestinoOrvo::iniReescrito_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QByteArray>("despues"); // empty: untouched
    const QByteArray ahora = "UltimaLectura=07/03/2012 08:06\r\n";
    QTest::newRow("seccion, vacia y UltimaLectura")
        << QByteArray("[Orvo]\r\n\r\nUltimaLectura=01/01/2012 10:00\r\n") << "[Orvo]\r\n" + ahora;
    QTest::newRow("sin UltimaLectura") << QByteArray("[Orvo]\r\n\r\nDato=1\r\n\r\n")
                                       << QByteArray("[Orvo]\r\nDato=1\r\n");
    // Both lines are replaced, and the last one gains the line ending that it did not have.
    QTest::newRow("dos UltimaLectura") << QByteArray("UltimaLectura=a\r\nX=1\r\nUltimaLectura=b")
                                       << ahora + "X=1\r\n" + ahora;
    // UltimaLectura has 13 characters, and a line is replaced when it starts with exactly those.
    // That takes in UltimaLecturaVieja, and leaves out the lower-case line and the one with a
    // leading space.
    QTest::newRow("los 13 primeros caracteres")
        << QByteArray("UltimaLecturaVieja=x\r\nultimalectura=y\r\n UltimaLectura=z\r\n")
        << ahora + "ultimalectura=y\r\n UltimaLectura=z\r\n";
    QTest::newRow("fin de linea LF") << QByteArray("[Orvo]\nUltimaLectura=x\n") << "[Orvo]\r\n" + ahora;
    QTest::newRow("Windows-1252 intacto") << QByteArray("Empresa=Compa\xf1\xed"
                                                        "a \x80\r\nUltimaLectura=x\r\n")
                                          << "Empresa=Compa\xf1\xed"
                                             "a \x80\r\n" +
                                                 ahora;
    // A line of spaces is not an empty line, so it stays.
    QTest::newRow("linea de blancos se conserva") << QByteArray("   \r\nUltimaLectura=x\r\n") << "   \r\n" + ahora;
    // The loop makes 849 lines, which leaves room for one more up to the limit of 850 that the
    // rows below test.
    QByteArray lineas;
    for (int i = 1; i < 850; ++i)
        lineas += "Clave" + QByteArray::number(i) + "=1\r\n";
    QTest::newRow("850 lineas") << lineas + "UltimaLectura=x\r\n" << lineas + ahora;
    // The empty line is the 850th and is dropped on writing, so the file is accepted and comes out
    // with 849.
    QTest::newRow("850 lineas, la ultima vacia") << lineas + "\r\n" << lineas;
    QTest::newRow("851 lineas") << lineas + "X=1\r\nUltimaLectura=x\r\n" << QByteArray();
    // Empty lines count towards the limit although they would not be written: 849 + 1 + 1 is 851,
    // so the file stays untouched.
    QTest::newRow("851 lineas, una vacia") << lineas + "\r\nUltimaLectura=x\r\n" << QByteArray();
}

void TstDestinoOrvo::iniReescrito()
{
    QFETCH(QByteArray, antes);
    QFETCH(QByteArray, despues);
    Escenario s;
    QVERIFY(EscribeArchivo(s.ini, antes));
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();

    // An INI the update cannot take does not undo the punch.
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(-1));
    s.cnx.Cierra();
    QCOMPARE(Lee(s.tabla()).filas.size(), 1);
    QCOMPARE(LeeArchivo(s.ini), despues.isEmpty() ? antes : despues);
    const QList<QByteArray> log = s.orvoLog();
    // A rejected INI adds one line after the statement, carrying error 9.
    QCOMPARE(log.size(), despues.isEmpty() ? 2 : 1);
    if (despues.isEmpty())
        QVERIFY2(log[1].startsWith("07/03/2012 08:06:09 > 9 "), log[1].constData());
    // The two files are the table and the INI.
    QCOMPARE(QDir(s.orvo).entryList(QDir::Files).size(), 2); // no temporary file left behind
}

void TstDestinoOrvo::iniConservaSusPermisos()
{
    Escenario s;
    // An unusual set, so that a rewrite that created the file with default permissions would be
    // noticed.
    const auto permisos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(s.ini, permisos));
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(-1));
    QCOMPARE(LeeArchivo(s.ini), IniActualizado);
    // Qt also reports the rights of the current user, which nobody set here, so they are masked
    // out before the comparison.
    QCOMPARE(QFile::permissions(s.ini) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), permisos);
}

void TstDestinoOrvo::iniIntactoSiFallaLaEscritura()
{
    // A write that stops halfway (here: the file size limit, which holds for root
    // too) must leave Orvo's INI as it was, not truncated.
    Escenario s;
    // About 168 KB in 801 lines: well over the 64 KB limit set below, but under 850 lines, so the
    // size of the write is what stops the update and not the line count.
    QByteArray grande;
    for (int i = 0; i < 800; ++i)
        grande += "Clave" + QByteArray::number(i) + '=' + QByteArray(200, 'x') + "\r\n";
    grande += "UltimaLectura=01/01/2012 10:00\r\n";
    QVERIFY(EscribeArchivo(s.ini, grande));
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();

    rlimit antes{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &antes), 0);
    // Without this the signal would end the test program at the first write past the limit.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes;
    limite.rlim_cur = 64 * 1024; // above registra.db and orvo.log, below the INI
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    // The result is kept and compared later, because a failed check here would return with the
    // limit still in force.
    const qint16 r = GrabaOrvo(f, s.cnx, 0, s.e);
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);

    // The row was already stored when the INI failed, so the punch counts as recorded and the
    // failure goes to orvo.log as error 75.
    QCOMPARE(r, qint16(-1));
    s.cnx.Cierra();
    QCOMPARE(Lee(s.tabla()).filas.size(), 1);
    QCOMPARE(LeeArchivo(s.ini), grande);
    QCOMPARE(QDir(s.orvo).entryList(QDir::Files).size(), 2);
    const QList<QByteArray> log = s.orvoLog();
    QCOMPARE(log.size(), 2);
    QVERIFY2(log[1].startsWith("07/03/2012 08:06:09 > 75 "), log[1].constData());
}

// Two ways to have no INI: an empty setting, and a path to a file that is gone.
void TstDestinoOrvo::iniFaltante_data()
{
    QTest::addColumn<bool>("vacio");
    QTest::newRow("DirINIorvo vacio") << true;
    QTest::newRow("archivo que no existe") << false;
}

void TstDestinoOrvo::iniFaltante()
{
    QFETCH(bool, vacio);
    Escenario s;
    QVERIFY(QFile::remove(s.ini));
    if (vacio)
        s.cfg.DirINIorvo.clear();
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();
    // A missing INI stops the call before the insert, unlike one that cannot be updated, which
    // leaves the row in place and returns -1.
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(0));
    s.cnx.Cierra();
    QCOMPARE(Lee(s.tabla()).filas.size(), 0);
    // The message is the whole log: it carries no time stamp and there is no statement before it.
    QCOMPARE(s.orvoLog(),
             QList<QByteArray>{"Error de configuracion. No se encuentra el archivo INI de orvo definido."});
    // Nor may the call create the INI that it did not find.
    QVERIFY(!QFile::exists(s.ini));
}

void TstDestinoOrvo::orvoLogQueNoSeAbre()
{
    Escenario s;
    // orvo.log cannot be created in a folder that does not exist.
    s.e.carpetaPrograma = s.dir.filePath(QStringLiteral("no-existe"));
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(0));
    s.cnx.Cierra();
    // The log failure ends the call with no row and the INI as it was, so a punch is not stored
    // without its trace while debugging is on.
    QCOMPARE(Lee(s.tabla()).filas.size(), 0);
    QCOMPARE(LeeArchivo(s.ini), IniOriginal);
    // With orvo.log out of reach the error goes to the program's log, as a plain line without a
    // date.
    QCOMPARE(s.log.lineas.size(), 1);
    QVERIFY2(s.log.lineas[0].startsWith(QLatin1String("Error: 75. ")), qPrintable(s.log.lineas[0]));
}

void TstDestinoOrvo::sinDepuracionNoHayOrvoLog_data()
{
    QTest::addColumn<qint16>("debug");
    QTest::newRow("0") << qint16(0);
    // 2 behaves like 0, so the setting is not a test for a value other than zero.
    QTest::newRow("2") << qint16(2);
}

// Makes one call that fails for want of an INI and, once the INI is back, one that succeeds on the
// same connection. Neither may leave a file in the program folder.
void TstDestinoOrvo::sinDepuracionNoHayOrvoLog()
{
    QFETCH(qint16, debug);
    Escenario s;
    s.cfg.debugORVO = debug;
    QFile::remove(s.ini); // the failures that would be logged, too
    QVERIFY(!s.cnx.Abre(s.orvo));
    Fichada f = FichadaDeEjemplo();
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(0));
    QVERIFY(EscribeArchivo(s.ini, IniOriginal));
    QCOMPARE(GrabaOrvo(f, s.cnx, 0, s.e), qint16(-1));
    QVERIFY(!QFile::exists(QDir(s.programa).filePath(QStringLiteral("orvo.log"))));
    QCOMPARE(QDir(s.programa).entryList(QDir::Files).size(), 0);
}

QTEST_GUILESS_MAIN(TstDestinoOrvo)
#include "tst_destinoorvo.moc"
