/*
 * Runs EjecutaComunicacion from start to end on a test bench and checks the log, the window
 * labels, the punches delivered and the saves of the configuration. BancoCorrida supplies the
 * configuration, a recording window, scripted dialogs and a clock whose time shows in the log as
 * 07/12/2009 20:10:18. By default a fake connection factory takes the calls; some tests put in the
 * real factory or the real writers to reach actual files and databases. Expected logs are built
 * from the shared pieces Apertura and Vinculos, cut where a run is meant to stop.
 */
#include "BancoCorrida.h"
#include "Servidores.h"
#include "TablaParadox.h"
#include "comun/BaseLocal.h"
#include "comun/Formatos.h"
#include "configuracion/Configuracion.h"
#include "configuracion/EstadoInicio.h"
#include "corrida/Corrida.h"
#include "corrida/EscritoresCorrida.h"
#include "corrida/FabricaConexiones.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <cerrno>
#include <cstring>

// The tests compare whole log lines, so a changed word, space or line order in the run breaks
// them. Each test builds its own bench, and no state passes between them.
class TstCorrida : public QObject
{
    Q_OBJECT

private slots:
    void sinDestinoOnceLineasYNadaGuardado_data();
    void sinDestinoOnceLineasYNadaGuardado();
    void rotacion_data();
    void rotacion();
    void abortaPorArchivosDeOrvo_data();
    void abortaPorArchivosDeOrvo();
    void sinRegistraConLaFabricaReal();
    void registraQueNoCierraEsFalloDeConexion();
    void falloGenericoAlAbrirVeltra_data();
    void falloGenericoAlAbrirVeltra();
    void destinosQueNoAbrenSiguenVinculados();
    void origenDesconocidoCierraYGuarda();
    void penVacioEsperaYDetiene();
    void sinLogNoHayCorrida();
    void claveNuncaEnArchivosNiEtiquetas();
    void claveDeOtraCuentaSeDiceEnElLog_data();
    void claveDeOtraCuentaSeDiceEnElLog();
    void penConLosEscritoresReales();
    void carpetaDeExportacionQueFaltaDiceElMotivo();
    void penQueEsLaExportacionNoSeLee();
    void programaGuardaLaConfiguracion_data();
    void programaGuardaLaConfiguracion();

private:
    static QString Fechada(const QString& texto) { return QStringLiteral("07/12/2009 20:10:18") + texto; }
    static QStringList Apertura();
    static QStringList Vinculos();
    // An absent file and an empty one both give an empty array, so callers that need to tell them
    // apart check QFile::exists.
    static QByteArray Lee(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // registra.db and the INI file where the Orvo checks look for them.
    static void PreparaOrvo(BancoCorrida& b);
};

// The three lines that open a log with no rotation, the second of them blank. The first ends in a
// space that is part of the expected text.
QStringList TstCorrida::Apertura()
{
    return {Fechada(QStringLiteral(" Apertura normal archivo log. ")), QString(),
            Fechada(QStringLiteral("= Comienza proceso"))};
}

// The eight linking lines of a run that passes every destination, written even for those not
// linked. Only the text file has a separate "Fin" line; the other three repeat their starting line
// at the end. That fixes the cuts used below: mid(0, 3) stops after the first orvo line and mid(0,
// 5) after the first veltra line.
QStringList TstCorrida::Vinculos()
{
    return {Fechada(QStringLiteral(" > Vinculando archivo txt")),
            Fechada(QStringLiteral(" > Fin vinculando archivo txt")),
            Fechada(QStringLiteral(" > Vinculando orvo")),
            Fechada(QStringLiteral(" > Vinculando orvo")),
            Fechada(QStringLiteral(" > Vinculando veltra control")),
            Fechada(QStringLiteral(" > Vinculando veltra control")),
            Fechada(QStringLiteral(" > Vinculando q73w")),
            Fechada(QStringLiteral(" > Vinculando q73w"))};
}

void TstCorrida::PreparaOrvo(BancoCorrida& b)
{
    b.cfg.LinkORVO = 1;
    b.cfg.DirORVO = b.Ruta(QStringLiteral("orvo"));
    b.cfg.DirINIorvo = b.Ruta(QStringLiteral("orvo/orvo.ini"));
    // The content is not a Paradox table. It is enough for the tests with the fake factory, which
    // only need the file to exist; registraQueNoCierraEsFalloDeConexion overwrites it with a real
    // one.
    EscribeArchivo(b.cfg.DirORVO + QStringLiteral("/registra.db"), "px");
    EscribeArchivo(b.cfg.DirINIorvo, "[Orvo]\r\nUltimaLectura=01/01/2009 00:00\r\n");
}

void TstCorrida::sinDestinoOnceLineasYNadaGuardado_data()
{
    QTest::addColumn<qint16>("automatico");
    QTest::addColumn<qint16>("origen");
    QTest::addColumn<QStringList>("sucesos"); // after the opening's announcement
    // Two separate rules ask the window to stop: a manual run, and a run whose origin is the PEN
    // file, which waits 5 first. An automatic run from another origin leaves the window alone.
    QTest::newRow("manual") << qint16(0) << qint16(0) << QStringList{QStringLiteral("detener")};
    QTest::newRow("automatico") << qint16(1) << qint16(1) << QStringList();
    QTest::newRow("pen") << qint16(1) << qint16(2)
                         << QStringList{QStringLiteral("espera:5"), QStringLiteral("detener")};
}

void TstCorrida::sinDestinoOnceLineasYNadaGuardado()
{
    QFETCH(qint16, automatico);
    QFETCH(qint16, origen);
    QFETCH(QStringList, sucesos);
    BancoCorrida b;
    b.cfg.Automatico = automatico;
    b.cfg.Origen = origen;
    b.ventana.lblLastDate = QStringLiteral("Ultimo proceso: x");
    EjecutaComunicacion(b.dep);

    const QStringList lineas = b.LineasLog();
    // 3 opening lines plus 8 linking lines. With no destination the run ends there, before it
    // evaluates the origin, so nothing is saved and no connection is requested.
    QCOMPARE(lineas.size(), 11);
    QCOMPARE(lineas, Apertura() + Vinculos());
    QCOMPARE(b.guardados, 0);
    QVERIFY(b.entregas.isEmpty());
    QVERIFY(b.fabrica.llamadas.isEmpty());
    QCOMPARE(b.ventana.repintados, QStringList{QStringLiteral("Estableciendo vinculos ...")});
    // The icon text is the last-run label, a space and the current lblinfo.
    QCOMPARE(b.ventana.textoIcono, QStringLiteral("Ultimo proceso: x Estableciendo vinculos ..."));
    QCOMPARE(b.ventana.sucesos, QStringList{QStringLiteral("lblinfo:Estableciendo vinculos ...")} + sucesos);
}

void TstCorrida::rotacion_data()
{
    QTest::addColumn<bool>("exportacion"); // the export file, else the run log
    QTest::addColumn<int>("tamano");
    QTest::addColumn<bool>("rota");
    // The limit is exclusive: a file of exactly 300000 bytes is kept, and one more byte renames
    // it.
    QTest::newRow("log 300000") << false << 300000 << false;
    QTest::newRow("log 300001") << false << 300001 << true;
    QTest::newRow("exportacion 300000") << true << 300000 << false;
    QTest::newRow("exportacion 300001") << true << 300001 << true;
}

void TstCorrida::rotacion()
{
    QFETCH(bool, exportacion);
    QFETCH(int, tamano);
    QFETCH(bool, rota);
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("export/fichadas.txt"));
    const QString ruta = exportacion ? b.cfg.DirTXT : b.RutaLog();
    const QByteArray viejo(tamano, 'x');
    EscribeArchivo(ruta, viejo);
    // A copy from earlier the same day stays; the new one takes the next name.
    EscribeArchivo(ruta + QStringLiteral("-2009.12.07"), "copia anterior");
    EjecutaComunicacion(b.dep);

    const QByteArray ahora = Lee(ruta);
    // Without rotation the old bytes remain at the start and the run adds after them; with
    // rotation the name belongs to a new file.
    QCOMPARE(ahora.startsWith(viejo), !rota);
    QCOMPARE(Lee(ruta + QStringLiteral("-2009.12.07")), QByteArray("copia anterior"));
    // When nothing was rotated this file does not exist, which Lee also returns as an empty array.
    QCOMPARE(Lee(ruta + QStringLiteral("-2009.12.07-2")), rota ? viejo : QByteArray());
    const QString primera = Formatos::De1252(Lee(b.RutaLog())).section(QStringLiteral("\r\n"), 0, 0);
    // The old content has no line break, so the opening line lands right behind the 300000 letters
    // and the first line holds both.
    if (!exportacion)
        QCOMPARE(primera,
                 rota ? Fechada(QStringLiteral(" Apertura archivo log. Se renombio por tamano maximo"))
                      : QString(tamano, QLatin1Char('x')) + Fechada(QStringLiteral(" Apertura normal archivo log. ")));
    else
        QCOMPARE(ahora.size(), rota ? 0 : tamano); // nothing was read, so nothing was exported
    QVERIFY(b.ventana.repintados.contains(QStringLiteral("Archivo de Texto OK...")));
}

void TstCorrida::abortaPorArchivosDeOrvo_data()
{
    QTest::addColumn<bool>("conRegistra");
    QTest::addColumn<QString>("ini"); // relative to the program folder; "" leaves DirINIorvo empty
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("lblinfo");
    const QString sinRegistra = QStringLiteral(
        "Error de configuracion. No la tabla de registraciones 'registra.db' de la base de datos de ORVO.");
    const QString sinIni =
        QStringLiteral("Error de configuracion. No se encuentra el archivo INI definido para ORVO .");
    QTest::newRow("sin registra.db") << false << QStringLiteral("orvo/orvo.ini") << sinRegistra
                                     << QStringLiteral("Error en la tabla registra.db");
    QTest::newRow("DirINIorvo vacio") << true << QString() << sinIni
                                      << QStringLiteral("No se encuentra el archivo INI definido para ORVO");
    QTest::newRow("INI que no esta") << true << QStringLiteral("orvo/otro.ini") << sinIni
                                     << QStringLiteral("No se encuentra el archivo INI definido para ORVO");
}

void TstCorrida::abortaPorArchivosDeOrvo()
{
    QFETCH(bool, conRegistra);
    QFETCH(QString, ini);
    QFETCH(QString, linea);
    QFETCH(QString, lblinfo);
    BancoCorrida b;
    PreparaOrvo(b);
    // PreparaOrvo leaves a complete setup, and each row then takes away one piece of it, so only
    // that piece can cause the stop.
    if (!conRegistra)
        QVERIFY(QFile::remove(b.cfg.DirORVO + QStringLiteral("/registra.db")));
    b.cfg.DirINIorvo = ini.isEmpty() ? QString() : b.Ruta(ini);
    // Another destination is linked and a PEN file with a valid punch is waiting, so the empty
    // deliveries show that a bad Orvo setup ends the whole run and not only its own part.
    b.cfg.LinkTXT = 1;
    b.cfg.LinkVX = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("fichadas.txt"));
    b.cfg.Automatico = 0;
    b.cfg.Origen = 2;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen.txt"));
    EscribeArchivo(b.cfg.ArchivoPen, "3\t2009-12-07 20:10:18\t1\t0\r\n");
    EjecutaComunicacion(b.dep);

    // The run stops between the two orvo lines, so the error line stands where the second one
    // would be.
    QCOMPARE(b.LineasLog(), Apertura() + Vinculos().mid(0, 3) + QStringList{linea});
    QCOMPARE(b.ventana.lblinfo, lblinfo);
    QCOMPARE(b.guardados, 0);
    QVERIFY(b.entregas.isEmpty());
    QCOMPARE(b.fabrica.llamadas, QStringList{QStringLiteral("orvo")}); // Veltra Control is never reached
    // The export file was opened (so created) and closed with the run; the stop rules still apply.
    QVERIFY(QFile::exists(b.cfg.DirTXT));
    // Manual and PEN at once, so both stop rules act: the stop of the manual run first, then the
    // wait and the stop of the PEN file.
    QCOMPARE(b.ventana.sucesos.mid(b.ventana.sucesos.size() - 3),
             (QStringList{QStringLiteral("detener"), QStringLiteral("espera:5"), QStringLiteral("detener")}));
    // lblLastDate is empty here, so the icon text begins with the joining space.
    QCOMPARE(b.ventana.textoIcono, QLatin1Char(' ') + lblinfo);
}

// The Orvo folder opens without its table: the table check alone speaks, with
// no connection failure before it.
void TstCorrida::sinRegistraConLaFabricaReal()
{
    BancoCorrida b;
    PreparaOrvo(b);
    QVERIFY(QFile::remove(b.cfg.DirORVO + QStringLiteral("/registra.db")));
    FabricaConexionesReal real;
    // The same bench with another factory: the configuration, window and log are still read
    // through b afterwards.
    DependenciasCorrida dep = b.ConFabrica(real);
    EjecutaComunicacion(dep);

    QCOMPARE(b.LineasLog(),
             Apertura() + Vinculos().mid(0, 3) +
                 QStringList{QStringLiteral("Error de configuracion. No la tabla de registraciones 'registra.db' de "
                                            "la base de datos de ORVO.")});
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("Error en la tabla registra.db"));
    // The real factory must not report the folder as a failed connection; otherwise the operator
    // would see two different causes for one missing table.
    QVERIFY(!b.ventana.repintados.contains(QStringLiteral("Error de conexion con base de datos de ORVO.")));
    QCOMPARE(b.guardados, 0);
}

// A registra.db whose record size does not match its fields: the run's Orvo
// connection fails as any other, and pxlib never writes into the table.
void TstCorrida::registraQueNoCierraEsFalloDeConexion()
{
    BancoCorrida b;
    PreparaOrvo(b);
    const QString tabla = b.cfg.DirORVO + QStringLiteral("/registra.db");
    // Crea returns an empty text when the table was written, and the reason otherwise.
    QCOMPARE(TablaParadox::Crea(tabla, TablaParadox::Registra8()), QString());
    QByteArray malformada = Lee(tabla);
    // The record size is in the first bytes of the header, low byte first, so changing byte 0
    // turns 47 into 7.
    malformada[0] = 7; // the record size, 47 for these fields
    EscribeArchivo(tabla, malformada);
    b.dep.escritores = EscritoresReales();
    // The real writers store punches in this database, so it has to exist before the run.
    QVERIFY(!CreaBaseLocalVacia(b.cfg.DirQuorvikBD));
    b.cfg.Origen = 2;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen.txt"));
    EscribeArchivo(b.cfg.ArchivoPen, "3\t2009-12-07 20:10:18\t1\t0\r\n");
    FabricaConexionesReal real;
    DependenciasCorrida dep = b.ConFabrica(real);
    EjecutaComunicacion(dep);

    const QStringList lineas = b.LineasLog();
    QVERIFY2(lineas.contains(QStringLiteral("  Error de conexion con base de datos de ORVO.")),
             qPrintable(lineas.join(QLatin1Char('\n'))));
    // The OK label is shown all the same, so the label history alone does not tell whether Orvo
    // opened; the log line above does.
    QVERIFY(b.ventana.historiaLblInfo.contains(QStringLiteral("Conexion con Orvo OK...")));
    QCOMPARE(Lee(tabla), malformada);
    ConexionLocal c(b.cfg.DirQuorvikBD);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral("select count(*) from fichadas")));
    QVERIFY(q.next());
    // The punch still reaches the local table: a broken destination does not lose what was read.
    QCOMPARE(q.value(0).toInt(), 1);
}

void TstCorrida::falloGenericoAlAbrirVeltra_data()
{
    QTest::addColumn<bool>("conOrvo");
    QTest::newRow("sin orvo: se detiene") << false;
    QTest::newRow("con orvo: sigue") << true;
}

void TstCorrida::falloGenericoAlAbrirVeltra()
{
    QFETCH(bool, conOrvo);
    BancoCorrida b;
    if (conOrvo)
        PreparaOrvo(b);
    b.cfg.LinkVX = 1;
    b.cfg.LinkQ73 = 1;
    // No reader belongs to origin 7, so the run only evaluates the origin and closes; what the log
    // shows comes from the linking alone.
    b.cfg.Origen = 7;
    b.fabrica.falloVeltra = Fallo::de(Fallo::Generico, QStringLiteral("no se pudo conectar"));
    EjecutaComunicacion(b.dep);

    const QStringList v = Vinculos();
    // Without Orvo a generic failure on opening Veltra Control stops the run on the spot: the log
    // ends after the first veltra line, Q73 is never requested and nothing is saved.
    if (!conOrvo) {
        const QStringList parada{QStringLiteral("Error: -2147467259. no se pudo conectar"),
                                 Fechada(QStringLiteral("= Proceso detenido por el error anterior"))};
        QCOMPARE(b.LineasLog(), Apertura() + v.mid(0, 5) + parada);
        QCOMPARE(b.ventana.historiaLblInfo.last(), QStringLiteral("Proceso detenido. Error: -2147467259"));
        QCOMPARE(b.fabrica.llamadas, QStringList{QStringLiteral("veltra")});
        QCOMPARE(b.guardados, 0);
    } else {
        // With Orvo linked the same failure is logged with the ORVO text, between the two veltra
        // lines, and the run goes on to Q73, evaluates the origin and saves.
        QCOMPARE(b.LineasLog(), Apertura() + v.mid(0, 5) +
                                    QStringList{QStringLiteral("  Error de conexion con base de datos de ORVO.")} +
                                    v.mid(5) + QStringList{Fechada(QStringLiteral(" > Evaluando origen de fichadas"))});
        QCOMPARE(b.fabrica.llamadas,
                 (QStringList{QStringLiteral("orvo"), QStringLiteral("veltra"), QStringLiteral("q73")}));
        QCOMPARE(b.guardados, 1);
        QVERIFY(b.ventana.repintados.contains(QStringLiteral("Error de conexion con base de datos de ORVO.")));
    }
}

void TstCorrida::destinosQueNoAbrenSiguenVinculados()
{
    BancoCorrida b;
    b.cfg.LinkQ73 = 1;
    b.cfg.LinkVX = 1;
    b.cfg.Origen = 2;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen.txt"));
    EscribeArchivo(b.cfg.ArchivoPen, "3\t2009-12-07 20:10:18\t1\t0\r\n");
    // Unlike the generic failure in falloGenericoAlAbrirVeltra, a rejected login does not stop a
    // run without Orvo. Its own text goes to the log and the linking continues.
    b.fabrica.falloVeltra = Fallo::de(Fallo::LoginRechazado, QStringLiteral("login"));
    b.fabrica.falloQ73 = Fallo::de(Fallo::Generico, QStringLiteral("no abre"));
    EjecutaComunicacion(b.dep);

    const QStringList lineas = b.LineasLog();
    QVERIFY(lineas.contains(QStringLiteral("Error: -2147217843. login")));
    QVERIFY(lineas.contains(QStringLiteral("  Error de conexion con base de datos Q73win")));
    // As with Orvo, the OK labels appear even for connections that failed, so they are no proof of
    // an open destination.
    QVERIFY(b.ventana.historiaLblInfo.contains(QStringLiteral("Concexion con Veltra Control OK...")));
    QVERIFY(b.ventana.historiaLblInfo.contains(QStringLiteral("Concexion con Q73Win OK...")));
    // The punch is stored locally, and no destination whose connection failed counts it written.
    QCOMPARE(b.Entregadas(QStringLiteral("local")).size(), 1);
    QVERIFY(b.Entregadas(QStringLiteral("veltra")).isEmpty());
    QVERIFY(b.Entregadas(QStringLiteral("q73")).isEmpty());
    // A destination counts the punches it really wrote; a failed connection leaves its total at 0
    // although one punch was read.
    QCOMPARE(lineas.last(), QStringLiteral("    - Resultados: VX: 0. Txt: 0"));
    QCOMPARE(b.guardados, 1);
}

void TstCorrida::origenDesconocidoCierraYGuarda()
{
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("fichadas.txt"));
    // No reader belongs to origin 3. The run still links its destination, evaluates the origin,
    // closes and saves once, but writes no results line.
    b.cfg.Origen = 3;
    EjecutaComunicacion(b.dep);
    QCOMPARE(b.LineasLog(),
             Apertura() + Vinculos() + QStringList{Fechada(QStringLiteral(" > Evaluando origen de fichadas"))});
    QCOMPARE(b.guardados, 1);
    QVERIFY(b.entregas.isEmpty());
    QCOMPARE(b.ventana.detenciones, 0);
}

void TstCorrida::penVacioEsperaYDetiene()
{
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("fichadas.txt"));
    b.cfg.Origen = 2;
    b.cfg.Automatico = 0;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen.txt"));
    EscribeArchivo(b.cfg.ArchivoPen, QByteArray());
    EjecutaComunicacion(b.dep);
    QVERIFY(b.entregas.isEmpty());
    // The time of the last run is renewed even when the file held no punches.
    QCOMPARE(b.cfg.LastDate, QStringLiteral("07/12/2009 20:10:18"));
    QCOMPARE(b.LineasLog().last(), QStringLiteral("    - Resultados: VX: 0. Txt: 0"));
    QCOMPARE(b.esperas, QList<qint16>{5});
    // Saved in the close-down, then the manual stop, then the PEN file's wait and stop.
    QCOMPARE(b.ventana.sucesos.mid(b.ventana.sucesos.size() - 5),
             (QStringList{QStringLiteral("lblinfo:VX: 0. Txt: 0"), QStringLiteral("guarda"), QStringLiteral("detener"),
                          QStringLiteral("espera:5"), QStringLiteral("detener")}));
    QCOMPARE(b.ventana.textoIcono, QStringLiteral(">> 07/12/2009 20:10:18. Origen: PEN VX: 0. Txt: 0"));
}

void TstCorrida::sinLogNoHayCorrida()
{
    BancoCorrida b;
    // The log goes into the program folder, so a folder that does not exist makes opening it fail.
    b.dep.carpetaPrograma = b.Ruta(QStringLiteral("no-existe"));
    b.cfg.LinkTXT = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("fichadas.txt"));
    b.cfg.Automatico = 0;
    EjecutaComunicacion(b.dep);
    // The log is opened before any destination, so without it the export file is not even created.
    // The manual stop still happens once.
    QVERIFY(!QFile::exists(b.cfg.DirTXT));
    QCOMPARE(b.guardados, 0);
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("No se pudo abrir el archivo quorvik.log"));
    QCOMPARE(b.ventana.detenciones, 1);
}

void TstCorrida::claveNuncaEnArchivosNiEtiquetas()
{
    // The password holds a semicolon and a closing brace, both special in an ODBC connection
    // string. There the value is wrapped in braces and its own brace is doubled, so the raw and
    // the quoted forms differ and both have to be hidden.
    const QString clave = QStringLiteral("p;w}d");
    BancoCorrida b;
    b.cfg.userBD = QStringLiteral("quorvik");
    b.cfg.claveBD = clave;
    b.cfg.tipoBDVX = 3;
    b.cfg.LinkVX = 1;
    b.cfg.LinkTXT = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("export/fichadas.txt"));
    QVERIFY(QDir().mkpath(b.Ruta(QStringLiteral("export"))));
    b.cfg.Origen = 2;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen.txt"));
    EscribeArchivo(b.cfg.ArchivoPen, "3\t2009-12-07 20:10:18\t1\t0\r\n");
    b.ventana.txtODBC = QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Uid=quorvik;Pwd={p;w}}d};");
    // A driver that answers with what it was handed.
    b.fabrica.falloVeltra =
        Fallo::de(Fallo::LoginRechazado, QStringLiteral("conexion rechazada: ") + b.ventana.txtODBC +
                                             QStringLiteral(" (") + clave + QLatin1Char(')'));
    EjecutaComunicacion(b.dep);

    // The factory gets the connection text whole; the masking applies to what is written or shown,
    // not to what is used to connect.
    QCOMPARE(b.fabrica.txtRecibido, b.ventana.txtODBC);
    // The full connection text and the bare password are each replaced by four asterisks, and the
    // rest of the driver's message stays readable.
    QVERIFY(b.LineasLog().contains(QStringLiteral("Error: -2147217843. conexion rechazada: **** (****)")));
    int archivos = 0;
    // Searches every file the run left in the folder and its subfolders, except the PEN file,
    // which the test wrote itself.
    for (QDirIterator it(b.Carpeta(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString ruta = it.next();
        if (ruta == b.cfg.ArchivoPen)
            continue;
        ++archivos;
        const QByteArray bytes = Lee(ruta);
        // The fragment ends at the first closing brace, so it matches the raw password and the one
        // with the brace doubled.
        QVERIFY2(!bytes.contains("p;w}"), qPrintable(ruta));
        QVERIFY2(!bytes.contains("Pwd="), qPrintable(ruta));
    }
    // Keeps the loop from passing by finding nothing to look at.
    QVERIFY(archivos >= 2); // the log and the export file
    QStringList mostrado = b.ventana.historiaLblInfo;
    mostrado << b.ventana.lblLastDate << b.ventana.textoIcono;
    for (const auto& c : b.dialogos.cajas)
        mostrado << c.texto << c.titulo;
    for (const QString& t : mostrado)
        QVERIFY2(!t.contains(QStringLiteral("p;w}")) && !t.contains(QStringLiteral("Pwd=")), qPrintable(t));
}

void TstCorrida::claveDeOtraCuentaSeDiceEnElLog_data()
{
    QTest::addColumn<bool>("ilegible");
    QTest::newRow("sellada en otra cuenta") << true;
    QTest::newRow("clave de esta cuenta") << false;
}

// The real Firebird server, asked with the password a copied Quorvik.dat left:
// the log and the label say why it refuses, not only that it did.
void TstCorrida::claveDeOtraCuentaSeDiceEnElLog()
{
    QUORVIK_REQUIERE_FIREBIRD();
    QFETCH(bool, ilegible);
    const Servidores::Firebird fb = Servidores::DatosFirebird();
    BancoCorrida b;
    b.cfg.LinkVX = 1;
    b.cfg.tipoBDVX = 0;
    b.cfg.DirVX = fb.host + QLatin1Char(':') + fb.base;
    b.cfg.userBD = fb.usuario;
    // An origin without a reader, so the run does nothing beyond the connection attempt.
    b.cfg.Origen = 7;
    if (ilegible) {
        // The state after reading a password sealed elsewhere: the usable one is empty and the
        // sealed text is kept apart in claveBDIlegible.
        b.cfg.claveBD.clear();
        b.cfg.claveBDIlegible = QStringLiteral("QVK1:") + QString(80, QLatin1Char('a'));
    } else {
        b.cfg.claveBD = fb.clave;
    }
    FabricaConexionesReal real;
    DependenciasCorrida dep = b.ConFabrica(real);
    EjecutaComunicacion(dep);

    const QStringList lineas = b.LineasLog();
    const QString aviso = AvisoClaveIlegible();
    const QString fallo = QStringLiteral("  > No se pudo conectar con Veltra Control: su clave fue protegida por otra "
                                         "cuenta de usuario u otro equipo.");
    QCOMPARE(lineas.contains(QStringLiteral("  > ") + aviso), ilegible);
    QCOMPARE(lineas.contains(fallo), ilegible);
    QCOMPARE(b.ventana.historiaLblInfo.contains(aviso), ilegible);
    QVERIFY(b.dialogos.cajas.isEmpty());
    // The starting and ending lines are identical, and indexOf finds the first. The lines after it
    // belong to the connection attempt.
    const qsizetype vinculo = lineas.indexOf(Fechada(QStringLiteral(" > Vinculando veltra control")));
    QVERIFY(vinculo >= 0);
    // value returns an empty text past the end of the list, so a log that is too short fails the
    // comparison instead of stopping the test program.
    if (ilegible) {
        // The notice before the attempt, the cause right after the refusal.
        QCOMPARE(lineas.value(vinculo + 1), QStringLiteral("  > ") + aviso);
        QCOMPARE(lineas.value(vinculo + 2), fallo);
        QVERIFY2(lineas.value(vinculo + 3).startsWith(QLatin1String("Error: ")),
                 qPrintable(lineas.join(QLatin1Char('\n'))));
    } else {
        // With a readable password the ending line follows at once, so neither a notice nor an
        // error came between them.
        QCOMPARE(lineas.value(vinculo + 1), Fechada(QStringLiteral(" > Vinculando veltra control")));
    }
}

void TstCorrida::penQueEsLaExportacionNoSeLee()
{
    BancoCorrida b;
    b.dep.escritores = EscritoresReales();
    QVERIFY(!CreaBaseLocalVacia(b.cfg.DirQuorvikBD));
    b.cfg.LinkTXT = 1;
    b.cfg.Origen = 2;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen.txt"));
    // The same file written another way: comparing the two paths as plain text would not notice
    // it. The folder "otra" is created below because the system needs it to resolve the path.
    b.cfg.DirTXT = b.Ruta(QStringLiteral("otra/../pen.txt"));
    QVERIFY(QDir(b.Carpeta()).mkdir(QStringLiteral("otra")));
    const QByteArray pen("3\t2009-12-07 20:10:18\t1\t0\r\n4\t2009-12-07 20:40:00\t2\t1\r\n");
    EscribeArchivo(b.cfg.ArchivoPen, pen);
    EjecutaComunicacion(b.dep);

    // Opening the file for export could have rotated it or added to it, so the source has to be
    // intact to the byte.
    QCOMPARE(Lee(b.cfg.ArchivoPen), pen);
    // The run stops before the "Fin" line of the text file, so Vinculos cannot be used and the two
    // lines are written out.
    const QStringList esperado =
        Apertura() + QStringList{Fechada(QStringLiteral(" > Vinculando archivo txt")),
                                 QStringLiteral("Error de configuracion. El archivo de texto de salida es el "
                                                "archivo PEN de origen.")};
    QCOMPARE(b.LineasLog(), esperado);
    QCOMPARE(b.ventana.lblinfo,
             QStringLiteral("El archivo de texto de salida es el archivo PEN de origen. Verifique."));
    QCOMPARE(b.guardados, 0);
    QCOMPARE(b.esperas, QList<qint16>{5}); // the PEN run still ends with its wait and stop
}

void TstCorrida::penConLosEscritoresReales()
{
    BancoCorrida b;
    b.dep.escritores = EscritoresReales();
    QVERIFY(!CreaBaseLocalVacia(b.cfg.DirQuorvikBD));
    b.cfg.LinkTXT = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("fichadas.txt"));
    b.cfg.Origen = 2;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen.txt"));
    // Two whole punches, with a stray comma after the first and a blank line between them. The run
    // must log two entries as omitted and still read the second punch.
    EscribeArchivo(b.cfg.ArchivoPen, "3\t2009-12-07 20:10:18\t1\t0,\r\n\r\n4\t2009-12-07 20:40:00\t2\t1\r\n");
    EjecutaComunicacion(b.dep);

    // Only the two whole punches reach the local table and the export file.
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 0. Txt: 2"));
    const QByteArray exportado = Lee(b.cfg.DirTXT);
    QCOMPARE(exportado.count("\r\n"), 2);
    // The export carries hours and minutes only: 20:10:18 is written as 20:10.
    QVERIFY(exportado.contains(" 07/12/2009 20:10 ") && exportado.contains(" 07/12/2009 20:40 "));
    ConexionLocal c(b.cfg.DirQuorvikBD);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral("select fichada_numero from fichadas order by fichada_hora")));
    QStringList tarjetas;
    while (q.next())
        tarjetas << q.value(0).toString();
    QCOMPARE(tarjetas, (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    // An empty query takes the place of the finished one and lets go of its result before the
    // connection closes.
    q = QSqlQuery();
    QCOMPARE(b.LineasLog().filter(QStringLiteral("Se omite")).size(), 2);
}

// The export file's folder is missing: every punch's line names the failure
// with the system's own words, never "Unknown error".
void TstCorrida::carpetaDeExportacionQueFaltaDiceElMotivo()
{
    BancoCorrida b;
    b.dep.escritores = EscritoresReales();
    QVERIFY(!CreaBaseLocalVacia(b.cfg.DirQuorvikBD));
    b.cfg.LinkTXT = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("no-existe/fichadas.txt"));
    b.cfg.Origen = 2;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen.txt"));
    EscribeArchivo(b.cfg.ArchivoPen, "3\t2009-12-07 20:10:18\t1\t0\r\n4\t2009-12-07 20:40:00\t2\t1\r\n");
    EjecutaComunicacion(b.dep);

    const QStringList lineas = b.LineasLog();
    // The failure is announced once while linking, and the destination stays linked, so each of
    // the two punches then logs its own error.
    QVERIFY(lineas.contains(QStringLiteral("  Error de vinculo de datos. Verifique destino 'Archivo de texto'.")));
    const QStringList porFichada = lineas.filter(QStringLiteral(" >> grabando en archivo reloj se produjo el error: "));
    QCOMPARE(porFichada.size(), 2);
    // The expected reason is taken from the system at run time, so the test holds whatever
    // language its messages are in.
    const QString sistema = QString::fromLocal8Bit(std::strerror(ENOENT));
    for (const QString& l : porFichada) {
        QCOMPARE(l, QStringLiteral(" >> grabando en archivo reloj se produjo el error: 76 No se encontro la ruta de "
                                   "acceso (") +
                        sistema + QLatin1Char(')'));
    }
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 0. Txt: 0"));
}

void TstCorrida::programaGuardaLaConfiguracion_data()
{
    QTest::addColumn<qint16>("linkTXT");
    QTest::newRow("sin destino: no guarda") << qint16(0);
    QTest::newRow("con destino: guarda al cerrar") << qint16(1);
}

void TstCorrida::programaGuardaLaConfiguracion()
{
    QFETCH(qint16, linkTXT);
    BancoCorrida b;
    // Here the configuration is the one in estado, not b.cfg; the bench only lends its folder,
    // window, dialogs, clock and factory.
    EstadoInicio estado;
    estado.carpetaPrograma = b.Carpeta();
    estado.cfg = ConfiguracionPredeterminada();
    estado.cfg.DirQuorvikBD = b.Ruta(QStringLiteral("quorvik.mdb"));
    QVERIFY(!CreaBaseLocalVacia(estado.cfg.DirQuorvikBD));
    estado.cfg.LinkTXT = linkTXT;
    estado.cfg.DirTXT = b.Ruta(QStringLiteral("fichadas.txt"));
    // This origin reads nothing, so whether the file is saved depends on having a destination and
    // not on the punches.
    estado.cfg.Origen = 3;
    estado.cfg.LastLogId = QStringLiteral("44123");
    TablaRegistradores registradores;
    DependenciasCorrida dep = DependenciasDelPrograma(estado, registradores, b.ventana, b.dialogos, b.reloj, b.fabrica);
    QCOMPARE(dep.NombreDSN, QStringLiteral("Quorvik"));
    // The addresses are compared because the run must work on the caller's own table, not on a
    // copy of it.
    QCOMPARE(&dep.registradores, &registradores);
    EjecutaComunicacion(dep);
    const QString dat = RutaArchivoConfiguracion(b.Carpeta());
    // Nothing wrote this file beforehand, so its existence alone shows whether the run saved.
    QCOMPARE(QFile::exists(dat), linkTXT != 0);
    // The value set in memory above must come back from the file, which shows that the save used
    // estado's configuration.
    if (linkTXT)
        QVERIFY(Lee(dat).contains("LastLogId=44123"));
    QVERIFY(b.dialogos.cajas.isEmpty());
}

QTEST_GUILESS_MAIN(TstCorrida)
#include "tst_corrida.moc"
