/*
 * Checks how ManejaFallo turns a failure into a decision to go on or stop, a text for the window's
 * label and lines for the log. Each test builds a BancoCorrida, sets its window or configuration,
 * takes a context from it inside an inner block and reads the log once that block has closed. A
 * table crosses failure numbers with DestinoError; the other tests cover a call without a failure
 * and the hiding of passwords, connection text and database paths that a driver's message repeats.
 */
#include "BancoCorrida.h"
#include "comun/Fallo.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/ManejadorFallos.h"

#include <QTest>

class TstManejadorFallos : public QObject
{
    Q_OBJECT

private slots:
    void tabla_data();
    void tabla();
    void sinFalloNoHaceNada();
    void ocultaClaveYTextoDeConexion();
    void ocultaComoVeltra_data();
    void ocultaComoVeltra();
};

void TstManejadorFallos::tabla_data()
{
    QTest::addColumn<qint32>("numero");
    QTest::addColumn<QString>("destinoError");
    QTest::addColumn<QString>("lblinfo"); // empty: unchanged
    QTest::addColumn<QString>("linea");   // empty: no line; lines apart by "\n"
    QTest::addColumn<bool>("sigue");

    const QString orvoInfo = QStringLiteral("Error de conexion con base de datos de ORVO.");
    const QString orvoLinea = QStringLiteral("  Error de conexion con base de datos de ORVO.");
    const QString q73Info = QStringLiteral("Error de conexion con base de datos Q73win");
    const QString carpeta = QStringLiteral("Error de vinculo de datos. Verifique destino 'Archivo de texto'.");
    QTest::newRow("campo") << Fallo::FaltaCampo << QString()
                           << QStringLiteral("La base de datos debe ser actualizada. Le falta el campo LOGID")
                           << QStringLiteral("  > Desde BD. Error en la base de datos ATT2000. Le falta el campo LOGID")
                           << true;
    // A missing table gives the ORVO texts although no destination is tagged, while the generic
    // failures below take their text from DestinoError.
    QTest::newRow("tabla") << Fallo::FaltaTabla << QString() << orvoInfo << orvoLinea << true;
    QTest::newRow("generico ORVO") << Fallo::Generico << QStringLiteral("ORVO") << orvoInfo << orvoLinea << true;
    QTest::newRow("generico Q73") << Fallo::Generico << QStringLiteral("Q73") << q73Info
                                  << QStringLiteral("  ") + q73Info << true;
    // The run stops, and says why.
    QTest::newRow("generico sin destino")
        << Fallo::Generico << QString() << QStringLiteral("Proceso detenido. Error: -2147467259")
        << QStringLiteral("Error: -2147467259. la descripcion\n"
                          "07/12/2009 20:10:18= Proceso detenido por el error anterior")
        << false;
    // The number wins over the tag here: with DestinoError at ORVO the message still names the
    // text file.
    QTest::newRow("carpeta") << ErrorEjecucion::FaltaCarpeta << QStringLiteral("ORVO") << carpeta
                             << QStringLiteral("  ") + carpeta << true;
    // The tag Q73 has no effect on a rejected statement. The label stays as it was, and the log
    // gets the number and the description.
    QTest::newRow("sentencia") << Fallo::SentenciaRechazada << QStringLiteral("Q73") << QString()
                               << QStringLiteral("Error: -2147217900. la descripcion") << true;
    QTest::newRow("login") << Fallo::LoginRechazado << QString() << QString()
                           << QStringLiteral("Error: -2147217843. la descripcion") << true;
    // A positive number that has no case of its own is logged in the same "Error: number.
    // description" form, and the run goes on.
    QTest::newRow("positivo") << qint32(53) << QString() << QString() << QStringLiteral("Error: 53. la descripcion")
                              << true;
}

void TstManejadorFallos::tabla()
{
    QFETCH(qint32, numero);
    QFETCH(QString, destinoError);
    QFETCH(QString, lblinfo);
    QFETCH(QString, linea);
    QFETCH(bool, sigue);

    BancoCorrida b;
    b.ventana.lblinfo = QStringLiteral("antes");
    {
        auto ctx = b.Contexto();
        ctx->DestinoError = destinoError;
        const TrasFallo r = ManejaFallo(*ctx, Fallo::de(numero, QStringLiteral("la descripcion")));
        QCOMPARE(r == TrasFallo::Sigue, sigue);
        // The return value and Detenida have to agree, since a caller may look at either: stopping
        // means a result other than Sigue and Detenida true.
        QCOMPARE(ctx->Detenida, !sigue);
        // A failure never clears the tag of the connection attempted last.
        QCOMPARE(ctx->DestinoError, destinoError);
    }
    // An empty expectation means the label was not written, so the "antes" set beforehand must
    // still be there.
    QCOMPARE(b.ventana.lblinfo, lblinfo.isEmpty() ? QStringLiteral("antes") : lblinfo);
    if (!lblinfo.isEmpty())
        QCOMPARE(b.ventana.repintados, QStringList{lblinfo});
    // The empty case needs its own branch, because splitting an empty string gives a list with one
    // empty entry, not an empty list.
    QCOMPARE(b.LineasLog(), linea.isEmpty() ? QStringList() : linea.split(QLatin1Char('\n')));
}

void TstManejadorFallos::sinFalloNoHaceNada()
{
    BancoCorrida b;
    {
        auto ctx = b.Contexto();
        QVERIFY(ManejaFallo(*ctx, Fallo()) == TrasFallo::Sigue);
        QVERIFY(!ctx->Detenida);
    }
    QVERIFY(b.LineasLog().isEmpty());
    QVERIFY(b.ventana.historiaLblInfo.isEmpty());
}

void TstManejadorFallos::ocultaClaveYTextoDeConexion()
{
    BancoCorrida b;
    // The password holds both a semicolon and a closing brace, so the connection text below has to
    // carry it in braces with the brace doubled: p;w}d becomes {p;w}}d}.
    b.cfg.claveBD = QStringLiteral("p;w}d");
    b.ventana.txtODBC = QStringLiteral("Driver={PostgreSQL Unicode};Server=h;Uid=u;Pwd={p;w}}d};");
    {
        auto ctx = b.Contexto();
        // A driver that echoes what it was given.
        ManejaFallo(*ctx, Fallo::de(Fallo::LoginRechazado, QStringLiteral("no pudo con ") + b.ventana.txtODBC +
                                                               QStringLiteral(" ni con p;w}d")));
    }
    const QStringList lineas = b.LineasLog();
    QCOMPARE(lineas.size(), 1);
    // This prefix is common to the plain form p;w}d and the escaped form p;w}}d, so one check
    // covers both echoes.
    QVERIFY(!lineas[0].contains(QStringLiteral("p;w}")));
    // The key is gone too: the connection text is hidden as a whole, not just the value after
    // Pwd=.
    QVERIFY(!lineas[0].contains(QStringLiteral("Pwd=")));
    QVERIFY(lineas[0].startsWith(QStringLiteral("Error: -2147217843. no pudo con ")));
}

// The run's log hides what the Veltra Control messages hide, with its own mask:
// a password echoed in another case, a password the driver quotes back, and the
// Firebird path a driver names without its host.
void TstManejadorFallos::ocultaComoVeltra_data()
{
    QTest::addColumn<qint16>("tipoBDVX");
    QTest::addColumn<QString>("DirVX");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("linea");
    QTest::newRow("clave en otro caso") << qint16(3) << QString() << "login de u con S3CRETA"
                                        << "Error: -2147217843. login de u con ****";
    // The value otra differs from the configured password, so it can be recognised only by its PWD
    // key. Here the key stays and the braces go with the value.
    QTest::newRow("PWD citado") << qint16(3) << QString() << "no pudo con UID=u;PWD={otra};"
                                << "Error: -2147217843. no pudo con UID=u;PWD=****;";
    QTest::newRow("ruta de Firebird") << qint16(0) << "127.0.0.1:/srv/veltra.fdb"
                                      << "I/O error for file \"/srv/veltra.fdb\""
                                      << "Error: -2147217843. I/O error for file \"****\"";
}

void TstManejadorFallos::ocultaComoVeltra()
{
    QFETCH(qint16, tipoBDVX);
    QFETCH(QString, DirVX);
    QFETCH(QString, descripcion);
    QFETCH(QString, linea);
    BancoCorrida b;
    // Lower case on purpose: the first row echoes S3CRETA, which an exact comparison would let
    // through.
    b.cfg.claveBD = QStringLiteral("s3creta");
    b.cfg.tipoBDVX = tipoBDVX;
    b.cfg.DirVX = DirVX;
    {
        auto ctx = b.Contexto();
        ManejaFallo(*ctx, Fallo::de(Fallo::LoginRechazado, descripcion));
    }
    QCOMPARE(b.LineasLog(), QStringList{linea});
}

QTEST_GUILESS_MAIN(TstManejadorFallos)
#include "tst_manejadorfallos.moc"
