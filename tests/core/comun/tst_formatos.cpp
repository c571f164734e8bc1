/*
 * Pins down how Formatos writes times and how it converts text to and from Windows code page 1252,
 * including characters and bytes that have no counterpart on the other side.
 */
#include "comun/Formatos.h"

#include <QTest>

using namespace Formatos;

class TstFormatos : public QObject
{
    Q_OBJECT

private slots:
    void horaDelDiaRedondea_data();
    void horaDelDiaRedondea();
    void fechaHoraGeneralMedianoche();
    void cp1252IdaYVuelta();
    void cp1252SinAsignar();
};

void TstFormatos::horaDelDiaRedondea_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("hora");
    QTest::newRow("exacto") << 0 << "10:00:00";
    // Exactly half a second stays at 10:00:00, and one millisecond more moves to 10:00:01.
    QTest::newRow("medio") << 500 << "10:00:00";
    QTest::newRow("sobre medio") << 501 << "10:00:01";
    QTest::newRow("casi") << 999 << "10:00:01";
}

void TstFormatos::horaDelDiaRedondea()
{
    QFETCH(int, ms);
    QFETCH(QString, hora);
    const QDateTime t(QDate(2026, 1, 2), QTime(10, 0, 0, ms));
    QCOMPARE(HoraDelDia(t), hora);
}

void TstFormatos::fechaHoraGeneralMedianoche()
{
    QCOMPARE(FechaHoraGeneral(QDateTime(QDate(2008, 1, 1), QTime(0, 0))), QStringLiteral("01/01/2008 00:00:00"));
}

void TstFormatos::cp1252IdaYVuelta()
{
    const QString t = QStringLiteral("Peña € \u2019");
    const QByteArray b = A1252(t);
    // The literal is split because a hex escape takes all the hex digits that follow: "\xf1a"
    // would be read as one number.
    QCOMPARE(b, QByteArray("Pe\xf1"
                           "a \x80 \x92"));
    QCOMPARE(De1252(b), t);
}

// The five bytes the code page leaves unassigned read back as the same C1
// control, and no character is ever written as one of them.
void TstFormatos::cp1252SinAsignar()
{
    const QByteArray libres("\x81\x8d\x8f\x90\x9d");
    const QString controles = QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    QCOMPARE(De1252(libres), controles);
    QCOMPARE(A1252(controles), QByteArray("?????"));
    // U+0080 is refused although byte 0x80 exists, since that byte stands for the euro sign.
    // U+0100 has no byte at all, while U+2019 has 0x92.
    QCOMPARE(A1252(QStringLiteral("\u0080\u0100\u2019")), QByteArray("??\x92"));
}

QTEST_GUILESS_MAIN(TstFormatos)
#include "tst_formatos.moc"
