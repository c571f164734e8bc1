/*
 * Checks that GrabaTexto turns one Fichada into a text line, appends it to the export file and, in
 * formats 0 to 2, also to the clock's own file when a path is given. The writer tests build a
 * Mesa, adjust cfg, make a record with ArmaFichada, call the writer and read the files back from
 * disk. A result of -1 means the line was written; 0 means it was not, with the reason in the log.
 * After a failure the files and the transaction counter must be as they were. CompletaCeros and
 * RotaArchivo are also called directly.
 */
#include "ArchivoPrueba.h"
#include "EntornoPrueba.h"
#include "comun/Fallo.h"
#include "comun/FormatoNumero.h"
#include "comun/RotaArchivo.h"
#include "destinos/ExportTexto.h"
#include "destinos/Fichada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Content placed in a file before the writer runs. If it is missing afterwards, the writer
// truncated a file it should have appended to.
const QByteArray kPrevio("previo\r\n");

} // namespace

// The export file open for appending as the run leaves it, a clock's own file
// beside it, and the settings, log and clock the writer gets.
struct Mesa : EntornoPrueba
{
    // Must stay declared before exportacion: members are initialised in declaration order, after
    // the base class, and the QFile below takes its name from this path.
    QString rutaExport = dir.filePath(QStringLiteral("export.txt"));
    QString rutaReloj = dir.filePath(QStringLiteral("Reg-1.vlt"));
    QFile exportacion{rutaExport};

    Mesa()
    {
        cfg.DigitosTarjeta = 5;
        EscribeArchivo(rutaExport, kPrevio);
        // Append keeps the content written just above; WriteOnly by itself would truncate the
        // file.
        exportacion.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    // Path a rotated file is expected to have, such as Reg-1.vlt-2009.12.07 when the test clock
    // reads 7 December 2009. The date comes from reloj, not from the system, so that it agrees
    // with the clock the writer uses.
    QString Fechado(const QString& ruta) const
    {
        return ruta + QLatin1Char('-') + reloj.Ahora().date().toString(QStringLiteral("yyyy.MM.dd"));
    }

    // Reads through the path and not through exportacion, so bytes still held in the QFile buffer
    // do not show up here.
    QByteArray Exportado() const { return LeeArchivo(rutaExport).mid(kPrevio.size()); }
};

// Qt Test runs the private slots as tests and takes the rows of each from the slot of the same
// name plus _data. Rename both together, or the test loses its rows and QFETCH fails.
class TstExportTexto : public QObject
{
    Q_OBJECT

private slots:
    void formatos_data();
    void formatos();
    void codigosDeEvento_data();
    void codigosDeEvento();
    void sinArchivoDeRelojSoloExporta();
    void tarjetaRechazadaNoTocaArchivos_data();
    void tarjetaRechazadaNoTocaArchivos();
    void formatoFueraDeRango_data();
    void formatoFueraDeRango();
    void falloDeEscrituraNoAvanzaTransaccion();
    void carpetaDelRelojQueFalta();
    void completaCeros_data();
    void completaCeros();
    void rotacionQueFallaSeInforma();
    void archivoDeRelojRotadoEmpiezaDeNuevo_data();
    void archivoDeRelojRotadoEmpiezaDeNuevo();
};

// Row values must match the column type exactly, hence qint16(0) and 17.0. A bare literal is
// stored as a QString, so linea needs an explicit QByteArray.
void TstExportTexto::formatos_data()
{
    QTest::addColumn<qint16>("formato");
    QTest::addColumn<QString>("fechaHora");
    QTest::addColumn<QString>("registrador");
    QTest::addColumn<QByteArray>("linea");
    QTest::addColumn<bool>("enReloj");
    QTest::addColumn<QString>("registradorDespues");
    QTest::addColumn<double>("transaccionDespues");

    // Format 0 pads the clock number to two digits, 1 to 01, and writes a longer one such as 123
    // in full. The record's own registrador stays unpadded.
    const QString fh = QStringLiteral("07/12/2009 20:10:18");
    QTest::newRow("0 VELTRA") << qint16(0) << fh << "1" << QByteArray("00042 07/12/2009 20:10 01 20\r\n") << true << "1"
                              << 17.0;
    QTest::newRow("0 reloj largo") << qint16(0) << fh << "123" << QByteArray("00042 07/12/2009 20:10 123 20\r\n")
                                   << true << "123" << 17.0;
    // Ñ must go out as the single byte 0xD1, not as its two UTF-8 bytes. The literal is split
    // because a hex escape takes in all hex digits that follow, and would swallow the 1.
    QTest::newRow("0 reloj 1252") << qint16(0) << fh << QString::fromUtf8("Ñ1")
                                  << QByteArray("00042 07/12/2009 20:10 \xd1"
                                                "1 20\r\n")
                                  << true << QString::fromUtf8("Ñ1") << 17.0;
    // Format 1 widens the card to eight digits, 00042 to 00000042, and leaves the clock number
    // out.
    QTest::newRow("1 QEL") << qint16(1) << fh << "1" << QByteArray("00000042 07/12/2009 20:10 E   000\r\n") << true
                           << "1" << 17.0;
    // Format 2 shortens the year to two digits and puts four zeros before the clock number. The
    // padded text also stays in the record, so registradorDespues differs from the input.
    QTest::newRow("2 VEDAVOV") << qint16(2) << fh << "1" << QByteArray("00042 07/12/09 20:10 00001 20\r\n") << true
                               << "00001" << 17.0;
    QTest::newRow("2 reloj de tres") << qint16(2) << fh << "001" << QByteArray("00042 07/12/09 20:10 0000001 20\r\n")
                                     << true << "0000001" << 17.0;
    // Format 3 writes the current transaction number, 17, and then moves the counter to 18. Its
    // line goes to the export file alone, so enReloj is false.
    QTest::newRow("3 TRAVENDOLI") << qint16(3) << fh << "1" << QByteArray("17;0000042;07/12/2009;20:10:18;E\r\n")
                                  << false << "1" << 18.0;
    QTest::newRow("3 sin segundos") << qint16(3) << "07/12/2009 20:10"
                                    << "1" << QByteArray("17;0000042;07/12/2009;20:10;E\r\n") << false << "1" << 18.0;
}

void TstExportTexto::formatos()
{
    QFETCH(qint16, formato);
    QFETCH(QString, fechaHora);
    QFETCH(QString, registrador);
    QFETCH(QByteArray, linea);
    QFETCH(bool, enReloj);

    Mesa m;
    m.cfg.formatoTXT = formato;
    m.cfg.Transaccion = 17;
    // With content already in the clock's file, the comparison below tells appending from starting
    // over, and shows for format 3 that nothing was added.
    QVERIFY(EscribeArchivo(m.rutaReloj, kPrevio));
    Fichada f = ArmaFichada(fechaHora, QStringLiteral("42"), registrador, QStringLiteral("0"), 5);
    QCOMPARE(GrabaTexto(f, m.rutaReloj, m.exportacion, m.e), qint16(-1));

    // The line has reached the file while the run still holds it open.
    QCOMPARE(m.Exportado(), linea);
    QCOMPARE(LeeArchivo(m.rutaReloj), kPrevio + (enReloj ? linea : QByteArray()));
    // The record is checked after the call because the writer can change it, as format 2 does with
    // registrador.
    QTEST(f.registrador, "registradorDespues");
    QTEST(m.cfg.Transaccion, "transaccionDespues");
    QCOMPARE(f.tarjeta, QStringLiteral("00042"));
    QVERIFY(m.log.lineas.isEmpty());
}

// Each row gives the code for one event in format 0 and in format 3: 20 and E, 21 and S, or 99 and
// ? for an event that is not recognised.
void TstExportTexto::codigosDeEvento_data()
{
    QTest::addColumn<qint16>("eventoFijo");
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QString>("codigo0");
    QTest::addColumn<QString>("codigo3");

    // With eventoFijo at 1 the event is ignored. Without it, 1 would give 21 and S, and 5 would
    // give 99 and ?, as later rows show.
    QTest::newRow("fijo con 1") << qint16(1) << "1"
                                << "20"
                                << "E";
    QTest::newRow("fijo con 5") << qint16(1) << "5"
                                << "20"
                                << "E";
    QTest::newRow("0") << qint16(0) << "0"
                       << "20"
                       << "E";
    QTest::newRow("I") << qint16(0) << "I"
                       << "20"
                       << "E";
    QTest::newRow("1") << qint16(0) << "1"
                       << "21"
                       << "S";
    QTest::newRow("O") << qint16(0) << "O"
                       << "21"
                       << "S";
    QTest::newRow("5") << qint16(0) << "5"
                       << "99"
                       << "?";
    QTest::newRow("i minuscula") << qint16(0) << "i"
                                 << "99"
                                 << "?";
    QTest::newRow("vacio") << qint16(0) << ""
                           << "99"
                           << "?";
}

void TstExportTexto::codigosDeEvento()
{
    QFETCH(qint16, eventoFijo);
    QFETCH(QString, evento);
    QFETCH(QString, codigo0);
    QFETCH(QString, codigo3);
    QString sinReloj;
    for (const qint16 formato : {qint16(0), qint16(3)}) {
        // A new Mesa for each format gives every pass its own files and a transaction number of 1.
        Mesa m;
        m.cfg.formatoTXT = formato;
        m.cfg.EventoFijo = eventoFijo;
        m.cfg.Transaccion = 1;
        Fichada f =
            ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"), evento, 5);
        QCOMPARE(GrabaTexto(f, sinReloj, m.exportacion, m.e), qint16(-1));
        const QByteArray esperado = formato == 0 ? "00042 07/12/2009 20:10 01 " + codigo0.toLatin1() + "\r\n"
                                                 : "1;0000042;07/12/2009;20:10:18;" + codigo3.toLatin1() + "\r\n";
        QCOMPARE(m.Exportado(), esperado);
    }
}

// Writing the same record twice shows that the second line is appended and that the first call
// changed nothing the second depends on. formatoTXT keeps its starting value, which the expected
// lines show to be 0.
void TstExportTexto::sinArchivoDeRelojSoloExporta()
{
    Mesa m;
    QString sinReloj;
    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"),
                            QStringLiteral("0"), 5);
    QCOMPARE(GrabaTexto(f, sinReloj, m.exportacion, m.e), qint16(-1));
    QCOMPARE(GrabaTexto(f, sinReloj, m.exportacion, m.e), qint16(-1));
    QCOMPARE(m.Exportado(), QByteArray("00042 07/12/2009 20:10 01 20\r\n00042 07/12/2009 20:10 01 20\r\n"));
    // Listing the directory reveals a stray file under any name, which a check on rutaReloj would
    // miss.
    QCOMPARE(QDir(m.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("export.txt")});
}

void TstExportTexto::tarjetaRechazadaNoTocaArchivos_data()
{
    QTest::addColumn<QString>("tarjeta");
    QTest::newRow("letras") << "ABC";
    QTest::newRow("vacia") << "";
    QTest::newRow("mezcla") << "12A";
}

void TstExportTexto::tarjetaRechazadaNoTocaArchivos()
{
    QFETCH(QString, tarjeta);
    Mesa m;
    // Format 3 would advance the counter on success, so a value still at 5 shows the refusal left
    // it alone.
    m.cfg.formatoTXT = 3;
    m.cfg.Transaccion = 5;
    // A clock file due for rotation shows that nothing was even rotated.
    const QByteArray grande(300001, 'x');
    QVERIFY(EscribeArchivo(m.rutaReloj, grande));
    Fichada f =
        ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), tarjeta, QStringLiteral("1"), QStringLiteral("0"), 5);
    QCOMPARE(GrabaTexto(f, m.rutaReloj, m.exportacion, m.e), qint16(0));

    QCOMPARE(m.log.Simples(),
             (QStringList{QStringLiteral(" >> Error grabando en archivo reloj: Numero de tarjeta invalida"),
                          QStringLiteral(" >> Este problema se debe a que esta bajando con un modelo de reloj "
                                         "incorrecto, o tiene problemas de compatibilidad con el paquete de librerias. "
                                         "Este ultimo caso, es por tener instalado Att2008")}));
    // Counting all entries makes sure the log holds nothing beyond the two compared above.
    QCOMPARE(m.log.lineas.size(), 2);
    QCOMPARE(LeeArchivo(m.rutaExport), kPrevio);
    QCOMPARE(LeeArchivo(m.rutaReloj), grande);
    QVERIFY(!QFileInfo::exists(m.Fechado(m.rutaReloj)));
    QCOMPARE(m.cfg.Transaccion, 5.0);
}

// 4 and -1 are the nearest values outside the valid range of 0 to 3.
void TstExportTexto::formatoFueraDeRango_data()
{
    QTest::addColumn<qint16>("formato");
    QTest::newRow("4") << qint16(4);
    QTest::newRow("-1") << qint16(-1);
}

void TstExportTexto::formatoFueraDeRango()
{
    // Nothing written must not count as written, or the clock would be cleared.
    QFETCH(qint16, formato);
    Mesa m;
    m.cfg.formatoTXT = formato;
    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"),
                            QStringLiteral("0"), 5);
    QCOMPARE(GrabaTexto(f, m.rutaReloj, m.exportacion, m.e), qint16(0));
    QCOMPARE(m.log.Simples().size(), 1);
    QVERIFY(m.log.Simples()[0].startsWith(QStringLiteral(" >> Error grabando en archivo reloj: ")));
    // The rejected number has to appear in the message so that the wrong setting can be found from
    // the log.
    QVERIFY(m.log.Simples()[0].contains(QString::number(formato)));
    QCOMPARE(LeeArchivo(m.rutaExport), kPrevio);
    // Mesa only names the clock's file, so finding it here would mean the writer had created it.
    QVERIFY(!QFileInfo::exists(m.rutaReloj));
}

void TstExportTexto::falloDeEscrituraNoAvanzaTransaccion()
{
    Mesa m;
    m.cfg.formatoTXT = 3;
    m.cfg.Transaccion = 17;
    // On Linux this device opens normally and fails every write for lack of space. QFile buffers a
    // short line, so the error surfaces at the flush, and success may be reported only after that.
    QFile lleno(QStringLiteral("/dev/full"));
    QVERIFY(lleno.open(QIODevice::WriteOnly));
    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"),
                            QStringLiteral("0"), 5);
    QCOMPARE(GrabaTexto(f, m.rutaReloj, lleno, m.e), qint16(0));
    QCOMPARE(m.cfg.Transaccion, 17.0);
    QCOMPARE(m.log.Simples().size(), 1);
    QVERIFY2(m.log.Simples()[0].startsWith(QStringLiteral(" >> grabando en archivo reloj se produjo el error: 57 ")),
             qPrintable(m.log.Simples()[0]));
}

void TstExportTexto::carpetaDelRelojQueFalta()
{
    Mesa m;
    // The parent folders do not exist, so the clock's file cannot be created although the export
    // file is writable.
    QString ruta = m.dir.filePath(QStringLiteral("no/existe/Reg-1.vlt"));
    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"),
                            QStringLiteral("0"), 5);
    QCOMPARE(GrabaTexto(f, ruta, m.exportacion, m.e), qint16(0));
    QCOMPARE(m.log.Simples().size(), 1);
    QVERIFY2(m.log.Simples()[0].startsWith(QStringLiteral(" >> grabando en archivo reloj se produjo el error: 76 ")),
             qPrintable(m.log.Simples()[0]));
    // The clock's file is opened before the export line is written.
    QCOMPARE(LeeArchivo(m.rutaExport), kPrevio);
}

// With n at 5, four zeros go in front whatever the length: 1 becomes 00001, but 001 becomes
// 0000001 and 12345 becomes 000012345. The despues column is the caller's variable after the call.
void TstExportTexto::completaCeros_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint16>("n");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("despues");

    QTest::newRow("1/5") << "1" << qint16(5) << "00001"
                         << "1";
    QTest::newRow("001/5") << "001" << qint16(5) << "0000001"
                           << "001";
    QTest::newRow("igual largo") << "12345" << qint16(5) << "000012345"
                                 << "12345";
    // Text longer than n is cut to its last n characters and gets no zeros. The cut also reaches
    // the caller's variable.
    QTest::newRow("recorta") << "1234567" << qint16(5) << "34567"
                             << "34567";
    QTest::newRow("letras") << "A" << qint16(5) << "0000A"
                            << "A";
    QTest::newRow("n 13 queda") << "1" << qint16(13) << "1"
                                << "1";
    QTest::newRow("n 2 queda") << "1" << qint16(2) << "1"
                               << "1";
    QTest::newRow("vacio") << "" << qint16(5) << "0000"
                           << "";
}

void TstExportTexto::completaCeros()
{
    QFETCH(QString, texto);
    QFETCH(qint16, n);
    QTEST(CompletaCeros(texto, n), "resultado");
    QTEST(texto, "despues");
}

void TstExportTexto::rotacionQueFallaSeInforma()
{
    // A name that leaves no room for the date: the file stays where it was.
    Mesa m;
    // 250 characters plus a hyphen and a ten-character date make 261, over the 255-byte name limit
    // of common Linux file systems. The file itself can be created, but its rename fails.
    m.rutaReloj = m.dir.filePath(QString(250, QLatin1Char('r')));
    const QByteArray grande(300001, 'x');
    QVERIFY(EscribeArchivo(m.rutaReloj, grande));
    Fallo fallo;
    // This direct call obtains the expected Fallo. The file stays in place, so the writer meets
    // the same condition and must log the same text.
    QVERIFY(!RotaArchivo(m.rutaReloj, m.reloj, &fallo));
    QVERIFY(fallo);
    QCOMPARE(LeeArchivo(m.rutaReloj), grande);

    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"),
                            QStringLiteral("0"), 5);
    QCOMPARE(GrabaTexto(f, m.rutaReloj, m.exportacion, m.e), qint16(0));
    QCOMPARE(m.log.Simples(),
             QStringList{QStringLiteral(" >> grabando en archivo reloj se produjo el error: ") + TextoFallo(fallo)});
    // A failed rotation stops the whole record: the export file gets no line either, so the two
    // files stay in step.
    QCOMPARE(LeeArchivo(m.rutaExport), kPrevio);
    QCOMPARE(LeeArchivo(m.rutaReloj), grande);
}

// 300000 bytes is the largest size still appended to; one byte more causes a rotation.
void TstExportTexto::archivoDeRelojRotadoEmpiezaDeNuevo_data()
{
    QTest::addColumn<int>("tamano");
    QTest::addColumn<bool>("rota");
    QTest::newRow("300000 se agrega") << 300000 << false;
    QTest::newRow("300001 empieza de nuevo") << 300001 << true;
}

void TstExportTexto::archivoDeRelojRotadoEmpiezaDeNuevo()
{
    QFETCH(int, tamano);
    QFETCH(bool, rota);
    Mesa m;
    const QByteArray previo(tamano, 'x');
    QVERIFY(EscribeArchivo(m.rutaReloj, previo));
    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"),
                            QStringLiteral("0"), 5);
    QCOMPARE(GrabaTexto(f, m.rutaReloj, m.exportacion, m.e), qint16(-1));
    const QByteArray linea("00042 07/12/2009 20:10 01 20\r\n");
    QCOMPARE(m.Exportado(), linea);
    // After a rotation the old bytes are under the dated name and rutaReloj holds just the new
    // line.
    if (rota) {
        QCOMPARE(LeeArchivo(m.rutaReloj), linea);
        QCOMPARE(LeeArchivo(m.Fechado(m.rutaReloj)), previo);
    } else {
        QCOMPARE(LeeArchivo(m.rutaReloj), previo + linea);
        QVERIFY(!QFileInfo::exists(m.Fechado(m.rutaReloj)));
    }
}

QTEST_GUILESS_MAIN(TstExportTexto)
#include "tst_exporttexto.moc"
