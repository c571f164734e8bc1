/*
 * Runs OrigenAtt2000 against a real ODBC data source and checks which rows reach the destinations,
 * how LastLogId moves and what the window and the log say. initTestCase writes a private ODBC
 * configuration that points at one SQLite file; CreaBase rebuilds that file for a test, and the
 * origin then reads it through the data source. Most tests look at the deliveries recorded by
 * BancoCorrida, others put in their own or the real writers. The central rule is that LastLogId
 * must not pass a row that a required destination failed to store.
 */
#include "BancoCorrida.h"
#include "RegistradoresPrueba.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/Corrida.h"
#include "corrida/EscritoresCorrida.h"
#include "corrida/OrigenAtt2000.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/ExportTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The vendor's database through a real unixODBC data source "Quorvik" on the
// SQLite ODBC driver. The configuration is private to this process.
class TstOrigenAtt2000 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void soloFilasNuevasEnOrden_data();
    void soloFilasNuevasEnOrden();
    void sinFilasNuevas();
    void tarjetaConCerosComoTexto();
    void lastLogIdNoNumerico();
    void filasIlegiblesSeOmiten();
    void faltaLogId();
    void lastLogIdNoPasaDeLaFilaFallida_data();
    void lastLogIdNoPasaDeLaFilaFallida();
    void carpetaDeExportacionAusenteYLuegoPresente();
    void origenDeDatosInexistente_data();
    void origenDeDatosInexistente();

private:
    struct Fila
    {
        int logId;
        QString badge; // null when empty
        QString hora;  // null when empty
    };
    // Rebuilds the fixture behind the data source.
    void CreaBase(const QString& tipoCheckTime, const QList<Fila>& filas, bool conLogId = true);
    // Holds the ODBC configuration and the database file, and removes them when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // The path is fixed once in initTestCase, because odbc.ini names it; CreaBase replaces the
    // file behind it, not the path.
    QString m_base;
};

void TstOrigenAtt2000::initTestCase()
{
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")));
    // The system's own line for the driver, so its library is found as it is there.
    QString driver = QStringLiteral("libsqlite3odbc.so");
    // Looks for the Driver= line inside the [SQLite3] section. Any other section header turns
    // enSeccion off again, so another driver's library is not picked up. If the file or the entry
    // is absent, the plain library name set above stays in use.
    QFile sistema(QStringLiteral("/etc/odbcinst.ini"));
    if (sistema.open(QIODevice::ReadOnly)) {
        bool enSeccion = false;
        for (const QByteArray& l : sistema.readAll().split('\n')) {
            const QString linea = QString::fromUtf8(l).trimmed();
            if (linea.startsWith(QLatin1Char('[')))
                enSeccion = linea == QLatin1String("[SQLite3]");
            else if (enSeccion && linea.startsWith(QLatin1String("Driver=")))
                driver = linea.mid(7);
        }
    }
    m_base = m_dir.filePath(QStringLiteral("att2000.db"));
    EscribeArchivo(m_dir.filePath(QStringLiteral("odbcinst.ini")),
                   QStringLiteral("[SQLite3]\nDriver=%1\n").arg(driver).toUtf8());
    EscribeArchivo(m_dir.filePath(QStringLiteral("odbc.ini")),
                   QStringLiteral("[Quorvik]\nDriver=SQLite3\nDatabase=%1\n").arg(m_base).toUtf8());
    // ODBCSYSINI names the folder that holds odbcinst.ini, ODBCINI the data source file itself.
    // Both must be set before the first ODBC connection of the process, which is why this happens
    // in initTestCase.
    qputenv("ODBCSYSINI", QFile::encodeName(m_dir.path()));
    qputenv("ODBCINI", QFile::encodeName(m_dir.filePath(QStringLiteral("odbc.ini"))));
}

void TstOrigenAtt2000::CreaBase(const QString& tipoCheckTime, const QList<Fila>& filas, bool conLogId)
{
    // Starts from no file at all; otherwise the create table statements would fail on the tables
    // left by the test before.
    QFile::remove(m_base);
    {
        // The handle and the query live in this inner block so that both are gone before
        // removeDatabase, which warns and leaves queries unusable if the connection is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(m_base);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("create table USERINFO (USERID integer, BADGENUMBER varchar(24), NAME text)")));
        // The declared type of CHECKTIME decides whether the ODBC driver hands back a date and
        // time or a string. The second placeholder adds LOGID or leaves the table without it.
        QVERIFY(q.exec(QStringLiteral("create table CHECKINOUT (USERID integer, CHECKTIME %1, CHECKTYPE varchar(1), "
                                      "VERIFYCODE integer, SENSORID varchar(5)%2)")
                           .arg(tipoCheckTime, conLogId ? QStringLiteral(", LOGID integer") : QString())));
        // Each row gets a user of its own whose USERID equals the LOGID, so the two tables match
        // one to one even when a badge is repeated, as "9" is in one of the tests.
        for (const Fila& f : filas) {
            q.prepare(QStringLiteral("insert into USERINFO values (?, ?, 'x')"));
            q.addBindValue(f.logId);
            // A null QString is stored as SQL NULL, which is how a test asks for a row without a
            // card or, below, without a time.
            q.addBindValue(f.badge.isNull() ? QVariant() : QVariant(f.badge));
            QVERIFY(q.exec());
            q.prepare(conLogId ? QStringLiteral("insert into CHECKINOUT values (?, ?, ?, 1, ?, ?)")
                               : QStringLiteral("insert into CHECKINOUT values (?, ?, ?, 1, ?)"));
            q.addBindValue(f.logId);
            q.addBindValue(f.hora.isNull() ? QVariant() : QVariant(f.hora));
            q.addBindValue(f.logId % 2 ? QStringLiteral("I") : QStringLiteral("O"));
            q.addBindValue(QString::number(f.logId % 7));
            if (conLogId)
                q.addBindValue(f.logId);
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

void TstOrigenAtt2000::soloFilasNuevasEnOrden_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("tipoDevuelto"); // what the driver hands back for CHECKTIME
    QTest::newRow("fecha y hora") << QStringLiteral("datetime") << int(QMetaType::QDateTime);
    QTest::newRow("texto") << QStringLiteral("text") << int(QMetaType::QString);
}

void TstOrigenAtt2000::soloFilasNuevasEnOrden()
{
    QFETCH(QString, tipo);
    QFETCH(int, tipoDevuelto);
    // Inserted out of order: the query orders by LOGID.
    CreaBase(tipo, {{44005, QStringLiteral("42"), QStringLiteral("2009-12-07 20:15:00")},
                    {43999, QStringLiteral("9"), QStringLiteral("2009-12-06 08:00:00")},
                    {44000, QStringLiteral("9"), QStringLiteral("2009-12-06 08:01:00")},
                    {44001, QStringLiteral("7"), QStringLiteral("2009-12-07 20:10:18")},
                    {44002, QStringLiteral("00123"), QStringLiteral("2009-12-31 23:59:59")}});
    {
        // The fixture really exercises both shapes of CHECKTIME.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("sonda"));
        db.setDatabaseName(QStringLiteral("Quorvik"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("select CHECKTIME from CHECKINOUT")) && q.next());
        QCOMPARE(q.value(0).metaType().id(), tipoDevuelto);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sonda"));

    BancoCorrida b;
    b.cfg.LinkTXT = b.cfg.LinkVX = 1;
    b.cfg.DigitosTarjeta = 5;
    // The bound is exclusive: of the five rows, 43999 and 44000 are left out, and 44001, 44002 and
    // 44005 are read.
    b.cfg.LastLogId = QStringLiteral("44000");
    {
        auto ctx = b.Contexto();
        QVERIFY(ctx->ConexionVX.ParaAbrir().Abre(QStringLiteral("att-vx"),
                                                 ConexionSql::Datos::Sqlite(QStringLiteral(":memory:"))));
        OrigenAtt2000(*ctx);
        QCOMPARE(ctx->Leidas, 3);
    }
    QStringList leido;
    for (const Fichada& f : b.Entregadas(QStringLiteral("texto")))
        leido << QStringList{f.fechaHora, f.fecha, f.hora, f.tarjeta, f.registrador, f.evento}.join(QLatin1Char('|'));
    // The order is that of LOGID, not of time: 44002, punched on 31/12, comes before 44005 of
    // 07/12. With five digits card "7" becomes 00007, while 00123 already fits. fechaHora keeps
    // the seconds and hora drops them.
    QCOMPARE(leido, (QStringList{QStringLiteral("07/12/2009 20:10:18|07/12/2009|20:10|00007|6|I"),
                                 QStringLiteral("31/12/2009 23:59:59|31/12/2009|23:59|00123|0|O"),
                                 QStringLiteral("07/12/2009 20:15:00|07/12/2009|20:15|00042|3|I")}));
    QCOMPARE(b.Entregadas(QStringLiteral("veltra")).size(), 3);
    QVERIFY(b.Entregadas(QStringLiteral("local")).isEmpty()); // never stored locally
    QCOMPARE(b.cfg.LastLogId, QStringLiteral("44005"));
    // Not the time of the last row, which is 20:15:00; it is the same stamp that heads the log of
    // this run.
    QCOMPARE(b.cfg.LastDate, QStringLiteral("07/12/2009 20:10:18"));
    // One save for the whole run, not one per row.
    QCOMPARE(b.guardados, 1);
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 3. Txt: 3"));
    // The closing totals are put in the label without a repaint, so they are missing from this
    // list.
    QCOMPARE(b.ventana.repintados,
             (QStringList{QStringLiteral("Buscando nuevas fichadas ..."), QStringLiteral("Procesando registros ...")}));
    QCOMPARE(b.LineasLog(), (QStringList{QStringLiteral("07/12/2009 20:10:18 >> origen att2000"),
                                         QStringLiteral("  > Desde BD. Primer LogId= 44001"),
                                         QStringLiteral("  > Termina con LogId= 44005"),
                                         QStringLiteral("  > Resultados: VX: 3. Txt: 3")}));
}

// With nothing to read, neither LastLogId nor LastDate may change and the configuration is not
// saved. The log announces 44006, which is LastLogId plus one and not a row that exists, and the
// "Termina con" line is left out.
void TstOrigenAtt2000::sinFilasNuevas()
{
    CreaBase(QStringLiteral("datetime"), {{44005, QStringLiteral("42"), QStringLiteral("2009-12-07 20:15:00")}});
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    b.cfg.LastLogId = QStringLiteral("44005");
    b.cfg.LastDate = QStringLiteral("01/12/2009 10:00:00");
    {
        auto ctx = b.Contexto();
        OrigenAtt2000(*ctx);
    }
    QVERIFY(b.entregas.isEmpty());
    QCOMPARE(b.cfg.LastLogId, QStringLiteral("44005"));
    QCOMPARE(b.cfg.LastDate, QStringLiteral("01/12/2009 10:00:00"));
    QCOMPARE(b.guardados, 0);
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 0. Txt: 0"));
    QCOMPARE(b.LineasLog(), (QStringList{QStringLiteral("07/12/2009 20:10:18 >> origen att2000"),
                                         QStringLiteral("  > Desde BD. Primer LogId= 44006"),
                                         QStringLiteral("  > Resultados: VX: 0. Txt: 0")}));
}

// BADGENUMBER and SENSORID are text: with no fitting of the card, leading
// zeros stay in both.
void TstOrigenAtt2000::tarjetaConCerosComoTexto()
{
    CreaBase(QStringLiteral("datetime"), {{44001, QStringLiteral("00123"), QStringLiteral("2009-12-07 20:15:00")}});
    {
        // CreaBase derives SENSORID from a number and cannot produce a leading zero, so '01' is
        // written afterwards over a separate connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(m_base);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("update CHECKINOUT set SENSORID = '01'")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    // Thirteen leaves the card at its own length, where the five of the earlier test would have
    // padded a shorter one.
    b.cfg.DigitosTarjeta = 13;
    {
        auto ctx = b.Contexto();
        OrigenAtt2000(*ctx);
    }
    const QList<Fichada> texto = b.Entregadas(QStringLiteral("texto"));
    QCOMPARE(texto.size(), 1);
    QCOMPARE(texto[0].tarjeta, QStringLiteral("00123"));
    QCOMPARE(texto[0].registrador, QStringLiteral("01"));
}

void TstOrigenAtt2000::lastLogIdNoNumerico()
{
    // The row is there so that an empty delivery means the query was not run, and not that the
    // table had nothing to give.
    CreaBase(QStringLiteral("datetime"), {{44005, QStringLiteral("42"), QStringLiteral("2009-12-07 20:15:00")}});
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    // Never pasted into the statement: it is not a number, so the query is not run.
    b.cfg.LastLogId = QStringLiteral("0 OR 1=1");
    {
        auto ctx = b.Contexto();
        OrigenAtt2000(*ctx);
        QVERIFY(!ctx->Detenida);
    }
    QVERIFY(b.entregas.isEmpty());
    // The value is left exactly as configured, so the same message returns on the next run until
    // somebody corrects it. In the log's first line it counts as 0, hence "Primer LogId= 1".
    QCOMPARE(b.cfg.LastLogId, QStringLiteral("0 OR 1=1"));
    QCOMPARE(b.guardados, 0);
    QCOMPARE(b.LineasLog(), (QStringList{QStringLiteral("07/12/2009 20:10:18 >> origen att2000"),
                                         QStringLiteral("  > Desde BD. Primer LogId= 1"),
                                         QStringLiteral("Error: 13. No coinciden los tipos (LastLogId)"),
                                         QStringLiteral("  > Resultados: VX: 0. Txt: 0")}));
}

void TstOrigenAtt2000::filasIlegiblesSeOmiten()
{
    // A text column is needed here, as it can hold "el martes". Two readable rows stand among a
    // missing time, a missing badge, a time that is no date and, at the end, another missing time.
    CreaBase(QStringLiteral("text"), {{44001, QStringLiteral("7"), QStringLiteral("2009-12-07 20:10:18")},
                                      {44002, QStringLiteral("8"), QString()},
                                      {44003, QString(), QStringLiteral("2009-12-07 20:12:00")},
                                      {44004, QStringLiteral("9"), QStringLiteral("el martes")},
                                      {44006, QStringLiteral("10"), QStringLiteral("2009-12-07 20:14:00")},
                                      {44007, QStringLiteral("11"), QString()}});
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    {
        auto ctx = b.Contexto();
        OrigenAtt2000(*ctx);
    }
    QStringList tarjetas;
    for (const Fichada& f : b.Entregadas(QStringLiteral("texto")))
        tarjetas << f.tarjeta + QLatin1Char('@') + f.hora;
    // Nothing delivered with the values of the row before.
    QCOMPARE(tarjetas, (QStringList{QStringLiteral("7@20:10"), QStringLiteral("10@20:14")}));
    // The unreadable last row still counts as read, so it is not fetched again.
    QCOMPARE(b.cfg.LastLogId, QStringLiteral("44007"));
    QCOMPARE(
        b.LineasLog(),
        (QStringList{QStringLiteral("07/12/2009 20:10:18 >> origen att2000"),
                     QStringLiteral("  > Desde BD. Primer LogId= 44001"),
                     QStringLiteral("  > Desde BD. Se omite la fila LogId= 44002: CHECKTIME ilegible"),
                     QStringLiteral("  > Desde BD. Se omite la fila LogId= 44003: BADGENUMBER vacio"),
                     QStringLiteral("  > Desde BD. Se omite la fila LogId= 44004: CHECKTIME ilegible"),
                     QStringLiteral("  > Desde BD. Se omite la fila LogId= 44007: CHECKTIME ilegible"),
                     QStringLiteral("  > Termina con LogId= 44007"), QStringLiteral("  > Resultados: VX: 0. Txt: 2")}));
}

void TstOrigenAtt2000::faltaLogId()
{
    // Without the LOGID column the query itself fails, and the failure takes the missing-field
    // path of ManejaFallo: the run goes on and still writes its totals.
    CreaBase(QStringLiteral("datetime"), {{44005, QStringLiteral("42"), QStringLiteral("2009-12-07 20:15:00")}}, false);
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    {
        auto ctx = b.Contexto();
        OrigenAtt2000(*ctx);
    }
    QVERIFY(b.entregas.isEmpty());
    // Looked up among the repaints, since the totals replace the text in the label afterwards.
    QVERIFY(b.ventana.repintados.contains(
        QStringLiteral("La base de datos debe ser actualizada. Le falta el campo LOGID")));
    QCOMPARE(b.LineasLog(),
             (QStringList{QStringLiteral("07/12/2009 20:10:18 >> origen att2000"),
                          QStringLiteral("  > Desde BD. Primer LogId= 44001"),
                          QStringLiteral("  > Desde BD. Error en la base de datos ATT2000. Le falta el campo LOGID"),
                          QStringLiteral("  > Resultados: VX: 0. Txt: 0")}));
}

void TstOrigenAtt2000::lastLogIdNoPasaDeLaFilaFallida_data()
{
    QTest::addColumn<QString>("destino"); // the destination that fails the row of card 8 (LOGID 44002)
    QTest::addColumn<qint16>("borrar");   // its borrar flag
    QTest::addColumn<QString>("hasta");   // LastLogId afterwards

    QTest::newRow("la exportacion") << QStringLiteral("texto") << qint16(0) << QStringLiteral("44001");
    // With the flag in 1 a failed row holds LastLogId back at 44001, the row before it; the next
    // row shows that with 0 the same failure does not.
    QTest::newRow("Veltra Control con borrarVX en 1")
        << QStringLiteral("veltra") << qint16(1) << QStringLiteral("44001");
    QTest::newRow("Veltra Control con borrarVX en 0")
        << QStringLiteral("veltra") << qint16(0) << QStringLiteral("44005");
    QTest::newRow("Q73Win con borrarQ73 en 1") << QStringLiteral("q73") << qint16(1) << QStringLiteral("44001");
    // A duplicate skipped on purpose is no failure, nor a card the export refuses: no retry could write it.
    QTest::newRow("Veltra Control salta un duplicado")
        << QStringLiteral("veltra duplicado") << qint16(1) << QStringLiteral("44005");
    QTest::newRow("la exportacion rechaza una tarjeta que no es numero")
        << QStringLiteral("texto invalida") << qint16(0) << QStringLiteral("44005");
}

// LastLogId moves only past rows that every destination that must hold them
// took; the rows after a failed one are delivered all the same.
void TstOrigenAtt2000::lastLogIdNoPasaDeLaFilaFallida()
{
    // Three rows are read, and the destination under test fails the middle one. LastLogId must
    // then end at 44001 if the failure counts, or at 44005 if it does not.
    QFETCH(QString, destino);
    QFETCH(qint16, borrar);
    QFETCH(QString, hasta);
    CreaBase(QStringLiteral("datetime"), {{44001, QStringLiteral("7"), QStringLiteral("2009-12-07 20:10:18")},
                                          {44002, QStringLiteral("8"), QStringLiteral("2009-12-07 20:11:00")},
                                          {44005, QStringLiteral("42"), QStringLiteral("2009-12-07 20:15:00")}});
    BancoCorrida b;
    b.cfg.LinkTXT = b.cfg.LinkVX = b.cfg.LinkQ73 = 1;
    // The flag goes to the destination under test alone. The other one stays at 0, so it cannot be
    // what holds LastLogId back.
    b.cfg.borrarVX = destino.startsWith(QLatin1String("veltra")) ? borrar : 0;
    b.cfg.borrarQ73 = destino == QLatin1String("q73") ? borrar : 0;
    QList<QString> tomadas;
    // Shared by the three writers below. It returns -1 for a row taken and 0 for one not written,
    // and notes each row taken as destination and card number, for instance "texto:42".
    auto escribe = [&](const QString& quien, Fichada& f, EntornoEscritura& e) -> qint16 {
        // The first word of the case name picks the writer, so "veltra duplicado" acts on veltra.
        // Comparing the card as a number makes the check independent of padding zeros.
        if (quien == destino.section(QLatin1Char(' '), 0, 0) && f.tarjeta.toInt() == 8) {
            if (destino.endsWith(QLatin1String("invalida"))) {
                // Works on a copy so the other destinations do not see the card 8A. The real
                // export function judges it and reports through the same EntornoEscritura, which
                // lets the test cover its actual answer.
                Fichada g = f;
                g.tarjeta = QStringLiteral("8A");
                QString sinArchivo;
                QFile sinAbrir;
                return GrabaTexto(g, sinArchivo, sinAbrir, e);
            }
            // Both a failure and a skipped duplicate return 0; falloEscritura is what tells them
            // apart, and so decides whether LastLogId may pass the row.
            e.falloEscritura = !destino.endsWith(QLatin1String("duplicado"));
            return 0;
        }
        tomadas << quien + QLatin1Char(':') + QString::number(f.tarjeta.toInt());
        return -1;
    };
    b.dep.escritores.texto = [&](Fichada& f, QString&, QFile&, EntornoEscritura& e) {
        return escribe(QStringLiteral("texto"), f, e);
    };
    b.dep.escritores.veltra = [&](Fichada& f, SesionVeltra&, EntornoEscritura& e) {
        return escribe(QStringLiteral("veltra"), f, e);
    };
    b.dep.escritores.q73 = [&](Fichada& f, QSqlDatabase&, EntornoEscritura& e) {
        return escribe(QStringLiteral("q73"), f, e);
    };
    {
        auto ctx = b.Contexto();
        const ConexionSql::Datos memoria = ConexionSql::Datos::Sqlite(QStringLiteral(":memory:"));
        QVERIFY(ctx->ConexionVX.ParaAbrir().Abre(QStringLiteral("att-vx"), memoria));
        QVERIFY(ctx->ConexionQ73.Abre(QStringLiteral("att-q73"), memoria));
        OrigenAtt2000(*ctx);
    }
    QCOMPARE(b.cfg.LastLogId, hasta);
    // The row after the failed one still went everywhere.
    for (const char* quien : {"texto", "veltra", "q73"})
        QVERIFY2(tomadas.contains(QLatin1String(quien) + QStringLiteral(":42")), quien);
    const QStringList log = b.LineasLog();
    const QString linea =
        QStringLiteral("  > Desde BD. La fila LogId= 44002 no se pudo grabar en todos los destinos: la "
                       "proxima corrida vuelve a leer desde ella");
    // Written once, and naming the first row to be read again, 44002, though 44005 was read after
    // it.
    QCOMPARE(log.count(linea), hasta == QLatin1String("44001") ? 1 : 0);
    // The closing line reports the value kept in LastLogId, which can be lower than the last row
    // read.
    QVERIFY(log.contains(QStringLiteral("  > Termina con LogId= ") + hasta));
}

// The export's folder is a share that is down for one run: nothing is lost,
// the next run delivers every row, and only then does LastLogId reach the last.
void TstOrigenAtt2000::carpetaDeExportacionAusenteYLuegoPresente()
{
    CreaBase(QStringLiteral("datetime"), {{44001, QStringLiteral("7"), QStringLiteral("2009-12-07 20:10:18")},
                                          {44002, QStringLiteral("8"), QStringLiteral("2009-12-07 20:11:00")},
                                          {44005, QStringLiteral("42"), QStringLiteral("2009-12-07 20:15:00")}});
    BancoCorrida b;
    // The real writers are used, so the failure comes from the file system and not from a
    // simulated answer.
    b.dep.escritores = EscritoresReales();
    b.cfg.Origen = 1;
    b.cfg.LinkTXT = 1;
    b.cfg.DigitosTarjeta = 5;
    // The folder "compartida" does not exist yet, so the export file cannot be created in the
    // first run.
    b.cfg.DirTXT = b.Ruta(QStringLiteral("compartida/salida.txt"));
    EjecutaComunicacion(b.dep);
    // The very first row failed, so LastLogId stays at the value it had before the run.
    QCOMPARE(b.cfg.LastLogId, QStringLiteral("44000"));
    QVERIFY(b.LineasLog().contains(QStringLiteral("  > Desde BD. La fila LogId= 44001 no se pudo grabar en todos los "
                                                  "destinos: la proxima corrida vuelve a leer desde ella")));
    QVERIFY(!QFileInfo::exists(b.cfg.DirTXT));

    QVERIFY(QDir(b.Carpeta()).mkdir(QStringLiteral("compartida")));
    // The same bench serves again, so the second run starts from the LastLogId that the first one
    // left behind.
    EjecutaComunicacion(b.dep);
    QCOMPARE(LineasArchivo(b.cfg.DirTXT), (QStringList{QStringLiteral("00007 07/12/2009 20:10 06 20"),
                                                       QStringLiteral("00008 07/12/2009 20:11 00 21"),
                                                       QStringLiteral("00042 07/12/2009 20:15 03 20")}));
    QCOMPARE(b.cfg.LastLogId, QStringLiteral("44005"));
}

void TstOrigenAtt2000::origenDeDatosInexistente_data()
{
    QTest::addColumn<QString>("destinoError");
    QTest::addColumn<bool>("detenida");
    QTest::newRow("antes de Orvo y Q73Win: detiene") << QString() << true;
    QTest::newRow("tras Q73Win: sigue") << QStringLiteral("Q73") << false;
}

void TstOrigenAtt2000::origenDeDatosInexistente()
{
    QFETCH(QString, destinoError);
    QFETCH(bool, detenida);
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    // A name absent from the private odbc.ini, so opening the connection fails in the driver
    // manager.
    b.dep.NombreDSN = QStringLiteral("NoEstaQuorvik");
    {
        auto ctx = b.Contexto();
        // The generic connection failure is judged by the tag left by an earlier destination: with
        // an empty tag the run stops, with Q73 it goes on and the log blames Q73win.
        ctx->DestinoError = destinoError;
        OrigenAtt2000(*ctx);
        QCOMPARE(ctx->Detenida, detenida);
    }
    QStringList esperado{QStringLiteral("07/12/2009 20:10:18 >> origen att2000"),
                         QStringLiteral("  > Desde BD. Primer LogId= 44001")};
    if (!detenida)
        esperado << QStringLiteral("  Error de conexion con base de datos Q73win")
                 << QStringLiteral("  > Resultados: VX: 0. Txt: 0");
    QStringList lineas = b.LineasLog();
    if (detenida) {
        // The stop names the failure, with the driver manager's own words.
        QCOMPARE(lineas.size(), 4);
        QVERIFY2(lineas[2].startsWith(QLatin1String("Error: -2147467259. ")) &&
                     lineas[2].contains(QLatin1String("not found"), Qt::CaseInsensitive),
                 qPrintable(lineas[2]));
        QCOMPARE(lineas[3], QStringLiteral("07/12/2009 20:10:18= Proceso detenido por el error anterior"));
        QCOMPARE(b.ventana.lblinfo, QStringLiteral("Proceso detenido. Error: -2147467259"));
        // Cuts the two lines already checked, so the comparison below serves both cases.
        lineas = lineas.mid(0, 2);
    }
    QCOMPARE(lineas, esperado);
}

// A QCoreApplication is needed even without a window, because Qt loads its SQL drivers as plugins.
QTEST_GUILESS_MAIN(TstOrigenAtt2000)
#include "tst_origenatt2000.moc"
