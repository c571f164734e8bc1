/*
 * Tests the settings from end to end: the Quorvik.dat text file, the cfgcomunicacion row that
 * overrides part of it, and the sealed passwords inside it. Each test works in a fresh program
 * folder with its own file and database, while one sealing secret serves the whole run.
 * LeeConfiguracion reads the file first, since it names the database, and then the row;
 * GrabaConfiguracion writes the file first and then the row. Scripted dialogs and a scripted
 * start-up window record what the operator would have seen, so the tests check the boxes as well
 * as the values.
 */
#include "DialogosGuion.h"
#include "VentanaInicioGuion.h"
#include "comun/BaseLocal.h"
#include "comun/Fallo.h"
#include "comun/Formatos.h"
#include "configuracion/ClaveProtegida.h"
#include "configuracion/Configuracion.h"
#include "configuracion/EstadoInicio.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

using R = Dialogos::Respuesta;

namespace {

// The lines a new Quorvik.dat holds, in their order; claveBD is checked apart
// since its sealed form changes with every write.
const char* const LineasNuevas[] = {
    "Automatico=0",
    "Frecuencia=10",
    "LastDate=01/01/2008 00:00:00",
    "LastUser=0",
    "LastLogId=0",
    "CerrarAlEjecutar=0",
    "BorrarManual=0",
    "ActualizarFechaHora=0",
    "MinutosDuplicado=0",
    "DigitosTarjeta=5",
    "FormatoFecha=0",
    "ArchivoPen=",
    "DirQuorvikBD=App.Path",
    "Origen=0",
    "Transaccion=0",
    "EventoFijo=0",
    "LinkORVO=0",
    "DirORVO=C:\\ORVOWP\\BASE",
    "DirINIorvo=C:\\WINDOWS\\Orvowpro.ini",
    "CompatibleORVO116=0",
    "debugORVO=0",
    "borrarORVO=0",
    "LinkQ73=0",
    "DirQ73=C:\\Q73Win",
    "borrarQ73=0",
    "LinkTXT=0",
    "DirTXT=",
    "formatoTXT=0",
    "LinkVX=0",
    "DirVX=C:\\veltra\\veltracontrol\\veltra.fdb",
    "DirFBVX=C:\\Archivos de programa\\FireBird2\\bin\\fbclient.dll",
    "DriverODBC=Firebird/InterBase(r) driver",
    "AliasODBC=Quorvik",
    "debugVX=0",
    "borrarVX=0",
    "tipoBDVX=0",
    "userBD=SYSDBA",
};

// The key order of a save, which differs from that of a new file: Origen moves from position 13 to
// the very end, after claveBD, and formatoTXT comes before DirTXT. The test compares by index, so
// a new key must go in at its exact place here.
const char* const OrdenGrabado[] = {
    "Automatico",
    "Frecuencia",
    "LastDate",
    "LastUser",
    "LastLogId",
    "CerrarAlEjecutar",
    "BorrarManual",
    "ActualizarFechaHora",
    "MinutosDuplicado",
    "DigitosTarjeta",
    "FormatoFecha",
    "ArchivoPen",
    "DirQuorvikBD",
    "Transaccion",
    "EventoFijo",
    "LinkORVO",
    "DirORVO",
    "DirINIorvo",
    "CompatibleORVO116",
    "debugORVO",
    "borrarORVO",
    "LinkQ73",
    "DirQ73",
    "borrarQ73",
    "LinkTXT",
    "formatoTXT",
    "DirTXT",
    "LinkVX",
    "DirVX",
    "DirFBVX",
    "DriverODBC",
    "AliasODBC",
    "debugVX",
    "borrarVX",
    "tipoBDVX",
    "userBD",
    "claveBD",
    "Origen",
};

// Anchored at both ends: the whole value must be the marker followed by lower-case hex digits,
// with no clear text before or after it.
const QRegularExpression FormaSellada(QStringLiteral("^QVK1:[0-9a-f]+$"));

// Splits on CR LF and drops the empty piece that follows a final line end: "a=1" plus CR LF gives
// one line, not two. Blank lines in the middle stay, so positions in the list match those in the
// file.
QStringList LineasDe(const QByteArray& bytes)
{
    QStringList l = Formatos::De1252(bytes).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Returns the first whole line for the key, with its opening quote if it has one, or a null string
// when no line matches. The quote is skipped for the comparison because an item with a comma is
// written as a whole in quotes. Matching the equals sign too keeps a key from being taken for a
// longer one that begins the same way.
QString LineaDe(const QByteArray& bytes, const QString& clave)
{
    for (const QString& l : LineasDe(bytes)) {
        const QString sinComillas = l.startsWith(QLatin1Char('"')) ? l.mid(1) : l;
        if (sinComillas.startsWith(clave + QLatin1Char('=')))
            return l;
    }
    return QString();
}

// The members the parser table looks at, as text.
QString ValorDe(const Configuracion& c, const QString& clave)
{
    if (clave == QLatin1String("Automatico"))
        return QString::number(c.Automatico);
    if (clave == QLatin1String("Frecuencia"))
        return QString::number(c.Frecuencia);
    if (clave == QLatin1String("LastLogId"))
        return c.LastLogId;
    if (clave == QLatin1String("DigitosTarjeta"))
        return QString::number(c.DigitosTarjeta);
    if (clave == QLatin1String("Origen"))
        return QString::number(c.Origen);
    // Fifteen significant digits are asked for because the default of six would show 1234567 as
    // 1.23457e+06.
    if (clave == QLatin1String("Transaccion"))
        return QString::number(c.Transaccion, 'g', 15);
    if (clave == QLatin1String("DirTXT"))
        return c.DirTXT;
    if (clave == QLatin1String("AliasODBC"))
        return c.AliasODBC;
    if (clave == QLatin1String("userBD"))
        return c.userBD;
    if (clave == QLatin1String("claveBD"))
        return c.claveBD;
    // No row expects this text, so a table row for a key without a branch above fails instead of
    // passing by chance.
    return QStringLiteral("<clave sin mirar>");
}

// File lines followed by the DirQuorvikBD line of a database.
QByteArray ConBase(const char* antes, const QString& base, const char* despues = "")
{
    // The text given as antes must end in CR LF, or its last line would run into the DirQuorvikBD
    // key. Later items win over earlier ones, so despues must not name DirQuorvikBD again.
    return QByteArray(antes) + "DirQuorvikBD=" + QFile::encodeName(base) + "\r\n" + despues;
}

} // namespace

class TstConfiguracion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void archivoNuevoByteAByte();
    void archivoNuevoSeLeeComoPredeterminado();
    void grabadoSigueSuOrdenYVuelveIgual();
    void lectura_data();
    void lectura();
    void lineaMalFormadaEsFallo_data();
    void lineaMalFormadaEsFallo();
    void valorConComaVuelveIgual_data();
    void valorConComaVuelveIgual();
    void valorIrrepresentableNoTocaNada();
    void grabadoReemplazaSinReescribirEnSitio();

    void filaReemplazaSeisValores();
    void columnasNulasSeLeenComoCero();
    void fallosDeLaFila_data();
    void fallosDeLaFila();
    void tablaVaciaConservaElArchivoYNoCreaFila();
    void grabaEscribeLaFila();
    void grabaSinBaseMuestraCajaConArchivoYaEscrito();
    void grabaFilaConLasFormasDeSiempre();
    void digitosTarjetaDelGrabado_data();
    void digitosTarjetaDelGrabado();
    void minutosDuplicadoDelGrabado_data();
    void minutosDuplicadoDelGrabado();
    void frecuenciaDelGrabado();

    void baseInaccesible_data();
    void baseInaccesible();
    void baseBloqueadaNoEsRutaIncorrecta_data();
    void baseBloqueadaNoEsRutaIncorrecta();

    void claveBDIdaYVuelta();
    void claveBDClaraSeProtegeAlGrabar();
    void claveBDQueNoSeAbreQuedaVacia();
    void pwdDeAliasODBC_data();
    void pwdDeAliasODBC();
    void selloDeOtraCuentaSeConserva_data();
    void selloDeOtraCuentaSeConserva();

private:
    // The folder changes with init, so a path taken from here holds good for the running test and
    // no longer.
    QString Carpeta() const { return m_dir->path(); }
    QString Ruta(const char* nombre) const { return m_dir->filePath(QLatin1String(nombre)); }
    void EscribeDat(const QByteArray& bytes);
    QByteArray LeeDat() const;
    QString NuevaBase();
    bool Ejecuta(const QString& base, const QString& sql);
    EstadoInicio Estado() const;

    // Holds the one secret that seals and opens passwords through the whole run. A test that
    // points XDG_CONFIG_HOME elsewhere to act as another account has to point it back here.
    QTemporaryDir m_xdg;
    // Replaced before each test; giving the pointer a new folder deletes the previous one with the
    // files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstConfiguracion::initTestCase()
{
    // The sealing secret lives under a folder of the test's own.
    QVERIFY(m_xdg.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

void TstConfiguracion::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstConfiguracion::EscribeDat(const QByteArray& bytes)
{
    // The file closes when the function returns, so the bytes have left the QFile buffer before
    // the loader opens the same path.
    QFile f(RutaArchivoConfiguracion(Carpeta()));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray TstConfiguracion::LeeDat() const
{
    QFile f(RutaArchivoConfiguracion(Carpeta()));
    // A file that can't be opened reads as empty, and the mistake then shows in the comparison
    // made by the calling test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TstConfiguracion::NuevaBase()
{
    const QString ruta = Ruta("quorvik.mdb");
    // A failure is logged with its text and the path comes back all the same, so look for this
    // warning first when a test fails on its database.
    const Fallo f = CreaBaseLocalVacia(ruta);
    if (f)
        qWarning() << TextoFallo(f);
    return ruta;
}

bool TstConfiguracion::Ejecuta(const QString& base, const QString& sql)
{
    // A true result from Abre means failure, as with the other calls that return a Fallo. The
    // query is declared after the connection and so is destroyed before it, as Qt's SQL classes
    // need.
    ConexionLocal c(base);
    if (c.Abre())
        return false;
    QSqlQuery q(c.Db());
    return q.exec(sql);
}

EstadoInicio TstConfiguracion::Estado() const
{
    // Only the program folder is set; the settings start at their defaults, so what a test finds
    // changed came from the file, the row or the dialogs.
    EstadoInicio e;
    e.carpetaPrograma = Carpeta();
    return e;
}

void TstConfiguracion::archivoNuevoByteAByte()
{
    QVERIFY(!CreaConfiguracion(Carpeta()));
    const QByteArray bytes = LeeDat();
    const QStringList lineas = LineasDe(bytes);
    // Thirty-seven lines come from LineasNuevas and the last one, at index 37, is the sealed
    // password.
    QCOMPARE(lineas.size(), 38);
    const QString clave = lineas.at(37);
    QVERIFY2(clave.startsWith(QLatin1String("claveBD=")), qPrintable(clave));
    // "claveBD=" is eight characters long, so what is left from position 8 is the seal alone.
    const QString sellada = clave.mid(8);
    QVERIFY2(FormaSellada.match(sellada).hasMatch(), qPrintable(sellada));
    QCOMPARE(ClaveProtegida::Abre(sellada, QStringLiteral("claveBD")), QStringLiteral("quillbark"));

    // The expected file is rebuilt with the claveBD line just read, since a seal can't be known
    // beforehand. Comparing whole byte arrays also pins the order, the CR LF after the last line
    // and the lack of a byte order mark.
    QByteArray esperado;
    for (const char* l : LineasNuevas)
        esperado += QByteArray(l) + "\r\n";
    esperado += clave.toLatin1() + "\r\n";
    QCOMPARE(bytes, esperado);
    QVERIFY(!bytes.contains("quillbark"));

    // Creation replaces whatever file was there.
    EscribeDat("Automatico=1\r\nbasura sin fin");
    QVERIFY(!CreaConfiguracion(Carpeta()));
    QVERIFY(LeeDat().startsWith("Automatico=0\r\nFrecuencia=10\r\n"));
    QCOMPARE(LineasDe(LeeDat()).size(), 38);
}

void TstConfiguracion::archivoNuevoSeLeeComoPredeterminado()
{
    QVERIFY(!CreaConfiguracion(Carpeta()));
    // With the default "App.Path" the row cannot be read; answered No.
    EstadoInicio e = Estado();
    DialogosGuion d;
    VentanaInicioGuion v;
    QVERIFY(!LeeConfiguracion(e, d, v));
    // One box, the question about the database path. The load still succeeds, because declining
    // the help isn't a failure.
    QCOMPARE(d.cajas.size(), 1);
    const Configuracion p = ConfiguracionPredeterminada();
    QCOMPARE(e.cfg.Frecuencia, 10);
    QCOMPARE(e.cfg.DigitosTarjeta, qint16(5));
    QCOMPARE(e.cfg.LastLogId, QStringLiteral("0"));
    QCOMPARE(e.cfg.DirQuorvikBD, QStringLiteral("App.Path"));
    QCOMPARE(e.cfg.DirFBVX, p.DirFBVX);
    QCOMPARE(e.cfg.DriverODBC, QStringLiteral("Firebird/InterBase(r) driver"));
    QCOMPARE(e.cfg.userBD, QStringLiteral("SYSDBA"));
    QCOMPARE(e.cfg.claveBD, QStringLiteral("quillbark"));
    // The kind of frequency and the start time have no key in the file. They come from the
    // database row alone, and here no row was read.
    QCOMPARE(e.cfg.FrecuenciaTipo, qint16(0));
    QVERIFY(e.cfg.InicioComunicacion.isEmpty());
}

void TstConfiguracion::grabadoSigueSuOrdenYVuelveIgual()
{
    QVERIFY(!CreaConfiguracion(Carpeta()));
    Configuracion cfg;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), cfg));
    cfg.DirQuorvikBD = NuevaBase();
    // Seven digits, more than a default number format keeps, so a value written as 1.23457e+06
    // would fail below.
    cfg.Transaccion = 1234567;
    cfg.LastDate = QStringLiteral("07/12/2009 20:10:05");
    cfg.DirTXT = QStringLiteral("/datos/exportación.txt");
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    QVERIFY(d.cajas.isEmpty());

    const QByteArray bytes = LeeDat();
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(bytes.contains("DirTXT=/datos/exportaci\xf3n.txt\r\n")); // Windows-1252
    const QStringList lineas = LineasDe(bytes);
    QCOMPARE(lineas.size(), 38);
    // Comparing the key together with its equals sign makes sure that the entire name matches and
    // not just its beginning.
    for (int i = 0; i < 38; ++i)
        QVERIFY2(lineas.at(i).startsWith(QLatin1String(OrdenGrabado[i]) + QLatin1Char('=')), qPrintable(lineas.at(i)));
    // In a new file this position belongs to Origen; the two checks pin the places where the two
    // orders part.
    QCOMPARE(lineas.at(13), QStringLiteral("Transaccion=1234567"));
    QCOMPARE(lineas.at(37), QStringLiteral("Origen=0"));

    Configuracion otra;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), otra));
    QCOMPARE(otra.DirTXT, cfg.DirTXT);
    QCOMPARE(otra.LastDate, cfg.LastDate);
    QCOMPARE(otra.Transaccion, cfg.Transaccion);
    QCOMPARE(otra.claveBD, QStringLiteral("quillbark"));
    QCOMPARE(otra.DirQuorvikBD, cfg.DirQuorvikBD);
}

void TstConfiguracion::lectura_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("esperado");

    // Keys are case-sensitive: this one counts as unknown, and Automatico keeps its default of 0.
    QTest::newRow("clave en minusculas se ignora") << QByteArray("automatico=1\r\n") << "Automatico"
                                                   << "0";
    // An unknown item is skipped even without an equals sign, and reading goes on. A known key
    // without one is a failure, as the table of malformed lines shows.
    QTest::newRow("clave desconocida sin igual")
        << QByteArray("CualquierCosa\r\nDigitosTarjeta=7\r\n") << "DigitosTarjeta"
        << "7";
    QTest::newRow("la ultima gana") << QByteArray("DigitosTarjeta=4\r\nDigitosTarjeta=9\r\n") << "DigitosTarjeta"
                                    << "9";
    QTest::newRow("blancos y lineas vacias") << QByteArray("\r\n\r\n   DigitosTarjeta=6\r\n\r\n") << "DigitosTarjeta"
                                             << "6";
    QTest::newRow("solo LF") << QByteArray("Origen=1\nDigitosTarjeta=8\n") << "DigitosTarjeta"
                             << "8";
    // Frecuencia is read leniently: text that doesn't begin with a number gives 0, and so does an
    // empty value. Other numeric keys refuse both.
    QTest::newRow("Frecuencia abc") << QByteArray("Frecuencia=abc\r\n") << "Frecuencia"
                                    << "0";
    // The value is above the 16-bit range and above the 65000 that a save allows, yet loading
    // keeps it whole.
    QTest::newRow("Frecuencia 70000") << QByteArray("Frecuencia=70000\r\n") << "Frecuencia"
                                      << "70000";
    // Blanks are skipped even between digits, so " 1 2.6min" reads as 12.6 up to the first letter
    // and is rounded to 13.
    QTest::newRow("Frecuencia numero inicial") << QByteArray("Frecuencia= 1 2.6min\r\n") << "Frecuencia"
                                               << "13";
    QTest::newRow("Frecuencia vacia") << QByteArray("Frecuencia=\r\n") << "Frecuencia"
                                      << "0";
    // Both an empty and a missing LastLogId give 44000, while a written 0 stays 0. The three rows
    // together keep "no value" apart from "zero".
    QTest::newRow("LastLogId vacio") << QByteArray("LastLogId=\r\n") << "LastLogId"
                                     << "44000";
    QTest::newRow("sin LastLogId") << QByteArray("Origen=0\r\n") << "LastLogId"
                                   << "44000";
    QTest::newRow("LastLogId 0") << QByteArray("LastLogId=0\r\n") << "LastLogId"
                                 << "0";
    QTest::newRow("Transaccion") << QByteArray("Transaccion= 12345 \r\n") << "Transaccion"
                                 << "12345";
    // The quotes go around the whole item, key included, and not around the value alone.
    QTest::newRow("item entre comillas con coma") << QByteArray("\"DirTXT=C:\\a,b.txt\"\r\n") << "DirTXT"
                                                  << "C:\\a,b.txt";
    // Without quotes the comma ends the item, so the value is C:\a. The rest, b.txt, becomes an
    // item of its own and is ignored as an unknown key.
    QTest::newRow("coma sin comillas corta el item") << QByteArray("DirTXT=C:\\a,b.txt\r\n") << "DirTXT"
                                                     << "C:\\a";
    // Several items may share a line, and the blank after the comma doesn't become part of the
    // next key.
    QTest::newRow("tras la coma viene otro item") << QByteArray("DigitosTarjeta=3, Origen=2\r\n") << "Origen"
                                                  << "2";
    // What stands between the closing quote and the end of the line must neither join the value
    // nor stop the load.
    QTest::newRow("tras las comillas se descarta")
        << QByteArray("\"DigitosTarjeta=8\" resto\r\nOrigen=1\r\n") << "DigitosTarjeta"
        << "8";
    // The item splits at its first equals sign; the later ones belong to the value, or a
    // connection string would be cut after "Driver".
    QTest::newRow("AliasODBC con igual entero")
        << QByteArray("AliasODBC=Driver={PostgreSQL Unicode};Server=h;Port=5432;Uid=u;\r\n") << "AliasODBC"
        << "Driver={PostgreSQL Unicode};Server=h;Port=5432;Uid=u;";
    QTest::newRow("valor con igual") << QByteArray("userBD=a=b=c\r\n") << "userBD"
                                     << "a=b=c";
    // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two encodings apart.
    QTest::newRow("Windows-1252") << QByteArray("DirTXT=C:\\a\xf1o\x80.txt\r\n") << "DirTXT"
                                  << QString::fromUtf8("C:\\año€.txt");
    // The mark would otherwise stick to the first key and make it unknown. The literal is split in
    // two because a hex escape takes in all the hex digits after it, and the A of Automatico is
    // one.
    QTest::newRow("marca de orden UTF-8 al comienzo") << QByteArray("\xEF\xBB\xBF"
                                                                    "Automatico=1\r\n")
                                                      << "Automatico"
                                                      << "1";
    // Blanks at the end belong to a text value, since a user name or path may really end in them;
    // the numeric rows above drop theirs.
    QTest::newRow("blancos al final se guardan") << QByteArray("userBD=ana  \r\n") << "userBD"
                                                 << "ana  ";
}

void TstConfiguracion::lectura()
{
    QFETCH(QByteArray, contenido);
    QFETCH(QString, clave);
    QFETCH(QString, esperado);
    EscribeDat(contenido);
    Configuracion cfg;
    const Fallo f = LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), cfg);
    QVERIFY2(!f, qPrintable(TextoFallo(f)));
    // The value is compared as text through ValorDe, so one table can serve numbers and strings
    // alike.
    QCOMPARE(ValorDe(cfg, clave), esperado);
}

void TstConfiguracion::lineaMalFormadaEsFallo_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("linea"); // as the box names it
    QTest::newRow("clave conocida sin igual") << QByteArray("Automatico\r\n") << 9 << "Linea 2: Automatico";
    QTest::newRow("bandera no numerica") << QByteArray("Automatico=si\r\n") << 13 << "Linea 2: Automatico=si";
    // An empty value is refused here although Frecuencia takes it as 0; the lenient reading
    // belongs to that key.
    QTest::newRow("entero vacio") << QByteArray("DigitosTarjeta=\r\n") << 13 << "Linea 2: DigitosTarjeta=";
    QTest::newRow("entero con decimales")
        << QByteArray("DigitosTarjeta=1.5\r\n") << 13 << "Linea 2: DigitosTarjeta=1.5";
    // One above the highest 16-bit value, 32767; the next row is one below the lowest, -32768.
    // Both are numbers, so they fail with 6 and not with the 13 given for text that can't be read
    // as one.
    QTest::newRow("fuera de 16 bits") << QByteArray("MinutosDuplicado=32768\r\n") << 6
                                      << "Linea 2: MinutosDuplicado=32768";
    QTest::newRow("negativo fuera de 16 bits") << QByteArray("Origen=-32769\r\n") << 6 << "Linea 2: Origen=-32769";
    QTest::newRow("Transaccion no numerica") << QByteArray("Transaccion=12a\r\n") << 13 << "Linea 2: Transaccion=12a";
    // Frecuencia accepts more than 16 bits but not more than 32: 3000000000 is above 2147483647.
    QTest::newRow("Frecuencia fuera de 32 bits")
        << QByteArray("Frecuencia=3000000000\r\n") << 6 << "Linea 2: Frecuencia=3000000000";
    QTest::newRow("tras lineas vacias y comas")
        << QByteArray("\r\n\r\nx=1,Origen=70000\r\n") << 6 << "Linea 4: Origen=70000";
    // A NUL would cut a path where a system call reads it, or hide a key.
    QTest::newRow("NUL en un valor") << QByteArrayLiteral("DirTXT=/datos/exp\0ort.txt\r\n") << 75
                                     << "Linea 2: DirTXT=/datos/exp<NUL>ort.txt";
    // QByteArrayLiteral takes its length from the literal, so the bytes after the NUL survive; a
    // QByteArray made from a plain char pointer would end there.
    QTest::newRow("NUL en una clave") << QByteArrayLiteral("LinkTXT=0\r\nLink\0TXT=1\r\n") << 75
                                      << "Linea 3: Link<NUL>TXT=1";
    // An unknown key is normally skipped, but a NUL is refused there too, since it may be what
    // made a known key unrecognisable.
    QTest::newRow("NUL en una clave desconocida") << QByteArrayLiteral("x\0=1\r\n") << 75 << "Linea 2: x<NUL>=1";
    QTest::newRow("NUL tras una coma") << QByteArrayLiteral("\r\nLinkTXT=1,DirTXT=a\0\r\n") << 75
                                       << "Linea 3: DirTXT=a<NUL>";
    QTest::newRow("NUL entre comillas, en otra linea")
        << QByteArrayLiteral("\"DirTXT=a\r\nb\0\"\r\n") << 75 << "Linea 3: DirTXT=a\r\nb<NUL>";
    // The box names the line of a password without its value.
    QTest::newRow("NUL en claveBD") << QByteArrayLiteral("claveBD=secre\0to\r\n") << 75 << "Linea 2: claveBD";
    // Without an equals sign there is no proper key, yet what follows the name must still be
    // treated as the password and kept out of the box.
    QTest::newRow("NUL en vez del igual de claveBD")
        << QByteArrayLiteral("claveBD\0secreto\r\n") << 75 << "Linea 2: claveBD";
    // A connection string can hold a password, so the box leaves out its value as a whole.
    QTest::newRow("NUL en el Pwd de AliasODBC")
        << QByteArrayLiteral("AliasODBC=DSN=x;Pwd=secre\0to;\r\n") << 75 << "Linea 2: AliasODBC";
}

void TstConfiguracion::lineaMalFormadaEsFallo()
{
    QFETCH(QByteArray, contenido);
    QFETCH(int, numero);
    QFETCH(QString, linea);
    // The two byte arrays are joined with their lengths, so a NUL in the content reaches the file.
    EscribeDat(QByteArray("DigitosTarjeta=7\r\n") + contenido);
    EstadoInicio e = Estado();
    DialogosGuion d;
    VentanaInicioGuion v;
    const Fallo f = LeeConfiguracion(e, d, v);
    QCOMPARE(f.numero, numero);
    // Start-up still ends, but first a box says which file, which line and why.
    QCOMPARE(d.cajas.size(), 1);
    const QString texto = d.cajas.at(0).texto;
    QVERIFY2(texto.startsWith(QStringLiteral("No se puede leer el archivo de configuracion ") +
                              RutaArchivoConfiguracion(Carpeta()) + QLatin1Char('.')),
             qPrintable(texto));
    // The line breaks on both sides make this an exact match of the whole line: for claveBD, a box
    // that also showed the password would fail here.
    QVERIFY2(texto.contains(QLatin1Char('\n') + linea + QLatin1Char('\n')), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Motivo: ") + TextoFallo(f)), qPrintable(texto));
    QCOMPARE(d.cajas.at(0).botones, Dialogos::Botones::Aceptar);
    QCOMPARE(d.cajas.at(0).icono, Dialogos::Icono::Critico);
    QVERIFY(d.cajas.at(0).titulo.isEmpty());
    QCOMPARE(e.cfg.DigitosTarjeta, qint16(7));
}

void TstConfiguracion::valorConComaVuelveIgual_data()
{
    QTest::addColumn<QString>("dirTXT");
    QTest::addColumn<QString>("linea");
    // A comma would end a bare item on reading, so the writer puts the whole item in quotes.
    QTest::newRow("coma") << "C:\\export,2009.txt"
                          << "\"DirTXT=C:\\export,2009.txt\"";
    QTest::newRow("coma e igual") << "/d/a=b,c"
                                  << "\"DirTXT=/d/a=b,c\"";
    // A quote matters to the loader only at the start of an item, so one inside a value without
    // commas is written as it is.
    QTest::newRow("comillas sin coma") << "C:\\a\"b"
                                       << "DirTXT=C:\\a\"b";
    QTest::newRow("blanco inicial") << " C:\\x"
                                    << "DirTXT= C:\\x";
}

void TstConfiguracion::valorConComaVuelveIgual()
{
    QFETCH(QString, dirTXT);
    QFETCH(QString, linea);
    Configuracion cfg = ConfiguracionPredeterminada();
    // A working database keeps the save free of boxes and lets its path be compared after the
    // round trip.
    cfg.DirQuorvikBD = NuevaBase();
    cfg.DirTXT = dirTXT;
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    QCOMPARE(LineaDe(LeeDat(), QStringLiteral("DirTXT")), linea);
    Configuracion leida;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), leida));
    QCOMPARE(leida.DirTXT, dirTXT);
    // In the saved order LinkVX comes right after DirTXT and DirQuorvikBD comes before it, so
    // these two checks show that a comma in the value disturbed neither neighbour.
    QCOMPARE(leida.LinkVX, qint16(0));
    QCOMPARE(leida.DirQuorvikBD, cfg.DirQuorvikBD);
}

void TstConfiguracion::valorIrrepresentableNoTocaNada()
{
    // A value the loader could not give back (a comma and a quote, a line break)
    // is refused: the old file and the row stay as they were.
    const QString base = NuevaBase();
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = base;
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    const QByteArray antes = LeeDat();
    // The first value needs quotes because of its comma, but its own quote would end the item
    // early. The second would come back as two lines, the latter switching Automatico on.
    for (const QString& malo : {QStringLiteral("a\"b,c"), QStringLiteral("a\r\nAutomatico=1")}) {
        Configuracion otra = cfg;
        // Automatico changes too, so a save that stopped halfway would show up in the file or in
        // the row.
        otra.Automatico = 1;
        otra.AliasODBC = malo;
        const Fallo f = GrabaConfiguracion(otra, Carpeta(), d);
        QVERIFY(f);
        // The message names the key, so the operator can tell which setting to correct.
        QVERIFY(f.descripcion.contains(QLatin1String("AliasODBC")));
        QCOMPARE(LeeDat(), antes);
    }
    // The refusal goes back to the caller as a failure and isn't shown in a box here.
    QVERIFY(d.cajas.isEmpty());
    ConexionLocal c(base);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral("select com_automatico from cfgcomunicacion")) && q.next());
    // The row still has the 0 of the first save, so the refusal came before the database was
    // touched.
    QCOMPARE(q.value(0).toInt(), 0);
}

void TstConfiguracion::grabadoReemplazaSinReescribirEnSitio()
{
    // The old contents stay whole in another name of the same file: a save
    // writes a new file and renames it, it never truncates the old one.
    QVERIFY(!CreaConfiguracion(Carpeta()));
    const QByteArray antes = LeeDat();
    const QString enlace = Ruta("enlace.dat");
    // A hard link gives the old contents a second name. A rename over the first name leaves them
    // alone, while writing in place would change what the link shows.
    QCOMPARE(::link(QFile::encodeName(RutaArchivoConfiguracion(Carpeta())).constData(),
                    QFile::encodeName(enlace).constData()),
             0);
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = NuevaBase();
    cfg.Automatico = 1;
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    QFile viejo(enlace);
    QVERIFY(viejo.open(QIODevice::ReadOnly));
    QCOMPARE(viejo.readAll(), antes);
    QVERIFY(LeeDat().startsWith("Automatico=1\r\n"));
    // No temporary file is left behind. The database's log, kept while the
    // process holds the file, goes with the file let go.
    SueltaBaseLocalEnReposo();
    // The three are the settings file, the link and the database.
    QCOMPARE(QDir(Carpeta()).entryList(QDir::Files).size(), 3);

    // A folder that is gone is the missing-folder failure.
    const Fallo f = GrabaConfiguracion(cfg, Ruta("no-existe"), d);
    // The failure is returned, so a save that could not write its file is told apart from one that
    // only missed the row, which ends in a box.
    QCOMPARE(f.numero, ErrorEjecucion::FaltaCarpeta);
    QCOMPARE(CreaConfiguracion(Ruta("no-existe")).numero, ErrorEjecucion::FaltaCarpeta);
}

void TstConfiguracion::filaReemplazaSeisValores()
{
    const QString base = NuevaBase();
    // The row's values differ from the file's below and from the defaults, so a setting that was
    // not taken from the row can't pass unnoticed.
    QVERIFY(Ejecuta(base, QStringLiteral("update cfgcomunicacion set com_automatico = 1, com_borrar = 1, "
                                         "com_cerrarautomatico = 1, com_frecuencia_tipo = '2', "
                                         "com_frecuencia_cantidad = 77, com_inicio = '08:00:00', "
                                         "com_fin = '20:00:00', com_fecha = 1, com_minutos_duplicado = 9")));
    EscribeDat(
        ConBase("Automatico=0\r\nBorrarManual=0\r\nFrecuencia=5\r\nMinutosDuplicado=3\r\nDigitosTarjeta=7\r\n", base));
    EstadoInicio e = Estado();
    DialogosGuion d;
    VentanaInicioGuion v;
    // The file has to be read first because it names the database; the row then replaces the
    // values that have a column.
    QVERIFY(!LeeConfiguracion(e, d, v));
    QVERIFY(d.cajas.isEmpty());
    // The start-up window is told of a path only when the operator picks a new one, and here the
    // path in the file worked.
    QVERIFY(v.llamadas.isEmpty());
    QCOMPARE(e.cfg.Automatico, qint16(1));
    QCOMPARE(e.cfg.BorrarManual, qint16(1));
    QCOMPARE(e.cfg.CerrarAlEjecutar, qint16(1));
    QCOMPARE(e.cfg.FrecuenciaTipo, qint16(2));
    QCOMPARE(e.cfg.Frecuencia, 77);
    QCOMPARE(e.cfg.InicioComunicacion, QStringLiteral("08:00:00"));
    QCOMPARE(e.cfg.FinComunicacion, QStringLiteral("20:00:00"));
    QCOMPARE(e.cfg.ActualizarFechaHora, qint16(1));
    QCOMPARE(e.cfg.MinutosDuplicado, qint16(9));
    QCOMPARE(e.cfg.DigitosTarjeta, qint16(7)); // no column: the file's value
}

void TstConfiguracion::columnasNulasSeLeenComoCero()
{
    const QString base = NuevaBase();
    // The file sets the same four flags to 1. A null has to overwrite them with 0; merely skipping
    // the column would leave the 1 in place.
    QVERIFY(Ejecuta(base, QStringLiteral("update cfgcomunicacion set com_automatico = null, com_borrar = null, "
                                         "com_cerrarautomatico = null, com_fecha = null")));
    EscribeDat(ConBase("Automatico=1\r\nBorrarManual=1\r\nCerrarAlEjecutar=1\r\nActualizarFechaHora=1\r\n", base));
    EstadoInicio e = Estado();
    DialogosGuion d;
    VentanaInicioGuion v;
    QVERIFY(!LeeConfiguracion(e, d, v));
    QVERIFY(d.cajas.isEmpty());
    QCOMPARE(e.cfg.Automatico, qint16(0));
    QCOMPARE(e.cfg.BorrarManual, qint16(0));
    QCOMPARE(e.cfg.CerrarAlEjecutar, qint16(0));
    QCOMPARE(e.cfg.ActualizarFechaHora, qint16(0));
    QCOMPARE(e.cfg.Frecuencia, 10);
}

void TstConfiguracion::fallosDeLaFila_data()
{
    QTest::addColumn<QString>("tabla"); // replaces cfgcomunicacion
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("frecuencia"); // what the row's column before the failure left
    QTest::addColumn<QString>("inicio");

    const QString columnas = QStringLiteral("com_automatico, com_borrar, com_cerrarautomatico, com_frecuencia_tipo, "
                                            "com_frecuencia_cantidad, com_inicio, com_fin, com_fecha, "
                                            "com_minutos_duplicado");
    // Columns are taken one by one, and those read before the failure stay. The quantity, 30,
    // comes before the null start time; com_fecha comes after it, so ActualizarFechaHora keeps the
    // file's value. A null is accepted for the flags but not for this time.
    QTest::newRow("com_inicio nulo") << QStringLiteral(
                                            "create table cfgcomunicacion (%1); insert into cfgcomunicacion values "
                                            "(1, 0, 0, '1', 30, null, '23:00:00', 1, 4)")
                                            .arg(columnas)
                                     << 94 << 30 << QString();
    // The missing column is the one after com_inicio, so here the start time has already been
    // taken from the row.
    QTest::newRow("falta com_fin")
        << QStringLiteral("create table cfgcomunicacion (com_automatico, com_borrar, com_cerrarautomatico, "
                          "com_frecuencia_tipo, com_frecuencia_cantidad, com_inicio, com_fecha, "
                          "com_minutos_duplicado); insert into cfgcomunicacion values "
                          "(1, 0, 0, '1', 30, '07:00:00', 1, 4)")
        << int(Fallo::FaltaCampo) << 30 << QStringLiteral("07:00:00");
    // The kind comes before the quantity, so Frecuencia is not reached and keeps the 12 of the
    // file.
    QTest::newRow("tipo no numerico") << QStringLiteral(
                                             "create table cfgcomunicacion (%1); insert into cfgcomunicacion values "
                                             "(1, 0, 0, 'horas', 30, '07:00:00', '23:00:00', 1, 4)")
                                             .arg(columnas)
                                      << 13 << 12 << QString();
    // The test has already dropped the table. This row needs some statement that runs without
    // error and leaves the table missing.
    QTest::newRow("falta la tabla") << QStringLiteral("select 1") << int(Fallo::FaltaTabla) << 12 << QString();
}

void TstConfiguracion::fallosDeLaFila()
{
    QFETCH(QString, tabla);
    QFETCH(int, numero);
    QFETCH(int, frecuencia);
    QFETCH(QString, inicio);
    const QString base = NuevaBase();
    QVERIFY(Ejecuta(base, QStringLiteral("drop table cfgcomunicacion")));
    // The SQLite driver of Qt runs one statement per exec, so the text is cut at each semicolon
    // followed by a blank. That pair must not appear inside a value of these rows.
    for (const QString& s : tabla.split(QStringLiteral("; ")))
        QVERIFY2(Ejecuta(base, s), qPrintable(s));
    EscribeDat(ConBase("Automatico=0\r\nFrecuencia=12\r\nActualizarFechaHora=0\r\n", base));
    EstadoInicio e = Estado();
    DialogosGuion d;
    VentanaInicioGuion v;
    QVERIFY(!LeeConfiguracion(e, d, v)); // handled: start-up goes on
    QCOMPARE(d.cajas.size(), 1);
    // The box text starts with the number and a blank, so 9 could not pass for 94.
    QVERIFY2(d.cajas.at(0).texto.startsWith(QString::number(numero) + QLatin1Char(' ')),
             qPrintable(d.cajas.at(0).texto));
    QVERIFY(d.cajas.at(0).titulo.isEmpty());
    QCOMPARE(d.cajas.at(0).botones, Dialogos::Botones::Aceptar);
    QCOMPARE(e.cfg.Frecuencia, frecuencia);
    QCOMPARE(e.cfg.InicioComunicacion, inicio);
    QCOMPARE(e.cfg.ActualizarFechaHora, qint16(0)); // after the failure: the file's value
    // The database opened, so its path isn't in doubt and the operator is not asked to look for
    // another file.
    QCOMPARE(d.vecesFrmODBC, 0);
}

void TstConfiguracion::tablaVaciaConservaElArchivoYNoCreaFila()
{
    const QString base = NuevaBase();
    QVERIFY(Ejecuta(base, QStringLiteral("delete from cfgcomunicacion")));
    EscribeDat(ConBase("Automatico=1\r\nFrecuencia=25\r\n", base));
    EstadoInicio e = Estado();
    DialogosGuion d;
    VentanaInicioGuion v;
    QVERIFY(!LeeConfiguracion(e, d, v));
    QCOMPARE(d.cajas.size(), 1);
    // A table without rows is reported under this number and, like the other row failures, does
    // not stop the start.
    QVERIFY(d.cajas.at(0).texto.startsWith(QLatin1String("3021 ")));
    QCOMPARE(e.cfg.Automatico, qint16(1));
    QCOMPARE(e.cfg.Frecuencia, 25);
    QCOMPARE(e.cfg.FrecuenciaTipo, qint16(0));

    // The same scripted dialogs serve the load and the save, so the box counted after this call is
    // still the one from the load.
    QVERIFY(!GrabaConfiguracion(e.cfg, Carpeta(), d));
    QCOMPARE(d.cajas.size(), 1); // the update of no row is no failure
    ConexionLocal c(base);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral("select count(*) from cfgcomunicacion")) && q.next());
    // Saving updates the row and never inserts one: a table that was empty stays empty.
    QCOMPARE(q.value(0).toInt(), 0);
}

void TstConfiguracion::grabaEscribeLaFila()
{
    const QString base = NuevaBase();
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = base;
    cfg.Automatico = -1; // written as is to the file, False to the row
    cfg.BorrarManual = 1;
    cfg.CerrarAlEjecutar = 1;
    cfg.FrecuenciaTipo = 2;
    // Above the 65000 that a save allows. The save cuts it in the caller's own settings, and so
    // memory, file and row end up with the same number.
    cfg.Frecuencia = 70000;
    cfg.ActualizarFechaHora = 1;
    cfg.MinutosDuplicado = 15;
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    QVERIFY(d.cajas.isEmpty());
    QCOMPARE(cfg.Frecuencia, 65000);
    QCOMPARE(LineaDe(LeeDat(), QStringLiteral("Frecuencia")), QStringLiteral("Frecuencia=65000"));
    QCOMPARE(LineaDe(LeeDat(), QStringLiteral("Automatico")), QStringLiteral("Automatico=-1"));

    ConexionLocal c(base);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral("select com_automatico, com_borrar, com_cerrarautomatico, com_frecuencia_tipo, "
                                  "com_frecuencia_cantidad, com_fecha, com_minutos_duplicado, com_inicio, com_fin "
                                  "from cfgcomunicacion")));
    QVERIFY(q.next());
    // The row's flag is true for 1 and false for other numbers, so -1 becomes 0 here although the
    // file keeps -1.
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(q.value(1).toInt(), 1);
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), 2);
    QCOMPARE(q.value(4).toInt(), 65000);
    QCOMPARE(q.value(5).toInt(), 1);
    QCOMPARE(q.value(6).toInt(), 15);
    QCOMPARE(q.value(7).toString(), QStringLiteral("00:00:00")); // never written
    QCOMPARE(q.value(8).toString(), QStringLiteral("23:59:59"));
    // Exactly one row: the save changed the existing one and added none.
    QVERIFY(!q.next());
}

void TstConfiguracion::grabaSinBaseMuestraCajaConArchivoYaEscrito()
{
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = Ruta("falta.mdb");
    cfg.DigitosTarjeta = 8;
    DialogosGuion d;
    // The file is written before the database is opened. A missing database is shown in a box, and
    // the save still reports success because the file holds the new settings.
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    QCOMPARE(d.cajas.size(), 1);
    QVERIFY(d.cajas.at(0).texto.startsWith(QLatin1String("-2147467259 ")));
    QVERIFY(d.cajas.at(0).titulo.isEmpty());
    QCOMPARE(d.cajas.at(0).icono, Dialogos::Icono::Ninguno);
    QCOMPARE(LineaDe(LeeDat(), QStringLiteral("DigitosTarjeta")), QStringLiteral("DigitosTarjeta=8"));
    // SQLite creates a missing file when it opens one for writing, so a wrong path could leave an
    // empty database behind; this checks that none appears.
    QVERIFY(!QFile::exists(cfg.DirQuorvikBD));
}

// A table without column types keeps what each value went in as: flags and
// numbers as integers, the frequency kind as text.
void TstConfiguracion::grabaFilaConLasFormasDeSiempre()
{
    const QString base = NuevaBase();
    QVERIFY(Ejecuta(base, QStringLiteral("drop table cfgcomunicacion")));
    // Columns declared without a type have no affinity, so SQLite stores a value as it was bound
    // and typeof shows that form.
    QVERIFY(Ejecuta(base, QStringLiteral("create table cfgcomunicacion (com_automatico, com_borrar, "
                                         "com_cerrarautomatico, com_frecuencia_tipo, com_frecuencia_cantidad, "
                                         "com_inicio, com_fin, com_fecha, com_minutos_duplicado)")));
    // The letters in the two time columns are no valid times; they must come through unchanged,
    // since the save doesn't write those columns.
    QVERIFY(Ejecuta(base, QStringLiteral("insert into cfgcomunicacion values (0, 0, 0, 0, 10, 'a', 'b', 0, 0)")));
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = base;
    cfg.Automatico = 1;
    cfg.BorrarManual = 2; // only 1 is true
    cfg.FrecuenciaTipo = 2;
    cfg.Frecuencia = 30;
    cfg.ActualizarFechaHora = 1;
    cfg.MinutosDuplicado = 7;
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    QVERIFY(d.cajas.isEmpty());

    ConexionLocal c(base);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral(
        "select typeof(com_automatico), com_automatico, typeof(com_borrar), com_borrar, typeof(com_frecuencia_tipo), "
        "com_frecuencia_tipo, typeof(com_frecuencia_cantidad), com_frecuencia_cantidad, com_fecha, "
        "typeof(com_minutos_duplicado), com_minutos_duplicado, com_inicio, com_fin from cfgcomunicacion")));
    QVERIFY(q.next());
    // In the order of the select: a type and then its value, except for com_fecha and the two
    // times, which are read as values only. BorrarManual went in as 2 and comes out as 0.
    const QStringList esperado = {QStringLiteral("integer"), QStringLiteral("1"),    QStringLiteral("integer"),
                                  QStringLiteral("0"),       QStringLiteral("text"), QStringLiteral("2"),
                                  QStringLiteral("integer"), QStringLiteral("30"),   QStringLiteral("1"),
                                  QStringLiteral("integer"), QStringLiteral("7"),    QStringLiteral("a"),
                                  QStringLiteral("b")};
    for (int i = 0; i < esperado.size(); ++i)
        QCOMPARE(q.value(i).toString(), esperado.at(i));
}

void TstConfiguracion::digitosTarjetaDelGrabado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("digitos"); // -1: refused
    QTest::newRow("tres") << "3" << 3;
    QTest::newRow("blancos") << " 8 " << 8;
    // Halves go to the even neighbour: 3.5 goes up to 4, and 4.5 in the next row goes down to 4.
    QTest::newRow("medio al par de arriba") << "3.5" << 4;
    QTest::newRow("medio al par de abajo") << "4.5" << 4;
    // The minimum of three is checked on the number as typed. Rounding first would turn 2.6 into 3
    // and let it through.
    QTest::newRow("menos de tres aunque redondee a tres") << "2.6" << -1;
    QTest::newRow("dos") << "2" << -1;
    QTest::newRow("negativo") << "-5" << -1;
    QTest::newRow("tope de 16 bits") << "32767" << 32767;
    // The upper limit is checked after rounding: 32767.5 goes to the even 32768, which no longer
    // fits in 16 bits.
    QTest::newRow("redondea sobre el tope") << "32767.5" << -1;
    QTest::newRow("letras") << "cinco" << -1;
    QTest::newRow("vacio") << "" << -1;
}

void TstConfiguracion::digitosTarjetaDelGrabado()
{
    QFETCH(QString, texto);
    QFETCH(int, digitos);
    const std::optional<qint16> leidos = DigitosTarjetaValidos(texto);
    // The -1 of the table stands for an empty optional. No valid count is negative, so the sign is
    // enough to tell them apart.
    QCOMPARE(leidos.has_value(), digitos >= 0);
    if (leidos)
        QCOMPARE(int(*leidos), digitos);
}

void TstConfiguracion::minutosDuplicadoDelGrabado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("minutos"); // what the box left in the settings
    QTest::addColumn<bool>("valido");
    QTest::newRow("cero") << "0" << 0 << true;
    QTest::newRow("quince") << "15" << 15 << true;
    // The stored number is the rounded one, 7.5 to the even 8, and text and number together are
    // still accepted.
    QTest::newRow("decimal") << "7.5" << 8 << true;
    // The rows accept from 0 to 15, and 16 is the first value past the end.
    QTest::newRow("dieciseis") << "16" << 16 << false;
    QTest::newRow("negativo") << "-1" << -1 << false;
    // The box left the old 3 because the text could not be converted. Checking the number alone
    // would accept it, so the text has to be a number as well.
    QTest::newRow("letras con un valor viejo valido") << "abc" << 3 << false;
    // 40000 is a number but doesn't fit in 16 bits, so the stored 5 is an old value and says
    // nothing about what was typed.
    QTest::newRow("fuera de 16 bits con un valor viejo valido") << "40000" << 5 << false;
    QTest::newRow("vacio") << "" << 0 << false;
}

void TstConfiguracion::minutosDuplicadoDelGrabado()
{
    QFETCH(QString, texto);
    QFETCH(int, minutos);
    QFETCH(bool, valido);
    QCOMPARE(MinutosDuplicadoValidos(texto, qint16(minutos)), valido);
}

void TstConfiguracion::frecuenciaDelGrabado()
{
    // Blanks around the number and decimals are accepted. Text that is no number and an empty box
    // are refused, though the file loader would take both as 0.
    QVERIFY(FrecuenciaValida(QStringLiteral(" 90 ")));
    QVERIFY(FrecuenciaValida(QStringLiteral("1.5")));
    QVERIFY(!FrecuenciaValida(QStringLiteral("diez")));
    QVERIFY(!FrecuenciaValida(QString()));
}

void TstConfiguracion::baseInaccesible_data()
{
    QTest::addColumn<Dialogos::Respuesta>("respuesta");
    QTest::addColumn<QString>("eleccion"); // "base": a good database; "texto": a file that is none
    QTest::addColumn<bool>("terminaArranque");
    QTest::addColumn<bool>("leeLaFila");

    // The columns say whether start-up ends with a failure and whether the row gets read. Just
    // this case, a yes followed by a usable file, reaches the row.
    QTest::newRow("Si y una base") << R::Si << "base" << false << true;
    QTest::newRow("No") << R::No << "" << false << false;
    QTest::newRow("Si y cancelado") << R::Si << "" << false << false;
    // The chosen file is no database. The question isn't asked a second time: this failure goes
    // back to the caller and ends the start.
    QTest::newRow("Si y falla otra vez") << R::Si << "texto" << true << false;
}

void TstConfiguracion::baseInaccesible()
{
    QFETCH(Dialogos::Respuesta, respuesta);
    QFETCH(QString, eleccion);
    QFETCH(bool, terminaArranque);
    QFETCH(bool, leeLaFila);

    const QString base = NuevaBase();
    QVERIFY(Ejecuta(base, QStringLiteral("update cfgcomunicacion set com_frecuencia_tipo = '1', "
                                         "com_frecuencia_cantidad = 33")));
    const QString texto = Ruta("notas.mdb");
    {
        // The inner block closes the file, so its text is on disk by the time it is opened as a
        // database.
        QFile f(texto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no es una base");
    }
    EscribeDat("Frecuencia=12\r\nDirQuorvikBD=App.Path\r\n");

    EstadoInicio e = Estado();
    // A choice left from an earlier dialog. After a cancel it must not be taken for the new
    // answer, which the check of DirQuorvikBD below would show.
    e.RutaElegida = QStringLiteral("lo que quedo de antes");
    DialogosGuion d;
    d.Responde(respuesta);
    const QString elegida = eleccion == QLatin1String("base")    ? base
                            : eleccion == QLatin1String("texto") ? texto
                                                                 : QString();
    // A path is scripted only for the answer that opens the file dialog; a null path plays the
    // part of a cancelled one.
    if (respuesta == R::Si)
        d.EligeRuta(elegida);
    VentanaInicioGuion v;
    const Fallo f = LeeConfiguracion(e, d, v);

    QVERIFY(!d.cajas.isEmpty());
    const auto& pregunta = d.cajas.at(0);
    QCOMPARE(
        pregunta.texto,
        QStringLiteral("La ruta de acceso a la base de datos es incorrecta. Desea ayuda para realizar la busqueda?"));
    QCOMPARE(pregunta.titulo, QStringLiteral("Conexion con la Base de Datos"));
    QCOMPARE(pregunta.botones, Dialogos::Botones::SiNo);
    QCOMPARE(pregunta.icono, Dialogos::Icono::Advertencia);
    QCOMPARE(d.vecesFrmODBC, respuesta == R::Si ? 1 : 0);
    // Declining or cancelling lets the start go on with the file's settings. Only a second
    // failure, with a path the operator chose, ends it.
    QCOMPARE(bool(f), terminaArranque);
    if (terminaArranque)
        QCOMPARE(f.numero, Fallo::Generico);

    if (!elegida.isEmpty()) {
        // The chosen path is stored even when the file then turns out to be no database, and the
        // window shows it in both cases.
        QCOMPARE(e.RutaElegida, elegida);
        QCOMPARE(e.cfg.DirQuorvikBD, elegida);
        QCOMPARE(v.llamadas, QStringList{QStringLiteral("txtDirQuorvik=") + elegida});
    } else {
        QCOMPARE(e.cfg.DirQuorvikBD, QStringLiteral("App.Path"));
        QVERIFY(v.llamadas.isEmpty());
    }
    if (leeLaFila) {
        // The second box confirms the connection and comes only after a good choice; in the other
        // cases the question is the only box.
        QCOMPARE(d.cajas.size(), 2);
        QCOMPARE(d.cajas.at(1).texto, QStringLiteral("Se establecio la conexion con el origen de datos correctamente"));
        QCOMPARE(d.cajas.at(1).botones, Dialogos::Botones::Aceptar);
        QCOMPARE(e.cfg.FrecuenciaTipo, qint16(1));
        QCOMPARE(e.cfg.Frecuencia, 33);
    } else {
        QCOMPARE(d.cajas.size(), 1);
        QCOMPARE(e.cfg.FrecuenciaTipo, qint16(0));
        // Without a row the frequency is the 12 of the file, not the 33 stored in the database.
        QCOMPARE(e.cfg.Frecuencia, 12);
    }
    // The chosen path reaches the file only at the next save.
    QVERIFY(LeeDat().contains("DirQuorvikBD=App.Path"));
    // Trying the default path must not leave a new, empty database under that name.
    QVERIFY(!QFile::exists(Ruta("App.Path")));
}

void TstConfiguracion::baseBloqueadaNoEsRutaIncorrecta_data()
{
    QTest::addColumn<bool>("wal");
    // Another connection holds the file: readers wait for it, then give up.
    QTest::newRow("transaccion exclusiva") << false;
    QTest::newRow("bloqueo exclusivo en WAL") << true;
}

// A database another connection holds locked is reported as what it is, in the
// "any other error" form, and no file dialog is offered for it.
void TstConfiguracion::baseBloqueadaNoEsRutaIncorrecta()
{
    QFETCH(bool, wal);
    const QString base = NuevaBase();
    EscribeDat(ConBase("Frecuencia=12\r\n", base));
    const QString nombre = QStringLiteral("otro-proceso");
    {
        // The handles live in this inner block because removeDatabase, after it, needs all
        // connection and query objects of that name to be gone.
        QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        otra.setDatabaseName(base);
        QVERIFY(otra.open());
        QSqlQuery q(otra);
        if (wal) {
            QVERIFY(q.exec(QStringLiteral("pragma journal_mode=WAL")));
            // In WAL mode readers normally go on beside a writer, so a plain write would not shut
            // them out. This mode does: it takes hold with the next access, the update below, and
            // the lock stays until the connection closes.
            QVERIFY(q.exec(QStringLiteral("pragma locking_mode=EXCLUSIVE")));
            QVERIFY(q.exec(QStringLiteral("update cfgcomunicacion set com_frecuencia_cantidad = 40")));
        } else {
            // The transaction is left open on purpose during the load; it holds the lock until the
            // rollback after the checks.
            QVERIFY(q.exec(QStringLiteral("begin exclusive")));
            QVERIFY(q.exec(QStringLiteral("update cfgcomunicacion set com_frecuencia_cantidad = 40")));
        }

        EstadoInicio e = Estado();
        DialogosGuion d;
        d.Responde(R::Si); // would it ask, it would be answered
        VentanaInicioGuion v;
        const Fallo f = LeeConfiguracion(e, d, v);
        QVERIFY2(!f, qPrintable(TextoFallo(f)));
        // One box, and it is no question: offering to search for the file would suggest that the
        // path is wrong when it is right.
        QCOMPARE(d.cajas.size(), 1);
        const auto& caja = d.cajas.at(0);
        QVERIFY2(
            caja.texto.startsWith(QStringLiteral("70 La base de datos esta en uso o bloqueada por otro proceso (")),
            qPrintable(caja.texto));
        // The driver's own wording follows in brackets, so the cause given by SQLite reaches the
        // operator too.
        QVERIFY2(caja.texto.contains(QLatin1String("locked")), qPrintable(caja.texto));
        QCOMPARE(caja.botones, Dialogos::Botones::Aceptar);
        QVERIFY(caja.titulo.isEmpty());
        QCOMPARE(d.vecesFrmODBC, 0);
        // The path stays as it was, so a later start finds the same database once it is free.
        QCOMPARE(e.cfg.DirQuorvikBD, base);
        QCOMPARE(e.cfg.Frecuencia, 12); // the file's value; the row could not be read
        QVERIFY(v.llamadas.isEmpty());
        // The WAL update ran outside a transaction and is already committed, so there is nothing
        // to roll back; its lock goes with the connection.
        if (!wal)
            q.exec(QStringLiteral("rollback"));
    }
    // Must come after the block: Qt warns and leaves queries unusable if a connection is removed
    // while objects still use it.
    QSqlDatabase::removeDatabase(nombre);

    // Once the other one lets go, the same file loads.
    EstadoInicio e = Estado();
    DialogosGuion d;
    VentanaInicioGuion v;
    // The same path loads without a box, which shows that the failed attempt left neither the file
    // nor the database unusable.
    QVERIFY(!LeeConfiguracion(e, d, v));
    QVERIFY(d.cajas.isEmpty());
}

void TstConfiguracion::claveBDIdaYVuelta()
{
    // Holds a blank, an equals sign, a comma, a quote and a letter outside ASCII. A comma with a
    // quote is refused in other values, but here only hex digits reach the file, so the password
    // may hold both.
    const QString clave = QStringLiteral("s3 cr=t,\"ñ'");
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = NuevaBase();
    cfg.claveBD = clave;
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    const QString linea = LineaDe(LeeDat(), QStringLiteral("claveBD"));
    QVERIFY2(FormaSellada.match(linea.mid(8)).hasMatch(), qPrintable(linea));
    QVERIFY(!LeeDat().contains("s3 cr"));
    Configuracion leida;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), leida));
    // The whole password comes back, which shows that it was sealed in an encoding that keeps the
    // accented letter.
    QCOMPARE(leida.claveBD, clave);

    // An empty password has nothing to hide.
    cfg.claveBD.clear();
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    // An empty password is written without the marker, so an empty value in the file means "no
    // password" and not a sealed empty text.
    QCOMPARE(LineaDe(LeeDat(), QStringLiteral("claveBD")), QStringLiteral("claveBD="));

    // The secret is the user's alone.
    const QFileInfo secreto(m_xdg.filePath(QStringLiteral("quorvik/secreto")));
    QVERIFY(secreto.isFile());
    QCOMPARE(secreto.size(), 32);
    QCOMPARE(secreto.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
}

void TstConfiguracion::claveBDClaraSeProtegeAlGrabar()
{
    const QString base = NuevaBase();
    // A value without the marker is taken as a clear password, so a file edited by hand or made
    // earlier still loads.
    EscribeDat(ConBase("", base, "claveBD=masterkey\r\n"));
    EstadoInicio e = Estado();
    DialogosGuion d;
    VentanaInicioGuion v;
    QVERIFY(!LeeConfiguracion(e, d, v));
    QCOMPARE(e.cfg.claveBD, QStringLiteral("masterkey"));
    // The load alone leaves the clear text in the file; it is this save that replaces it with a
    // seal.
    QVERIFY(!GrabaConfiguracion(e.cfg, Carpeta(), d));
    QVERIFY(!LeeDat().contains("masterkey"));
    QVERIFY(FormaSellada.match(LineaDe(LeeDat(), QStringLiteral("claveBD")).mid(8)).hasMatch());
    Configuracion leida;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), leida));
    QCOMPARE(leida.claveBD, QStringLiteral("masterkey"));
}

void TstConfiguracion::claveBDQueNoSeAbreQuedaVacia()
{
    Configuracion conPwd = ConfiguracionPredeterminada();
    conPwd.DirQuorvikBD = NuevaBase();
    conPwd.AliasODBC = QStringLiteral("DSN=ora;Uid=u;Pwd=tiger;");
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(conPwd, Carpeta(), d));
    // These bytes, sealed with the first secret, go back into the folder at the end to show that
    // they still open.
    const QByteArray sellado = LeeDat();

    // Another user: another secret.
    QTemporaryDir otroUsuario;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(otroUsuario.path()));
    const char* aviso = "claveBD: el valor protegido no se puede abrir con la clave de este usuario en este equipo; "
                        "se toma vacio.";
    QTest::ignoreMessage(QtWarningMsg, "AliasODBC: el valor protegido no se puede abrir con la clave de este usuario "
                                       "en este equipo; se toma vacio.");
    // Two sealed values, two warnings. The load itself succeeds, since a password that can't be
    // opened is no reason to stop.
    QTest::ignoreMessage(QtWarningMsg, aviso);
    Configuracion cfg;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), cfg));
    QVERIFY(cfg.claveBD.isEmpty());
    // Only the value of Pwd is emptied; the rest of the connection string stays as it was.
    QCOMPARE(cfg.AliasODBC, QStringLiteral("DSN=ora;Uid=u;Pwd=;"));
    QCOMPARE(cfg.userBD, QStringLiteral("SYSDBA"));
    // Back to the secret that works, so that the values below fail because of their own damage and
    // not because of the wrong account.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));

    // A damaged value, of any shape.
    for (const char* malo :
         {"QVK1:", "QVK1:zz", "QVK1:00ff", "QVK1:0123456789abcdef0123456789abcdef0123456789abcdef00"}) {
        // The four shapes are a marker with nothing after it, letters that are not hex, two bytes
        // only, and 25 bytes that were never sealed.
        EscribeDat(QByteArray("claveBD=") + malo + "\r\n");
        // An expected message is used up when it arrives, so it has to be announced again on each
        // turn.
        QTest::ignoreMessage(QtWarningMsg, aviso);
        Configuracion c;
        QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), c));
        QVERIFY(c.claveBD.isEmpty());
    }
    EscribeDat(sellado);
    Configuracion c;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), c));
    // The failed openings did not replace or harm the secret: what was sealed before them still
    // opens.
    QCOMPARE(c.claveBD, QStringLiteral("quillbark"));
    QCOMPARE(c.AliasODBC, conPwd.AliasODBC);
}

void TstConfiguracion::pwdDeAliasODBC_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("secreto"); // must not appear in the file; empty: nothing to seal
    QTest::newRow("PostgreSQL") << "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5432;Database=d;Uid=u;Pwd=p@ss;"
                                << "p@ss";
    QTest::newRow("al final sin punto y coma") << "DSN=ora;UID=scott;PWD=tiger"
                                               << "tiger";
    // Braces let a password hold a semicolon, and }} stands for one closing brace. The whole
    // braced text has to be sealed; stopping at the semicolon would leave b}}c} in the file.
    QTest::newRow("entre llaves") << "Driver={X};Pwd={a;b}}c};Uid=u"
                                  << "a;b}}c";
    // The comma in the driver name makes the writer quote the whole item, so this row covers
    // sealing and quoting together.
    QTest::newRow("con coma") << "Driver={X, Y};Uid=u;Pwd=k,1"
                              << "k,1";
    // Both passwords have to be sealed, and the key counts in any case and with blanks around it.
    // The last check of the load then needs those blanks back exactly as typed.
    QTest::newRow("dos veces") << "Pwd=uno;Uid=u; pwd = dos;"
                               << "dos";
    // A bare data source name has no Pwd part and must pass through untouched.
    QTest::newRow("sin clave") << "Quorvik"
                               << "";
    QTest::newRow("Pwd vacio") << "DSN=x;Pwd=;"
                               << "";
}

void TstConfiguracion::pwdDeAliasODBC()
{
    QFETCH(QString, alias);
    QFETCH(QString, secreto);
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = NuevaBase();
    cfg.AliasODBC = alias;
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(cfg, Carpeta(), d));
    const QString linea = LineaDe(LeeDat(), QStringLiteral("AliasODBC"));
    // With nothing to seal, the line has to match the text exactly, without a marker.
    if (secreto.isEmpty())
        QCOMPARE(linea, QStringLiteral("AliasODBC=") + alias);
    else {
        QVERIFY2(!linea.contains(secreto), qPrintable(linea));
        QVERIFY(linea.contains(QLatin1String("QVK1:")));
    }
    Configuracion leida;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), leida));
    // The text returns whole, with its case, blanks and braces, so a load followed by a save
    // doesn't slowly alter the string.
    QCOMPARE(leida.AliasODBC, alias);

    // The same text in the clear, as an older file held it, is accepted.
    if (alias.contains(QLatin1Char(',')))
        EscribeDat("\"AliasODBC=" + alias.toLatin1() + "\"\r\n");
    else
        EscribeDat("AliasODBC=" + alias.toLatin1() + "\r\n");
    Configuracion vieja;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), vieja));
    // The clear form and the sealed one load to the same settings, so the rest of the program need
    // not know which of them the file had.
    QCOMPARE(vieja.AliasODBC, alias);
}

void TstConfiguracion::selloDeOtraCuentaSeConserva_data()
{
    // What the operator changes on the other account before the save; the
    // passwords are empty there, since the seals do not open.
    QTest::addColumn<QString>("claveNueva");
    QTest::addColumn<QString>("aliasNuevo"); // empty: AliasODBC as loaded
    QTest::addColumn<bool>("conservaClave");
    QTest::addColumn<bool>("conservaPwd");
    QTest::newRow("nada") << ""
                          << "" << true << true;
    // The operator edits the data source but leaves Pwd empty. The seal still has to go back, now
    // inside the new text.
    QTest::newRow("otra parte de AliasODBC") << ""
                                             << "DSN=otra;Uid=u;Pwd=;" << true << true;
    QTest::newRow("clave nueva") << "nueva"
                                 << "" << false << true;
    QTest::newRow("Pwd nuevo") << ""
                               << "DSN=ora;Uid=u;Pwd=lion;" << true << false;
    // With both passwords typed anew there is no old seal left to keep, and the first account can
    // no longer open either.
    QTest::newRow("las dos nuevas") << "nueva"
                                    << "DSN=ora;Uid=u;Pwd=lion;" << false << false;
}

// A program folder copied to another account or computer: its seals can't be
// opened there, and a save must not turn them into empty passwords for good.
void TstConfiguracion::selloDeOtraCuentaSeConserva()
{
    QFETCH(QString, claveNueva);
    QFETCH(QString, aliasNuevo);
    QFETCH(bool, conservaClave);
    QFETCH(bool, conservaPwd);

    Configuracion original = ConfiguracionPredeterminada();
    original.DirQuorvikBD = NuevaBase();
    original.AliasODBC = QStringLiteral("DSN=ora;Uid=u;Pwd=tiger;");
    DialogosGuion d;
    QVERIFY(!GrabaConfiguracion(original, Carpeta(), d));
    // Seals are different on each sealing, so finding these same characters after a later save
    // proves that they were carried over and not made again.
    const QString claveSellada = LineaDe(LeeDat(), QStringLiteral("claveBD"));
    const QString aliasSellado = LineaDe(LeeDat(), QStringLiteral("AliasODBC"));
    // Without a seal in the string the rest of the test would prove nothing.
    QVERIFY(aliasSellado.contains(QLatin1String("Pwd=QVK1:")));

    QTemporaryDir otraCuenta;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(otraCuenta.path()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^claveBD: el valor protegido no se puede")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^AliasODBC: el valor protegido no se puede")));
    EstadoInicio e = Estado();
    VentanaInicioGuion v;
    QVERIFY(!LeeConfiguracion(e, d, v));
    QVERIFY(e.cfg.claveBD.isEmpty());
    QCOMPARE(e.cfg.AliasODBC, QStringLiteral("DSN=ora;Uid=u;Pwd=;"));
    QVERIFY(d.cajas.isEmpty()); // nothing that would hold an unattended start
    for (const QString& txt : {e.cfg.AliasODBC, QString()}) {
        for (const qint16 tipo : {0, 1, 2, 3}) {
            e.cfg.tipoBDVX = tipo;
            // With kinds 0 to 2 the unreadable claveBD decides, whatever text is passed. With kind
            // 3 the connection text decides: the loaded AliasODBC, whose Pwd did not open, gives
            // true and an empty text gives false.
            QVERIFY2(ClaveVeltraIlegible(e.cfg, txt) == (tipo != 3 || !txt.isEmpty()), qPrintable(txt));
        }
    }
    // Back to kind 0, so that the last ClaveVeltraIlegible check depends on claveBD and not on the
    // connection string.
    e.cfg.tipoBDVX = 0;

    // In the rows that leave it empty this is no change, and an empty password over an unreadable
    // seal means "keep the seal".
    e.cfg.claveBD = claveNueva;
    if (!aliasNuevo.isEmpty())
        e.cfg.AliasODBC = aliasNuevo;
    QVERIFY(!GrabaConfiguracion(e.cfg, Carpeta(), d));
    QVERIFY(!GrabaConfiguracion(e.cfg, Carpeta(), d)); // a second save keeps them too
    const QByteArray grabado = LeeDat();
    QCOMPARE(LineaDe(grabado, QStringLiteral("claveBD")) == claveSellada, conservaClave);
    // An untouched string must come back as the same line. An edited one differs in its first
    // part, so the comparison looks for the old text from "Pwd=" to the end, seal and semicolon
    // included.
    if (aliasNuevo.isEmpty())
        QCOMPARE(LineaDe(grabado, QStringLiteral("AliasODBC")), aliasSellado);
    else
        QCOMPARE(LineaDe(grabado, QStringLiteral("AliasODBC"))
                     .contains(aliasSellado.mid(aliasSellado.indexOf(QLatin1String("Pwd=")))),
                 conservaPwd);
    QVERIFY(!grabado.contains("nueva") && !grabado.contains("lion"));
    // Once a new password is typed the setting is readable again; while the old seal is kept it
    // goes on being reported as unreadable.
    QCOMPARE(ClaveVeltraIlegible(e.cfg, e.cfg.AliasODBC), conservaClave);

    // A new password is sealed for the account that typed it ...
    if (conservaClave)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^claveBD: ")));
    // One warning per seal that was kept, as this account still can't open it; a password typed
    // here opens without one.
    if (conservaPwd)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^AliasODBC: ")));
    Configuracion aqui;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), aqui));
    if (!conservaClave)
        QCOMPARE(aqui.claveBD, claveNueva);
    if (!conservaPwd)
        QCOMPARE(aqui.AliasODBC, aliasNuevo);

    // ... and a kept seal still opens for the account that made it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
    // Seen from the first account the roles change: the new passwords are now the unreadable ones,
    // so the warnings are expected under the opposite conditions.
    if (!conservaClave)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^claveBD: ")));
    if (!conservaPwd)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^AliasODBC: ")));
    Configuracion alla;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(Carpeta()), alla));
    if (conservaClave)
        QCOMPARE(alla.claveBD, QStringLiteral("quillbark"));
    // The expected string is what the operator typed with the old password in its empty Pwd, such
    // as "DSN=otra;Uid=u;Pwd=tiger;". The edit made on one account and the password of the other
    // are both there.
    if (conservaPwd)
        QCOMPARE(alla.AliasODBC,
                 aliasNuevo.isEmpty()
                     ? original.AliasODBC
                     : QString(aliasNuevo).replace(QLatin1String("Pwd=;"), QLatin1String("Pwd=tiger;")));
}

// Makes a main with a QCoreApplication, so the tests run without a display. The class is declared
// in a .cpp, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstConfiguracion)
#include "tst_configuracion.moc"
