/*
 * Fixes the rules by which Numeros turns text and QVariants into numbers: what counts as a number,
 * how halves round, what happens at the edges of a range and which error a failed reading becomes.
 * The readers differ on purpose in small ways, so most tests are tables that put the same kinds of
 * text through them: blanks, halves, trailing letters, limits. The range readers share one table,
 * reached through the Lector enum and the Lee function. Changing an expected value here means
 * changing what callers of that reader get.
 */
#include "comun/Numeros.h"

#include <QTest>
#include <QVariant>
#include <cmath>
#include <limits>

using namespace Numeros;

// QtTest stores table columns as QVariants, so an enum used as a column type must be known to the
// metatype system.
Q_DECLARE_METATYPE(Numeros::Lectura)
Q_DECLARE_METATYPE(Numeros::MaquinaIlegible)

namespace {

// Names the reader that a table row exercises, so that one table and one test body can cover four
// functions with the same signature.
enum class Lector
{
    ParDeTexto,
    ParDeDecimal,
    EnteroExacto,
    InicialLejosDeCero
};

// Passes valor straight through without setting it first, so a test can see whether the reader
// itself touched it.
Lectura Lee(Lector lector, const QString& texto, Rango rango, qint64& valor)
{
    switch (lector) {
    case Lector::ParDeTexto:
        return ParDeTexto(texto, rango, valor);
    case Lector::ParDeDecimal:
        return ParDeDecimal(texto, rango, valor);
    case Lector::EnteroExacto:
        return EnteroExacto(texto, rango, valor);
    case Lector::InicialLejosDeCero:
        return InicialLejosDeCero(texto, rango, valor);
    }
    // Reached only with a value outside the enum; it gives the function a result on that path too.
    return Lectura::NoEsNumero;
}

constexpr double Infinito = std::numeric_limits<double>::infinity();

} // namespace

// The macro specializes a Qt template and has to stand at global scope, hence after the unnamed
// namespace that holds the enum.
Q_DECLARE_METATYPE(Lector)

class TstNumeros : public QObject
{
    Q_OBJECT

private slots:
    void esNumero_data();
    void esNumero();
    void numeroInicial_data();
    void numeroInicial();
    void redondeos_data();
    void redondeos();
    void lecturas_data();
    void lecturas();
    void lecturaFallidaNoTocaElValor();
    void acotados();
    void falloDeLectura_data();
    void falloDeLectura();
    void falloDeLecturaDeAjuste_data();
    void falloDeLecturaDeAjuste();
    void lectoresDeQt_data();
    void lectoresDeQt();
    void lectoresDeValores();
    void numeroDeMaquina_data();
    void numeroDeMaquina();
    void aLargo_data();
    void aLargo();
    void digitoPuerto_data();
    void digitoPuerto();
};

void TstNumeros::esNumero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("es");
    QTest::newRow("entero") << "12" << true;
    // Blanks around the number are accepted, but a letter after the digits or a sign with no
    // digits is refused.
    QTest::newRow("blancos") << " 12 " << true;
    QTest::newRow("negativo") << "-3" << true;
    QTest::newRow("decimal") << "1.5" << true;
    QTest::newRow("vacio") << "" << false;
    QTest::newRow("letras") << "abc" << false;
    QTest::newRow("mezcla") << "12a" << false;
    QTest::newRow("solo signo") << "-" << false;
}

void TstNumeros::esNumero()
{
    QFETCH(QString, texto);
    QFETCH(bool, es);
    QCOMPARE(EsNumero(texto), es);
}

void TstNumeros::numeroInicial_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::newRow("entero") << "70000" << 70000.0;
    QTest::newRow("letras") << "abc" << 0.0;
    QTest::newRow("cola") << "12abc" << 12.0;
    // Blanks are skipped even between digits, so "  1 2" reads as 12. ParDeTexto refuses "1 2", as
    // the table in lecturas_data shows.
    QTest::newRow("blancos") << "  1 2" << 12.0;
    QTest::newRow("decimal") << "2.5x" << 2.5;
    // This reader has no way to report failure: text that does not begin with a number gives 0,
    // the same as a real zero.
    QTest::newRow("vacio") << "" << 0.0;
}

void TstNumeros::numeroInicial()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QCOMPARE(NumeroInicial(texto), valor);
}

void TstNumeros::redondeos_data()
{
    QTest::addColumn<double>("v");
    // The two columns differ only at exact halves: 2.5 goes to the even neighbour 2 in one and to
    // 3 in the other, while 2.4999 and 2.5001 round alike in both.
    QTest::addColumn<double>("par");
    QTest::addColumn<double>("lejosDeCero");
    QTest::newRow("0.5") << 0.5 << 0.0 << 1.0;
    QTest::newRow("1.5") << 1.5 << 2.0 << 2.0;
    QTest::newRow("2.5") << 2.5 << 2.0 << 3.0;
    QTest::newRow("-2.5") << -2.5 << -2.0 << -3.0;
    // The comparison treats -0.0 and 0.0 as equal, so the sign of a zero result is not checked.
    QTest::newRow("-0.5") << -0.5 << -0.0 << -1.0;
    QTest::newRow("2.4999") << 2.4999 << 2.0 << 2.0;
    QTest::newRow("2.5001") << 2.5001 << 3.0 << 3.0;
}

void TstNumeros::redondeos()
{
    QFETCH(double, v);
    QFETCH(double, par);
    QFETCH(double, lejosDeCero);
    QCOMPARE(RedondeoPar(v), par);
    QCOMPARE(RedondeoLejosDeCero(v), lejosDeCero);
}

void TstNumeros::lecturas_data()
{
    QTest::addColumn<Lector>("lector");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("de16"); // else 32 bits
    QTest::addColumn<Lectura>("lectura");
    // Rows that fail expect 0, because the test starts its variable at 0 and a failed reading
    // leaves it alone.
    QTest::addColumn<qint64>("valor");
    const auto B = Lectura::Bien, N = Lectura::NoEsNumero, F = Lectura::FueraDeRango;

    const auto par = Lector::ParDeTexto;
    QTest::newRow("par: medio hacia el par de abajo") << par << "2.5" << true << B << qint64(2);
    QTest::newRow("par: medio hacia el par de arriba") << par << "3.5" << true << B << qint64(4);
    QTest::newRow("par: medio negativo") << par << "-2.5" << true << B << qint64(-2);
    QTest::newRow("par: blancos y exponente") << par << " 1e2 " << true << B << qint64(100);
    QTest::newRow("par: tope") << par << "32767" << true << B << qint64(32767);
    // The range is checked after rounding. 32766.5 rounds to the even 32766 and fits, 32767.5
    // rounds to 32768 and does not, and -32768.5 rounds back up to -32768, which is just inside.
    QTest::newRow("par: medio bajo el tope") << par << "32766.5" << true << B << qint64(32766);
    QTest::newRow("par: medio sobre el tope") << par << "32767.5" << true << F << qint64(0);
    QTest::newRow("par: piso") << par << "-32768.5" << true << B << qint64(-32768);
    QTest::newRow("par: bajo el piso") << par << "-32769" << true << F << qint64(0);
    QTest::newRow("par: 32 bits") << par << "2147483647" << false << B << qint64(2147483647);
    QTest::newRow("par: sobre 32 bits") << par << "3000000000" << false << F << qint64(0);
    QTest::newRow("par: vacio") << par << "" << true << N << qint64(0);
    QTest::newRow("par: letras") << par << "abc" << true << N << qint64(0);
    QTest::newRow("par: cifra y letra") << par << "12a" << true << N << qint64(0);
    // A blank is tolerated around the number but not inside it.
    QTest::newRow("par: blanco entre cifras") << par << "1 2" << true << N << qint64(0);

    const auto decimal = Lector::ParDeDecimal;
    QTest::newRow("decimal: medio") << decimal << " 2.5 " << true << B << qint64(2);
    // -3.5 lies between -3 and -4 and goes to the even one, -4.
    QTest::newRow("decimal: medio impar") << decimal << "-3.5" << true << B << qint64(-4);
    QTest::newRow("decimal: fuera") << decimal << "40000" << true << F << qint64(0);
    QTest::newRow("decimal: letras") << decimal << "abc" << true << N << qint64(0);
    QTest::newRow("decimal: blanco entre cifras") << decimal << "1 2" << true << N << qint64(0);
    // "inf" and "nan" are read as floating-point values, so they fail for lying outside the range
    // and not as unreadable text.
    QTest::newRow("decimal: infinito") << decimal << "inf" << false << F << qint64(0);
    QTest::newRow("decimal: no es un numero") << decimal << "nan" << false << F << qint64(0);

    const auto exacto = Lector::EnteroExacto;
    QTest::newRow("exacto: entero") << exacto << " -3 " << true << B << qint64(-3);
    QTest::newRow("exacto: signo mas") << exacto << "+4" << true << B << qint64(4);
    QTest::newRow("exacto: piso") << exacto << "-32768" << true << B << qint64(-32768);
    QTest::newRow("exacto: sobre el tope") << exacto << "32768" << true << F << qint64(0);
    // This reader takes whole-number notation only: "2.0" is refused although its value is an
    // integer.
    QTest::newRow("exacto: decimal entero") << exacto << "2.0" << true << N << qint64(0);
    QTest::newRow("exacto: medio") << exacto << "2.5" << true << N << qint64(0);
    QTest::newRow("exacto: vacio") << exacto << "" << true << N << qint64(0);
    // Too long for a 64-bit integer, so it cannot be read at all and counts as NoEsNumero. 32768
    // can be read first and is then found to be out of range.
    QTest::newRow("exacto: mas de 64 bits") << exacto << "99999999999999999999" << false << N << qint64(0);

    const auto inicial = Lector::InicialLejosDeCero;
    QTest::newRow("inicial: medio") << inicial << "2.5" << false << B << qint64(3);
    QTest::newRow("inicial: medio negativo") << inicial << "-2.5" << false << B << qint64(-3);
    QTest::newRow("inicial: cifras y letras") << inicial << "12abc" << false << B << qint64(12);
    // Text with no leading number is a successful reading of 0 here, where the other three readers
    // report NoEsNumero.
    QTest::newRow("inicial: letras") << inicial << "abc" << false << B << qint64(0);
    QTest::newRow("inicial: vacio") << inicial << "" << false << B << qint64(0);
    QTest::newRow("inicial: bajo el tope") << inicial << "2147483647.4" << false << B << qint64(2147483647);
    // Halves move away from zero before the range check: 2147483647.5 becomes 2147483648, one
    // above the 32-bit limit, while 2147483647.4 falls back to the limit itself.
    QTest::newRow("inicial: medio sobre el tope") << inicial << "2147483647.5" << false << F << qint64(0);
    QTest::newRow("inicial: bajo el piso") << inicial << "-2147483649" << false << F << qint64(0);
}

void TstNumeros::lecturas()
{
    QFETCH(Lector, lector);
    QFETCH(QString, texto);
    QFETCH(bool, de16);
    QFETCH(Lectura, lectura);
    QFETCH(qint64, valor);
    qint64 leido = 0;
    // The status and the value are compared separately, so a reader that returns the right number
    // with the wrong verdict still fails.
    QCOMPARE(Lee(lector, texto, de16 ? Rango16 : Rango32, leido), lectura);
    QCOMPARE(leido, valor);
}

// A caller keeps what it held when a text does not read.
void TstNumeros::lecturaFallidaNoTocaElValor()
{
    // InicialLejosDeCero is left out because it reads "abc" as 0 and reports Bien, so the first
    // check could not hold for it.
    for (Lector lector : {Lector::ParDeTexto, Lector::ParDeDecimal, Lector::EnteroExacto}) {
        qint64 valor = 77;
        QVERIFY(Lee(lector, QStringLiteral("abc"), Rango16, valor) != Lectura::Bien);
        QCOMPARE(valor, qint64(77));
        // The first text fails because it is not a number, this one because 99999 exceeds 16 bits.
        // Neither kind of failure may overwrite the 77.
        QVERIFY(Lee(lector, QStringLiteral("99999"), Rango16, valor) != Lectura::Bien);
        QCOMPARE(valor, qint64(77));
    }
}

void TstNumeros::acotados()
{
    const qint64 tope = std::numeric_limits<qint32>::max();
    const qint64 piso = std::numeric_limits<qint32>::min();
    // These calls return a number and no status. The fraction is cut off toward zero, so 2.9 gives
    // 2 and -2.9 gives -2, and a value beyond the range is replaced by the nearest limit.
    QCOMPARE(InicialTruncadoAcotado(QStringLiteral("2.9"), Rango32), qint64(2));
    QCOMPARE(InicialTruncadoAcotado(QStringLiteral("-2.9"), Rango32), qint64(-2));
    QCOMPARE(InicialTruncadoAcotado(QStringLiteral("9999999999"), Rango32), tope);
    QCOMPARE(InicialTruncadoAcotado(QStringLiteral("-9999999999"), Rango32), piso);
    // The text must start with the number: the 7 behind the letter is not found, and the result is
    // 0.
    QCOMPARE(InicialTruncadoAcotado(QStringLiteral("x7"), Rango32), qint64(0));
    QCOMPARE(InicialTruncadoAcotado(QStringLiteral("40000"), Rango16), qint64(32767));

    // Here halves go to the even neighbour, unlike the truncation above: 2.5 gives 2 and 3.5 gives
    // 4.
    QCOMPARE(ParAcotado(2.5, Rango32), qint64(2));
    QCOMPARE(ParAcotado(3.5, Rango32), qint64(4));
    QCOMPARE(ParAcotado(1e12, Rango32), tope);
    QCOMPARE(ParAcotado(-1e12, Rango32), piso);
    // Infinity is not clamped to a limit as 1e12 is. Like NaN, it gives 0.
    QCOMPARE(ParAcotado(Infinito, Rango32), qint64(0));
    QCOMPARE(ParAcotado(-Infinito, Rango32), qint64(0));
    QCOMPARE(ParAcotado(std::nan(""), Rango32), qint64(0));
}

void TstNumeros::falloDeLectura_data()
{
    QTest::addColumn<Lectura>("lectura");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("descripcion");
    // A good reading gives number 0 and an empty description even when a field name is passed.
    QTest::newRow("bien") << Lectura::Bien << "rel_numero" << 0 << "";
    QTest::newRow("no es numero") << Lectura::NoEsNumero << "" << 13 << "No coinciden los tipos";
    // The field name is added in parentheses; with an empty name the message stands alone, without
    // empty parentheses.
    QTest::newRow("no es numero, con campo")
        << Lectura::NoEsNumero << "rel_tcp" << 13 << "No coinciden los tipos (rel_tcp)";
    QTest::newRow("fuera de rango") << Lectura::FueraDeRango << "" << 6 << "Desbordamiento";
    QTest::newRow("fuera de rango, con campo")
        << Lectura::FueraDeRango << "rel_numero" << 6 << "Desbordamiento (rel_numero)";
}

void TstNumeros::falloDeLectura()
{
    QFETCH(Lectura, lectura);
    QFETCH(QString, campo);
    QFETCH(int, numero);
    QFETCH(QString, descripcion);
    const Fallo f = FalloDeLectura(lectura, campo);
    QCOMPARE(f.numero, numero);
    QCOMPARE(f.descripcion, descripcion);
}

// The settings name the setting in a sentence; the numbers are the runtime's.
void TstNumeros::falloDeLecturaDeAjuste_data()
{
    QTest::addColumn<Lectura>("lectura");
    QTest::addColumn<QString>("queNoEs"); // empty: the default
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("descripcion");
    QTest::newRow("bien") << Lectura::Bien << "" << 0 << "";
    // An empty queNoEs makes the test leave out the last argument, so this row checks the default
    // wording "un numero".
    QTest::newRow("no es numero") << Lectura::NoEsNumero << "" << 13 << "PuertoTcp no es un numero.";
    QTest::newRow("no es entero") << Lectura::NoEsNumero << "un numero entero" << 13
                                  << "PuertoTcp no es un numero entero.";
    // The out-of-range sentence does not use the wording passed in queNoEs.
    QTest::newRow("fuera de rango") << Lectura::FueraDeRango << "un numero entero" << 6
                                    << "PuertoTcp esta fuera de rango.";
}

void TstNumeros::falloDeLecturaDeAjuste()
{
    QFETCH(Lectura, lectura);
    QFETCH(QString, queNoEs);
    QFETCH(int, numero);
    QFETCH(QString, descripcion);
    const QString campo = QStringLiteral("PuertoTcp");
    // Kept in a named variable so that the pointer from constData() stays valid during the call
    // below.
    const QByteArray forma = queNoEs.toLatin1();
    const Fallo f = queNoEs.isEmpty() ? FalloDeLectura(lectura, campo, Redaccion::DeAjuste)
                                      : FalloDeLectura(lectura, campo, Redaccion::DeAjuste, forma.constData());
    QCOMPARE(f.numero, numero);
    QCOMPARE(f.descripcion, descripcion);
}

// What the callers that take Qt's own conversions rely on.
void TstNumeros::lectoresDeQt_data()
{
    // Each text goes through three readers that return an optional; the columns say which of them
    // yield a value.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<bool>("entero64");
    QTest::addColumn<bool>("natural32");
    QTest::newRow("blancos alrededor") << " 12\t" << true << true << true;
    QTest::newRow("signo mas") << "+5" << true << true << true;
    // Natural32 refuses the minus sign itself, even though the value is zero.
    QTest::newRow("menos cero") << "-0" << true << true << false;
    QTest::newRow("negativo") << "-7" << true << true << false;
    QTest::newRow("decimal") << "1.5" << true << false << false;
    QTest::newRow("exponente") << "1e3" << true << false << false;
    QTest::newRow("infinito") << "inf" << true << false << false;
    // 4294967296 is 2^32, one more than an unsigned 32-bit number can hold.
    QTest::newRow("sobre 32 bits") << "4294967296" << true << true << false;
    // 9223372036854775808 is 2^63, one past the largest signed 64-bit integer, so Decimal alone
    // still takes it.
    QTest::newRow("sobre 64 bits") << "9223372036854775808" << true << false << false;
    QTest::newRow("coma") << "1,5" << false << false << false;
    QTest::newRow("hexadecimal") << "0x10" << false << false << false;
    QTest::newRow("vacio") << "" << false << false << false;
}

void TstNumeros::lectoresDeQt()
{
    QFETCH(QString, texto);
    // QTEST fetches the expected value from the named column, so the strings here must match the
    // column names in the table.
    QTEST(Decimal(texto).has_value(), "decimal");
    QTEST(Entero64(texto).has_value(), "entero64");
    QTEST(Natural32(texto).has_value(), "natural32");
}

void TstNumeros::lectoresDeValores()
{
    // The QVariant overloads take a number as it is or read it from a string. Text that is no
    // number and an invalid QVariant both give an empty optional.
    QCOMPARE(Decimal(QVariant(2.5)), std::optional<double>(2.5));
    QCOMPARE(Decimal(QVariant(QStringLiteral(" 7 "))), std::optional<double>(7.0));
    QVERIFY(!Decimal(QVariant(QStringLiteral("siete"))));
    QVERIFY(!Decimal(QVariant()));
    // A null of a number type is 0, as QVariant has it: the callers that refuse
    // nulls check for one first.
    QCOMPARE(Decimal(QVariant(QMetaType::fromType<double>())), std::optional<double>(0.0));
    QCOMPARE(Entero32(QVariant(QMetaType::fromType<int>())), std::optional<qint32>(0));

    QCOMPARE(Entero32(QVariant(qlonglong(41))), std::optional<qint32>(41));
    QCOMPARE(Entero32(QVariant(QStringLiteral("41"))), std::optional<qint32>(41));
    // The string must be written as a whole number: "41.0" is refused even though its value is 41.
    QVERIFY(!Entero32(QVariant(QStringLiteral("41.0"))));
}

void TstNumeros::numeroDeMaquina_data()
{
    QTest::addColumn<QString>("texto");
    // The two columns differ only where the text cannot be used, since the second argument chooses
    // the number that takes its place.
    QTest::addColumn<int>("corrida");        // MaquinaIlegible::EsUno
    QTest::addColumn<int>("administracion"); // MaquinaIlegible::EsCero
    QTest::newRow("numero") << "5" << 5 << 5;
    QTest::newRow("cero") << "0" << 0 << 0;
    QTest::newRow("medio") << "2.5" << 2 << 2;
    QTest::newRow("vacio") << "" << 1 << 0;
    QTest::newRow("letras") << "uno" << 1 << 0;
    // A number too big for 32 bits is treated like unreadable text: it becomes 1 or 0 and is not
    // clamped to the limit.
    QTest::newRow("sobre 32 bits") << "3000000000" << 1 << 0;
}

void TstNumeros::numeroDeMaquina()
{
    QFETCH(QString, texto);
    QFETCH(int, corrida);
    QFETCH(int, administracion);
    QCOMPARE(NumeroDeMaquina(texto, MaquinaIlegible::EsUno), corrida);
    QCOMPARE(NumeroDeMaquina(texto, MaquinaIlegible::EsCero), administracion);
}

void TstNumeros::aLargo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("valor");
    QTest::newRow("velocidad") << "115200" << 0 << 115200;
    QTest::newRow("blancos alrededor") << " 9600 " << 0 << 9600;
    // An empty text is a type mismatch and not a zero, unlike in NumeroInicial.
    QTest::newRow("vacio") << "" << int(ErrorEjecucion::TiposNoCoinciden) << 0;
    QTest::newRow("texto") << "rapido" << int(ErrorEjecucion::TiposNoCoinciden) << 0;
    QTest::newRow("cifra y letra") << "96a" << int(ErrorEjecucion::TiposNoCoinciden) << 0;
    QTest::newRow("demasiado grande") << "3000000000" << int(ErrorEjecucion::Desbordamiento) << 0;
    QTest::newRow("limite") << "2147483647" << 0 << 2147483647;
    // 4370.5 is halfway between 4370 and 4371 and goes to the even one.
    QTest::newRow("medio al par") << "4370.5" << 0 << 4370;
}

void TstNumeros::aLargo()
{
    QFETCH(QString, texto);
    QFETCH(int, numero);
    QFETCH(int, valor);
    qint32 v = 0;
    const Fallo f = ALargo(texto, v);
    QCOMPARE(f.numero, numero);
    // In rows that expect an error the output variable is not compared, so the 0 in their valor
    // column is a placeholder.
    if (!numero)
        QCOMPARE(v, valor);
}

void TstNumeros::digitoPuerto_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("puerto");
    QTest::newRow("COM3") << "COM3" << 0 << 3;
    // One digit is taken, the first, so "COM12" gives 1 and not 12.
    QTest::newRow("dos cifras toma la primera") << "COM12" << 0 << 1;
    QTest::newRow("sin cifra") << "COM" << int(ErrorEjecucion::TiposNoCoinciden) << 0;
    QTest::newRow("vacio") << "" << int(ErrorEjecucion::TiposNoCoinciden) << 0;
    QTest::newRow("letra") << "COMx" << int(ErrorEjecucion::TiposNoCoinciden) << 0;
}

void TstNumeros::digitoPuerto()
{
    QFETCH(QString, serie);
    QFETCH(int, numero);
    QFETCH(int, puerto);
    qint32 p = 0;
    // The row expects either error number 0 with a port or an error alone; p is compared just in
    // the first case.
    QCOMPARE(DigitoPuerto(serie, p).numero, numero);
    if (!numero)
        QCOMPARE(p, puerto);
}

// None of these tests needs a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstNumeros)
#include "tst_numeros.moc"
