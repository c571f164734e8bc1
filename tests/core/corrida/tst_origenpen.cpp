/*
 * Checks how a PEN text file is cut into punches, which of them reach the destinations and what is
 * logged about the rest. Most tests hand raw bytes to Lee, which writes the file, links every
 * destination and runs OrigenPen; the read failures go straight to LeeArchivoPen with a device
 * that breaks off after a set number of bytes. The results are then read from the deliveries,
 * window texts and log of BancoCorrida. Many rows aim at the edges of the format: line ends,
 * quotes, 64 KiB blocks and the limit of 30 characters per field.
 */
#include "BancoCorrida.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/OrigenPen.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTest>

namespace {

// A file whose reads fail once it has given `bytes` bytes, as a disk or a
// share that fails half-way through the file.
class ArchivoQueFalla : public QBuffer
{
public:
    // QBuffer keeps a pointer to the array and does not own it. The copy in m_contenido therefore
    // has to live as long as the device, and setBuffer is called in the body, once that member
    // exists and before the device is opened.
    ArchivoQueFalla(const QByteArray& contenido, qint64 bytes) : m_contenido(contenido), m_quedan(bytes)
    {
        setBuffer(&m_contenido);
    }

protected:
    // Each read is capped at what is left, so the device gives exactly the bytes asked for before
    // it fails, however large the reader's blocks are. Once none are left it returns -1 with an
    // error text, which marks a failure and not an ordinary end. With 0 bytes the very first read
    // fails.
    qint64 readData(char* datos, qint64 maximo) override
    {
        if (m_quedan <= 0) {
            setErrorString(QStringLiteral("falla simulada"));
            return -1;
        }
        const qint64 leidos = QBuffer::readData(datos, qMin(maximo, m_quedan));
        if (leidos > 0)
            m_quedan -= leidos;
        return leidos;
    }

private:
    QByteArray m_contenido;
    qint64 m_quedan;
};

} // namespace

class TstOrigenPen : public QObject
{
    Q_OBJECT

private slots:
    void lineaDeEjemplo();
    void registros_data();
    void registros();
    void itemsIncompletosSeOmitenYSeNombran();
    void campoMasLargoQueSusDestinos_data();
    void campoMasLargoQueSusDestinos();
    void lineaDe32MBSinFinDeLinea();
    void archivoVacio();
    void archivoQueNoEsta();
    void lecturaQueFalla_data();
    void lecturaQueFalla();
    void escritoresQueNoGrabanNoCuentan();

private:
    // Runs the origin over a PEN file with these bytes, every destination linked.
    static void Lee(BancoCorrida& b, const QByteArray& contenido);
};

void TstOrigenPen::Lee(BancoCorrida& b, const QByteArray& contenido)
{
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("pen/fichadas.txt"));
    EscribeArchivo(b.cfg.ArchivoPen, contenido);
    b.cfg.LinkTXT = b.cfg.LinkVX = b.cfg.LinkQ73 = 1;
    // The context belongs to this function and is gone when it returns, so the tests that use Lee
    // check the bench and not the context.
    auto ctx = b.Contexto();
    // The destinations' connections exist only as far as the writers need them.
    ctx->ConexionVX.ParaAbrir().Abre(QStringLiteral("pen-vx"), ConexionSql::Datos::Sqlite(QStringLiteral(":memory:")));
    ctx->ConexionQ73.Abre(QStringLiteral("pen-q73"), ConexionSql::Datos::Sqlite(QStringLiteral(":memory:")));
    OrigenPen(*ctx);
}

void TstOrigenPen::lineaDeEjemplo()
{
    BancoCorrida b;
    // Traced through: the date is turned to day/month/year, the seconds are dropped from both
    // fechaHora and hora, and clock 1 becomes 001. The origin that reads the vendor's database
    // keeps the seconds in fechaHora.
    Lee(b, "3\t2009-12-07 20:10:18\t1\t0\r\n");
    const QList<Fichada> locales = b.Entregadas(QStringLiteral("local"));
    QCOMPARE(locales.size(), 1);
    const Fichada& f = locales[0];
    QCOMPARE(f.tarjeta, QStringLiteral("3"));
    QCOMPARE(f.fechaHora, QStringLiteral("07/12/2009 20:10"));
    QCOMPARE(f.fecha, QStringLiteral("07/12/2009"));
    QCOMPARE(f.hora, QStringLiteral("20:10"));
    QCOMPARE(f.registrador, QStringLiteral("001"));
    QCOMPARE(f.evento, QStringLiteral("0"));

    // Local store first, then export, Veltra Control and Q73Win; no clock file.
    QStringList orden;
    for (const auto& e : b.entregas) {
        orden << e.destino;
        QVERIFY(e.archivoReloj.isEmpty());
    }
    QCOMPARE(orden, (QStringList{QStringLiteral("local"), QStringLiteral("texto"), QStringLiteral("veltra"),
                                 QStringLiteral("q73")}));
    // The totals name Veltra Control and the export alone; the deliveries to the local store and
    // to Q73Win do not show in them.
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 1. Txt: 1"));
    QCOMPARE(b.ventana.lblLastDate, QStringLiteral(">> 07/12/2009 20:10:18. Origen: PEN"));
    QCOMPARE(b.cfg.LastDate, QStringLiteral("07/12/2009 20:10:18"));
    QCOMPARE(b.LineasLog(), QStringList{QStringLiteral("    - Resultados: VX: 1. Txt: 1")});
    QCOMPARE(b.guardados, 0); // the close-down saves, not the origin
}

void TstOrigenPen::registros_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QStringList>("esperado"); // tarjeta|fechaHora|registrador|evento per punch

    // A comma outside quotes ends an item: in "0,4" the 0 is the event of the first punch and the
    // 4 the card of the second.
    QTest::newRow("coma: dos items") << QByteArray("3\t2009-12-07 20:10:18\t1\t0,4\t2009-12-08 07:05:00\t2\t1\n")
                                     << QStringList{QStringLiteral("3|07/12/2009 20:10|001|0"),
                                                    QStringLiteral("4|08/12/2009 07:05|002|1")};
    // Inside quotes the comma belongs to the field, so the event is "I,x" and the line gives one
    // punch.
    QTest::newRow("entre comillas, con coma dentro") << QByteArray("\"5\t2010-01-31 23:59:59\t7\tI,x\"\r\n")
                                                     << QStringList{QStringLiteral("5|31/01/2010 23:59|007|I,x")};
    // Numeric clocks are padded to three digits, so 12 becomes 012; 1234 is already longer and is
    // not cut, and A1 is no number and stays as it is.
    QTest::newRow("relleno del reloj") << QByteArray(
                                              "1\t2009-12-07 20:10:18\t12\t0\r\n1\t2009-12-07 20:10:18\t1234\t0\r\n"
                                              "1\t2009-12-07 20:10:18\tA1\t0\r\n1\t2009-12-07 20:10:18\t001\t0\r\n")
                                       << QStringList{QStringLiteral("1|07/12/2009 20:10|012|0"),
                                                      QStringLiteral("1|07/12/2009 20:10|1234|0"),
                                                      QStringLiteral("1|07/12/2009 20:10|A1|0"),
                                                      QStringLiteral("1|07/12/2009 20:10|001|0")};
    // The clock field is read as a number: its leading zeros are not part of it.
    // Text that is no number goes as it came, zeros and blanks included.
    QTest::newRow("valor del reloj")
        << QByteArray("1\t2009-12-07 20:10:18\t0001\t0\r\n1\t2009-12-07 20:10:18\t00012\t0\r\n"
                      "1\t2009-12-07 20:10:18\t01234\t0\r\n1\t2009-12-07 20:10:18\t000\t0\r\n"
                      "1\t2009-12-07 20:10:18\t 007 \t0\r\n1\t2009-12-07 20:10:18\t 0A1\t0\r\n")
        << QStringList{QStringLiteral("1|07/12/2009 20:10|001|0"),  QStringLiteral("1|07/12/2009 20:10|012|0"),
                       QStringLiteral("1|07/12/2009 20:10|1234|0"), QStringLiteral("1|07/12/2009 20:10|000|0"),
                       QStringLiteral("1|07/12/2009 20:10|007|0"),  QStringLiteral("1|07/12/2009 20:10| 0A1|0")};
    // The blanks before the card are dropped, and the two columns after the event are ignored.
    QTest::newRow("tarjeta con blancos, columnas VC y WC") << QByteArray("   42\t2009-12-07 20:10:18\t1\tO\t1\t0\r\n")
                                                           << QStringList{QStringLiteral("42|07/12/2009 20:10|001|O")};
    QTest::newRow("ultima linea sin fin de linea")
        << QByteArray("3\t2009-12-07 20:10:18\t1\t0\r\n9\t2009-12-07 21:00:00\t3\t1")
        << QStringList{QStringLiteral("3|07/12/2009 20:10|001|0"), QStringLiteral("9|07/12/2009 21:00|003|1")};
    // The two punches expected by several rows below, which differ in how their lines end or how
    // long they are.
    const QStringList dos{QStringLiteral("3|07/12/2009 20:10|001|0"), QStringLiteral("4|07/12/2009 20:11|001|43")};
    QTest::newRow("solo CR") << QByteArray("3\t2009-12-07 20:10:18\t1\t0\r4\t2009-12-07 20:11:00\t1\t43\r") << dos;
    QTest::newRow("CR, LF y CR LF mezclados")
        << QByteArray("3\t2009-12-07 20:10:18\t1\t0\r4\t2009-12-07 20:11:00\t1\t43\n"
                      "5\t2009-12-07 20:12:00\t1\t0\r\n6\t2009-12-07 20:13:00\t1\t1")
        << dos + QStringList{QStringLiteral("5|07/12/2009 20:12|001|0"), QStringLiteral("6|07/12/2009 20:13|001|1")};
    // The reader takes the file in blocks of 64 KiB: a CR LF split between two
    // of them is still one line end.
    QByteArray largo("3\t2009-12-07 20:10:18\t1\t0\t");
    // Fills the first line to 65535 bytes, so that the CR is the last byte of the first block and
    // the LF the first of the second. Taken as two line ends, they would produce an empty line,
    // and the check on omitted records would fail.
    largo += QByteArray(65535 - largo.size(), 'v');
    QTest::newRow("CR LF partido entre bloques") << largo + "\r\n4\t2009-12-07 20:11:00\t1\t43\r\n" << dos;
    // Editors that save as UTF-8 put a byte-order mark before the first card.
    QTest::newRow("marca de orden UTF-8 al comienzo")
        << QByteArray("\xEF\xBB\xBF"
                      "3\t2009-12-07 20:10:18\t1\t0\r\n4\t2009-12-07 20:11:00\t1\t43\r\n")
        << dos;
    // A line longer than a block, with a punch after it.
    QByteArray vc("3\t2009-12-07 20:10:18\t1\t0\t");
    // The filler goes in a column after the event, where length does not matter, so the line must
    // yield its punch though it spans several blocks.
    vc += QByteArray(200 * 1024, 'v');
    QTest::newRow("linea de varios bloques") << vc + "\n4\t2009-12-07 20:11:00\t1\t43\n" << dos;
}

void TstOrigenPen::registros()
{
    QFETCH(QByteArray, contenido);
    QFETCH(QStringList, esperado);
    BancoCorrida b;
    Lee(b, contenido);
    QStringList leido;
    for (const Fichada& f : b.Entregadas(QStringLiteral("local"))) {
        leido << QStringList{f.tarjeta, f.fechaHora, f.registrador, f.evento}.join(QLatin1Char('|'));
        // fechaHora has the fixed form dd/MM/yyyy hh:mm: ten characters of date, a blank, and the
        // time from position 11.
        QCOMPARE(f.fecha, f.fechaHora.left(10));
        QCOMPARE(f.hora, f.fechaHora.mid(11));
    }
    QCOMPARE(leido, esperado);
    QCOMPARE(b.Entregadas(QStringLiteral("texto")).size(), esperado.size());
    // Comparing with an empty list, instead of a count, shows the unexpected log lines when the
    // check fails.
    QCOMPARE(b.LineasLog().filter(QStringLiteral("Se omite")), QStringList());
}

void TstOrigenPen::itemsIncompletosSeOmitenYSeNombran()
{
    BancoCorrida b;
    // A blank line, a comma tail, a line of three fields and a date that is none:
    // none of them may reach a destination with the values of the punch before.
    Lee(b, "3\t2009-12-07 20:10:18\t1\t0\r\n"
           "\r\n"
           "4\t2009-12-07 20:11:00\t1\t0,\t\r\n"
           "5\t2009-12-07 20:12:00\t1\r\n"
           "6\tayer a la tarde\t1\t0\r\n"
           "7\t2009-12-07 20:13:00\t2\t1\r\n");
    QStringList tarjetas;
    for (const Fichada& f : b.Entregadas(QStringLiteral("local")))
        tarjetas << f.tarjeta;
    QCOMPARE(tarjetas, (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("7")}));
    QCOMPARE(b.Entregadas(QStringLiteral("texto")).size(), 3);
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 3. Txt: 3"));
    QCOMPARE(
        b.LineasLog(),
        (QStringList{QStringLiteral("    - Se omite un registro de la linea 2 del archivo PEN (faltan campos): \"\""),
                     QStringLiteral("    - Se omite un registro de la linea 3 del archivo PEN (faltan campos): \"\t\""),
                     QStringLiteral("    - Se omite un registro de la linea 4 del archivo PEN (faltan campos): "
                                    "\"5\t2009-12-07 20:12:00\t1\""),
                     QStringLiteral("    - Se omite un registro de la linea 5 del archivo PEN (fecha y hora "
                                    "invalida): \"6\tayer a la tarde\t1\t0\""),
                     QStringLiteral("    - Resultados: VX: 3. Txt: 3")}));
}

void TstOrigenPen::campoMasLargoQueSusDestinos_data()
{
    QTest::addColumn<QByteArray>("linea");
    QTest::addColumn<QString>("motivo"); // empty: the punch is delivered
    // Thirty characters is the longest field accepted, so the rows come in pairs: 30 is delivered
    // and 31 is omitted.
    const QByteArray treinta(30, '7');
    QTest::newRow("tarjeta de 30") << treinta + "\t2009-12-07 20:10:18\t1\t0" << QString();
    QTest::newRow("tarjeta de 31") << treinta + "7\t2009-12-07 20:10:18\t1\t0"
                                   << QStringLiteral("tarjeta de mas de 30 caracteres");
    QTest::newRow("reloj de 31") << "3\t2009-12-07 20:10:18\t" + treinta + "7\t0"
                                 << QStringLiteral("reloj de mas de 30 caracteres");
    // An A and thirty digits make 31 characters. A clock that is not a number takes another path,
    // without padding, and the limit has to hold there as well.
    QTest::newRow("reloj de letras de 31")
        << "3\t2009-12-07 20:10:18\tA" + treinta + "\t0" << QStringLiteral("reloj de mas de 30 caracteres");
    QTest::newRow("evento de 30") << "3\t2009-12-07 20:10:18\t1\t" + treinta << QString();
    QTest::newRow("evento de 31") << "3\t2009-12-07 20:10:18\t1\t" + treinta + "7"
                                  << QStringLiteral("evento de mas de 30 caracteres");
    QTest::newRow("1 MB pegado al evento") << "3\t2009-12-07 20:10:18\t1\t0" + QByteArray(1024 * 1024, 'x')
                                           << QStringLiteral("evento de mas de 30 caracteres");
    // The columns after the event reach no destination.
    QTest::newRow("1 MB en la columna VC")
        << "3\t2009-12-07 20:10:18\t1\t0\t" + QByteArray(1024 * 1024, 'x') << QString();
}

void TstOrigenPen::campoMasLargoQueSusDestinos()
{
    QFETCH(QByteArray, linea);
    QFETCH(QString, motivo);
    BancoCorrida b;
    // The line under test is the second of three. The good punches around it show that an omitted
    // record neither stops the reading nor disturbs its neighbours.
    Lee(b, "5\t2009-12-07 20:09:00\t1\t0\r\n" + linea + "\r\n9\t2009-12-07 21:00:00\t3\t1\r\n");
    QStringList tarjetas;
    for (const Fichada& f : b.Entregadas(QStringLiteral("local"))) {
        tarjetas << f.tarjeta;
        // Checked on what was delivered, so it also covers the clock after its padding.
        QVERIFY(f.registrador.size() <= 30);
        QVERIFY(f.evento.size() <= 30);
    }
    const QStringList omitidas = b.LineasLog().filter(QStringLiteral("Se omite"));
    if (motivo.isEmpty()) {
        QCOMPARE(tarjetas.size(), 3);
        QCOMPARE(omitidas, QStringList());
        return;
    }
    QCOMPARE(tarjetas, (QStringList{QStringLiteral("5"), QStringLiteral("9")}));
    QCOMPARE(b.Entregadas(QStringLiteral("texto")).size(), 2);
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 2. Txt: 2"));
    // A long item goes to the log as its start and its length.
    const QString item = QString::fromLatin1(linea);
    // The 31-digit card makes an item of 55 characters, which is logged whole. The event with 1 MB
    // attached makes one of 1048601, of which the log shows the first 80 and the length.
    const QString mostrado = item.size() > 80
                                 ? QStringLiteral("\"%1...\" (%2 caracteres)").arg(item.left(80)).arg(item.size())
                                 : QLatin1Char('"') + item + QLatin1Char('"');
    QCOMPARE(omitidas, QStringList{QStringLiteral("    - Se omite un registro de la linea 2 del archivo PEN (") +
                                   motivo + QStringLiteral("): ") + mostrado});
}

void TstOrigenPen::lineaDe32MBSinFinDeLinea()
{
    BancoCorrida b;
    QByteArray contenido("5\t2009-12-07 20:09:00\t1\t0\r\n3\t2009-12-07 20:10:18\t1\t");
    // The event never ends: no tab, comma or line end follows in 32 MB, and the end of the file
    // closes the item.
    contenido += QByteArray(32 * 1024 * 1024, 'e');
    Lee(b, contenido);
    QStringList tarjetas;
    for (const Fichada& f : b.Entregadas(QStringLiteral("local")))
        tarjetas << f.tarjeta;
    QCOMPARE(tarjetas, QStringList{QStringLiteral("5")});
    const QString item = QString::fromLatin1(contenido.mid(contenido.indexOf('\n') + 1));
    QCOMPARE(
        b.LineasLog(),
        (QStringList{QStringLiteral("    - Se omite un registro de la linea 2 del archivo PEN (evento de mas de 30 "
                                    "caracteres): \"%1...\" (%2 caracteres)")
                         .arg(item.left(80))
                         .arg(32 * 1024 * 1024 + 24),
                     QStringLiteral("    - Resultados: VX: 1. Txt: 1")}));
    // The log must stay small however long the omitted item is.
    QVERIFY(QFileInfo(b.RutaLog()).size() < 1024);
}

void TstOrigenPen::archivoVacio()
{
    BancoCorrida b;
    // An old date, so that the check below proves it was replaced. An empty file counts as a
    // completed read: LastDate moves to the bench's clock although no punch was delivered.
    b.cfg.LastDate = QStringLiteral("01/01/2001 00:00:00");
    Lee(b, QByteArray());
    QVERIFY(b.entregas.isEmpty());
    QCOMPARE(b.cfg.LastDate, QStringLiteral("07/12/2009 20:10:18"));
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 0. Txt: 0"));
    QCOMPARE(b.LineasLog(), QStringList{QStringLiteral("    - Resultados: VX: 0. Txt: 0")});
}

void TstOrigenPen::archivoQueNoEsta()
{
    BancoCorrida b;
    b.cfg.ArchivoPen = b.Ruta(QStringLiteral("no-esta.txt"));
    b.cfg.LinkTXT = 1;
    {
        auto ctx = b.Contexto();
        OrigenPen(*ctx);
        // A missing file does not stop the run. The error is logged, the totals follow with zeros,
        // and the window still shows the time of the read.
        QVERIFY(!ctx->Detenida);
    }
    QVERIFY(b.entregas.isEmpty());
    QCOMPARE(b.LineasLog(), (QStringList{QStringLiteral("Error: 53. No se encontro el archivo"),
                                         QStringLiteral("    - Resultados: VX: 0. Txt: 0")}));
    QCOMPARE(b.ventana.lblLastDate, QStringLiteral(">> 07/12/2009 20:10:18. Origen: PEN"));
}

void TstOrigenPen::lecturaQueFalla_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<qint64>("bytes"); // read before the failure
    const QByteArray tres("3\t2009-12-07 20:10:18\t1\t0\r\n"
                          "4\t2009-12-07 20:11:00\t1\t1\r\n"
                          "5\t2009-12-07 20:12:00\t1\t0\r\n");
    QTest::newRow("al comienzo") << tres << qint64(0);
    // The failure falls exactly on a line end: the first punch is whole and nothing of the second
    // has been read.
    QTest::newRow("tras una linea") << tres << qint64(tres.indexOf('\n') + 1);
    // One byte for the line end and nine of the second line, "4", a tab and "2009-12". That piece
    // must not be delivered.
    QTest::newRow("a mitad de una linea") << tres << qint64(tres.indexOf('\n') + 10);
    // The reader takes 64 KiB at a time: the failure comes with a later block.
    QByteArray muchas;
    // Each line takes 30 bytes, with cards counting up from 1000, so a lost or repeated line shows
    // in the comparison.
    for (int i = 0; muchas.size() < 200 * 1024; ++i)
        muchas += QByteArray::number(1000 + i) + "\t2009-12-07 20:10:18\t1\t0\r\n";
    // The limit is 65636 bytes. That holds 2187 whole lines of 30 bytes, cards 1000 to 3186, and
    // 26 bytes of a line that must be dropped.
    QTest::newRow("en el segundo bloque") << muchas << qint64(64 * 1024 + 100);
}

// A read that fails is no end of the file: what came before it is delivered,
// and the failure is told as the run's I/O failure.
void TstOrigenPen::lecturaQueFalla()
{
    QFETCH(QByteArray, contenido);
    QFETCH(qint64, bytes);
    BancoCorrida b;
    b.cfg.LinkTXT = 1;
    ArchivoQueFalla archivo(contenido, bytes);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    // The cards of the lines read whole; what follows the last line end is none.
    QList<QByteArray> lineas = contenido.left(bytes).split('\n');
    // The piece after the last line end is cut short by the failure, or empty. At a true end of
    // file an unfinished last line is delivered, as the table above checks; after a failed read it
    // is not.
    lineas.removeLast();
    QStringList esperadas;
    for (const QByteArray& linea : lineas)
        esperadas << QString::fromLatin1(linea.left(linea.indexOf('\t')));
    {
        auto ctx = b.Contexto();
        // Called directly, without OrigenPen around it, which is why the log below has the error
        // but no line of totals.
        LeeArchivoPen(*ctx, archivo);
        QVERIFY(!ctx->Detenida);
        QCOMPARE(ctx->Leidas, qint32(esperadas.size()));
    }
    QStringList tarjetas;
    for (const Fichada& f : b.Entregadas(QStringLiteral("local")))
        tarjetas << f.tarjeta;
    QCOMPARE(tarjetas, esperadas);
    QCOMPARE(b.Entregadas(QStringLiteral("texto")).size(), esperadas.size());
    // The text in parentheses is the device's own error string, so the cause reaches the log.
    QCOMPARE(b.LineasLog(), QStringList{QStringLiteral("Error: 57. Error de E/S de dispositivo (falla simulada)")});
}

void TstOrigenPen::escritoresQueNoGrabanNoCuentan()
{
    BancoCorrida b;
    // The bench's writers now answer 0, which means nothing was stored.
    b.respuesta = 0;
    b.dep.escritores.q73 = nullptr; // a destination without its writer
    Lee(b, "3\t2009-12-07 20:10:18\t1\t0\r\n");
    // The totals count by the writers' answers and not by the calls: Veltra Control was called
    // once, as the last check shows, and still counts 0.
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("VX: 0. Txt: 0"));
    // A linked destination whose writer is null is passed over, and the run reaches its end.
    QVERIFY(b.Entregadas(QStringLiteral("q73")).isEmpty());
    QCOMPARE(b.Entregadas(QStringLiteral("veltra")).size(), 1);
}

QTEST_GUILESS_MAIN(TstOrigenPen)
#include "tst_origenpen.moc"
