/*
 * Pins down how ArmaFichada builds a record from raw clock text and how the helpers
 * CompletaDigitos, HoraAMinutos and RestaMinutosDuplicado treat digits, times and dates. The tests
 * are table driven and use no files or settings. Besides results, several check the caller's
 * variables afterwards, because CompletaDigitos can shorten its argument while ArmaFichada and
 * RestaMinutosDuplicado must leave theirs unchanged.
 */
#include "comun/FormatoNumero.h"
#include "destinos/Fichada.h"

#include <QTest>

class TstFichada : public QObject
{
    Q_OBJECT

private slots:
    void armaFichada_data();
    void armaFichada();
    void armaFichadaNoTocaSusArgumentos();
    void completaDigitos_data();
    void completaDigitos();
    void horaAMinutos_data();
    void horaAMinutos();
    void restaMinutosDuplicado_data();
    void restaMinutosDuplicado();
};

// Dates with hyphens are reordered to dd/mm/yyyy and dates with slashes are kept. fecha is the
// first ten characters of the result and hora the five after the space, so seconds remain in
// fechaHora alone.
void TstFichada::armaFichada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("tarjeta");
    QTest::addColumn<qint16>("digitos");
    QTest::addColumn<QString>("fechaHora");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QString>("tarjetaFinal");

    QTest::newRow("aaaa-mm-dd") << "2009-12-07 20:10:18"
                                << "42" << qint16(5) << "07/12/2009 20:10:18"
                                << "07/12/2009"
                                << "20:10"
                                << "00042";
    QTest::newRow("dd/mm/aaaa") << "07/12/2009 20:10:18"
                                << "42" << qint16(5) << "07/12/2009 20:10:18"
                                << "07/12/2009"
                                << "20:10"
                                << "00042";
    QTest::newRow("sin segundos") << "07/12/2009 20:10"
                                  << "42" << qint16(5) << "07/12/2009 20:10"
                                  << "07/12/2009"
                                  << "20:10"
                                  << "00042";
    // Text past the seconds is dropped: 07/12/2009 20:10:18 fills 19 characters and the rest does
    // not reach fechaHora.
    QTest::newRow("cola de mas") << "07/12/2009 20:10:18.5 x"
                                 << "42" << qint16(5) << "07/12/2009 20:10:18"
                                 << "07/12/2009"
                                 << "20:10"
                                 << "00042";
    QTest::newRow("guiones sin hora") << "2009-12-07"
                                      << "42" << qint16(5) << "07/12/2009"
                                      << "07/12/2009"
                                      << ""
                                      << "00042";
    QTest::newRow("vacio") << ""
                           << "42" << qint16(5) << ""
                           << ""
                           << ""
                           << "00042";
    // A card longer than digitos keeps its last digits, 8765 becoming 765 for 3. With digitos at 0
    // it is kept whole.
    QTest::newRow("tarjeta recortada") << "07/12/2009 20:10"
                                       << "8765" << qint16(3) << "07/12/2009 20:10"
                                       << "07/12/2009"
                                       << "20:10"
                                       << "765";
    QTest::newRow("digitos 0") << "07/12/2009 20:10"
                               << "8765" << qint16(0) << "07/12/2009 20:10"
                               << "07/12/2009"
                               << "20:10"
                               << "8765";
}

void TstFichada::armaFichada()
{
    QFETCH(QString, texto);
    QFETCH(QString, tarjeta);
    QFETCH(qint16, digitos);
    // The clock number and event are passed through as given: 3 is not padded and O is not
    // translated to a code.
    const Fichada f = ArmaFichada(texto, tarjeta, QStringLiteral("3"), QStringLiteral("O"), digitos);
    QTEST(f.fechaHora, "fechaHora");
    QTEST(f.fecha, "fecha");
    QTEST(f.hora, "hora");
    QTEST(f.tarjeta, "tarjetaFinal");
    QCOMPARE(f.registrador, QStringLiteral("3"));
    QCOMPARE(f.evento, QStringLiteral("O"));
}

// CompletaDigitos would leave 765 in the variable it is given, so ArmaFichada must keep that cut
// away from the caller's tarjeta.
void TstFichada::armaFichadaNoTocaSusArgumentos()
{
    const QString texto = QStringLiteral("2009-12-07 20:10:18");
    QString tarjeta = QStringLiteral("8765");
    ArmaFichada(texto, tarjeta, QStringLiteral("1"), QStringLiteral("0"), 3);
    QCOMPARE(tarjeta, QStringLiteral("8765"));
}

// Unlike CompletaCeros, padding here fills up to n: 42 with 5 gives 00042, and 12345 gets no
// zeros. Padding leaves the caller's variable alone, while a cut changes it too.
void TstFichada::completaDigitos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint16>("n");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("despues"); // the caller's variable afterwards

    QTest::newRow("recorta 8765/3") << "8765" << qint16(3) << "765"
                                    << "765";
    QTest::newRow("rellena 42/5") << "42" << qint16(5) << "00042"
                                  << "42";
    QTest::newRow("58/5") << "58" << qint16(5) << "00058"
                          << "58";
    // Padding still works at 12, with ten zeros before 42; at 13 the text comes back as it was.
    QTest::newRow("42/12") << "42" << qint16(12) << "000000000042"
                           << "42";
    QTest::newRow("42/13 queda") << "42" << qint16(13) << "42"
                                 << "42";
    QTest::newRow("igual largo") << "12345" << qint16(5) << "12345"
                                 << "12345";
    // A width of zero or less leaves the text whole instead of cutting it down to nothing.
    QTest::newRow("n 0 no vacia") << "8765" << qint16(0) << "8765"
                                  << "8765";
    QTest::newRow("n negativo") << "8765" << qint16(-2) << "8765"
                                << "8765";
    QTest::newRow("n 2 no rellena") << "4" << qint16(2) << "4"
                                    << "4";
    // Letters are never padded in these rows, yet a text that is too long is still cut, ABCDEF to
    // DEF.
    QTest::newRow("letras quedan") << "AB" << qint16(5) << "AB"
                                   << "AB";
    QTest::newRow("letras recortadas") << "ABCDEF" << qint16(3) << "DEF"
                                       << "DEF";
    QTest::newRow("vacia") << "" << qint16(5) << ""
                           << "";
    QTest::newRow("ceros de mas") << "0042" << qint16(5) << "00042"
                                  << "0042";
}

void TstFichada::completaDigitos()
{
    QFETCH(QString, texto);
    QFETCH(qint16, n);
    // This call has to come before the check of texto, which looks for the change it may have
    // made.
    QTEST(CompletaDigitos(texto, n), "resultado");
    QTEST(texto, "despues");
}

// The result is hours times 60 plus minutes, so 23:59 gives 23 * 60 + 59 = 1439. A part that is
// absent or not numeric counts as 0: 07 alone gives 420 and ab:cd gives 0.
void TstFichada::horaAMinutos_data()
{
    QTest::addColumn<QString>("hhmm");
    QTest::addColumn<qint16>("minutos");
    QTest::newRow("medianoche") << "00:00" << qint16(0);
    QTest::newRow("ultimo") << "23:59" << qint16(1439);
    QTest::newRow("tarde") << "20:10" << qint16(1210);
    QTest::newRow("vacio") << "" << qint16(0);
    QTest::newRow("sin minutos") << "07" << qint16(420);
    QTest::newRow("letras") << "ab:cd" << qint16(0);
    QTest::newRow("fuera de lugar") << "7:30" << qint16(420); // fixed positions: "7:" and "0"
}

void TstFichada::horaAMinutos()
{
    QFETCH(QString, hhmm);
    QTEST(HoraAMinutos(hhmm), "minutos");
}

// Input dates use slashes and results use dots. Seconds are carried over unchanged, or written as
// 00 when the input has none.
void TstFichada::restaMinutosDuplicado_data()
{
    QTest::addColumn<QString>("fechaHora");
    QTest::addColumn<qint16>("minutos");
    QTest::addColumn<QString>("inicio");

    // Taking 5 minutes from 00:03:10 crosses midnight to 23:58:10 and moves to the last day of
    // February, 29 in 2008 and 28 in 2009.
    QTest::newRow("bisiesto 2008") << "01/03/2008 00:03:10" << qint16(5) << "29.02.2008 23:58:10";
    QTest::newRow("comun 2009") << "01/03/2009 00:03:10" << qint16(5) << "28.02.2009 23:58:10";
    // The Gregorian calendar has no 29 February 1900, so computing this with QDate would fail the
    // row.
    QTest::newRow("1900 cuenta bisiesto") << "01/03/1900 00:00:00" << qint16(1) << "29.02.1900 23:59:00";
    QTest::newRow("2000 bisiesto") << "01/03/2000 00:00:00" << qint16(1) << "29.02.2000 23:59:00";
    QTest::newRow("fin de anio") << "01/01/2010 00:00:00" << qint16(1) << "31.12.2009 23:59:00";
    QTest::newRow("fin de enero") << "01/02/2010 00:02:00" << qint16(5) << "31.01.2010 23:57:00";
    QTest::newRow("fin de abril") << "01/05/2010 00:00:00" << qint16(1) << "30.04.2010 23:59:00";
    QTest::newRow("fin de julio") << "01/08/2010 00:00:00" << qint16(1) << "31.07.2010 23:59:00";
    QTest::newRow("fin de noviembre") << "01/12/2010 00:00:00" << qint16(1) << "30.11.2010 23:59:00";
    QTest::newRow("medianoche") << "08/12/2009 00:03:00" << qint16(5) << "07.12.2009 23:58:00";
    QTest::newRow("hora") << "08/12/2009 10:03:00" << qint16(5) << "08.12.2009 09:58:00";
    QTest::newRow("mismo minuto") << "08/12/2009 10:03:45" << qint16(0) << "08.12.2009 10:03:45";
    QTest::newRow("sesenta") << "08/12/2009 10:03:00" << qint16(60) << "08.12.2009 09:03:00";
    QTest::newRow("sin segundos") << "07/12/2009 20:10" << qint16(5) << "07.12.2009 20:05:00";
    QTest::newRow("mas de una hora") << "01/01/2010 00:30:00" << qint16(90) << "31.12.2009 23:00:00";
    // 1500 minutes are 25 hours: from 01:00 on 1 March back to 00:00 on 29 February, so the
    // subtraction can span more than a day.
    QTest::newRow("dos dias") << "01/03/2008 01:00:00" << qint16(1500) << "29.02.2008 00:00:00";
    // Negative minutes count as zero; subtracting -5 must not move the time forward to 10:08.
    QTest::newRow("negativo no adelanta") << "08/12/2009 10:03:00" << qint16(-5) << "08.12.2009 10:03:00";
    QTest::newRow("vacio") << "" << qint16(0) << "00.00.0000 00:00:00";
}

void TstFichada::restaMinutosDuplicado()
{
    QFETCH(QString, fechaHora);
    QFETCH(qint16, minutos);
    // The copy keeps the original text even if the call changes fechaHora, so the last check can
    // detect that.
    const QString antes = fechaHora;
    QTEST(RestaMinutosDuplicado(fechaHora, minutos), "inicio");
    QCOMPARE(fechaHora, antes);
}

// The .moc include that follows supplies the meta-object code for a Q_OBJECT class defined in a
// source file; without it the test does not link.
QTEST_GUILESS_MAIN(TstFichada)
#include "tst_fichada.moc"
