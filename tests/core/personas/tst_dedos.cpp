#include "personas/Dedos.h"

#include <QTest>

class TstDedos : public QObject
{
    Q_OBJECT

private slots:
    void nombresEnOrdenDeLaCaja_data();
    void nombresEnOrdenDeLaCaja();
    void textoDesconocidoEsDedoCero_data();
    void textoDesconocidoEsDedoCero();
    void numeroFueraDeRangoNoTieneNombre();
};

void TstDedos::nombresEnOrdenDeLaCaja_data()
{
    QTest::addColumn<int>("lugar");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("numero");
    QTest::newRow("1") << 0 << QStringLiteral("Meñique IZQ") << 0;
    QTest::newRow("2") << 1 << QStringLiteral("Anular IZQ") << 1;
    QTest::newRow("3") << 2 << QStringLiteral("Mayor IZQ") << 2;
    QTest::newRow("4") << 3 << QStringLiteral("Indice IZQ") << 3;
    QTest::newRow("5") << 4 << QStringLiteral("Pulgar IZQ") << 4;
    QTest::newRow("6") << 5 << QStringLiteral("Meñique DER") << 9;
    QTest::newRow("7") << 6 << QStringLiteral("Anular DER") << 8;
    QTest::newRow("8") << 7 << QStringLiteral("Mayor DER") << 7;
    QTest::newRow("9") << 8 << QStringLiteral("Indice DER") << 6;
    QTest::newRow("10") << 9 << QStringLiteral("Pulgar DER") << 5;
}

void TstDedos::nombresEnOrdenDeLaCaja()
{
    QFETCH(int, lugar);
    QFETCH(QString, nombre);
    QFETCH(int, numero);
    const QStringList nombres = NombresDedos();
    QCOMPARE(nombres.size(), 10);
    QCOMPARE(nombres.at(lugar), nombre);
    QCOMPARE(NumeroDedoDeNombre(nombre), numero);
    QCOMPARE(NombreDeDedo(numero), nombre);
}

void TstDedos::textoDesconocidoEsDedoCero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("vacio") << QString();
    QTest::newRow("minusculas") << QStringLiteral("indice der");
    QTest::newRow("sin tilde") << QStringLiteral("Menique DER");
    QTest::newRow("blanco final") << QStringLiteral("Pulgar DER ");
    QTest::newRow("numero") << QStringLiteral("6");
}

void TstDedos::textoDesconocidoEsDedoCero()
{
    QFETCH(QString, texto);
    QCOMPARE(NumeroDedoDeNombre(texto), 0);
}

void TstDedos::numeroFueraDeRangoNoTieneNombre()
{
    QCOMPARE(NombreDeDedo(-1), QString());
    QCOMPARE(NombreDeDedo(10), QString());
}

QTEST_GUILESS_MAIN(TstDedos)
#include "tst_dedos.moc"
