/*
 * Checks RotaArchivo on real files in a temporary folder, with a fixed clock that supplies the
 * date in the copy's name. A table covers the size limit, and a second test rotates the same path
 * again and again to check the numbered suffixes and the change of day. Each run builds its own
 * Mesa, so no copy from another run can take a name first.
 */
#include "ArchivoPrueba.h"
#include "comun/Fallo.h"
#include "comun/FuenteTiempo.h"
#include "comun/RotaArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A log, export or clock file moved aside past its size: when, to which dated
// name, and never over an earlier copy.
struct Mesa
{
    QTemporaryDir dir;
    RelojFijo reloj{QDateTime(QDate(2009, 12, 8), QTime(9, 0))};

    // Uses the clock's present date, so call it before moving the clock to another day.
    QString Fechado(const QString& ruta) const
    {
        return ruta + QLatin1Char('-') + reloj.Ahora().date().toString(QStringLiteral("yyyy.MM.dd"));
    }
};

class TstRotaArchivo : public QObject
{
    Q_OBJECT

private slots:
    void rotaArchivo_data();
    void rotaArchivo();
    void rotaTresVecesElMismoDia();
};

void TstRotaArchivo::rotaArchivo_data()
{
    QTest::addColumn<int>("tamano"); // -1: no file
    QTest::addColumn<bool>("rota");
    QTest::newRow("no existe") << -1 << false;
    QTest::newRow("vacio") << 0 << false;
    // The limit itself stays: 300000 bytes are left in place and one more rotates.
    QTest::newRow("300000") << 300000 << false;
    QTest::newRow("300001") << 300001 << true;
}

void TstRotaArchivo::rotaArchivo()
{
    QFETCH(int, tamano);
    QFETCH(bool, rota);
    Mesa m;
    const QString ruta = m.dir.filePath(QStringLiteral("quorvik.log"));
    // Both -1 and 0 give an empty array, which is also what reading a missing file must return
    // below.
    QByteArray datos(qMax(tamano, 0), 'a');
    if (tamano > 0)
        datos[tamano - 1] = 'z';
    if (tamano >= 0)
        QVERIFY(EscribeArchivo(ruta, datos));
    // The failure starts out set, so the check after the call shows that RotaArchivo clears it,
    // even with nothing to rotate.
    Fallo fallo = Fallo::de(1, QStringLiteral("sin tocar"));
    QCOMPARE(RotaArchivo(ruta, m.reloj, &fallo), rota);
    QVERIFY(!fallo);
    QCOMPARE(m.Fechado(ruta), ruta + QStringLiteral("-2009.12.08"));
    if (rota) {
        QVERIFY(!QFileInfo::exists(ruta));
        QCOMPARE(LeeArchivo(m.Fechado(ruta)), datos);
    } else {
        QCOMPARE(QFileInfo::exists(ruta), tamano >= 0);
        QCOMPARE(LeeArchivo(ruta), datos);
        QVERIFY(!QFileInfo::exists(m.Fechado(ruta)));
    }
}

void TstRotaArchivo::rotaTresVecesElMismoDia()
{
    Mesa m;
    const QString ruta = m.dir.filePath(QStringLiteral("quorvik.log"));
    const QByteArray primero(300001, 'a');
    const QByteArray segundo(300002, 'b');
    const QByteArray tercero(300003, 'c');
    for (const QByteArray& datos : {primero, segundo, tercero}) {
        QVERIFY(EscribeArchivo(ruta, datos));
        QVERIFY(RotaArchivo(ruta, m.reloj));
        QVERIFY(!QFileInfo::exists(ruta));
        // Three steps of an hour go from 9:00 to 12:00 on the same day, so the date alone can't
        // tell the copies apart.
        m.reloj.Avanza(3600);
    }
    // The first copy keeps the day's own name; none replaces another.
    QCOMPARE(LeeArchivo(ruta + QStringLiteral("-2009.12.08")), primero);
    QCOMPARE(LeeArchivo(ruta + QStringLiteral("-2009.12.08-2")), segundo);
    QCOMPARE(LeeArchivo(ruta + QStringLiteral("-2009.12.08-3")), tercero);

    // The next day gets a copy of its own.
    QVERIFY(EscribeArchivo(ruta, QByteArray(300001, 'd')));
    // One day on, 12:00 on the 9th, the plain dated name is free again and no number is added.
    m.reloj.Avanza(86400);
    QVERIFY(RotaArchivo(ruta, m.reloj));
    QCOMPARE(QDir(m.dir.path()).entryList(QStringList{QStringLiteral("quorvik.log-*")}, QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("quorvik.log-2009.12.08"), QStringLiteral("quorvik.log-2009.12.08-2"),
                          QStringLiteral("quorvik.log-2009.12.08-3"), QStringLiteral("quorvik.log-2009.12.09")}));
    QCOMPARE(LeeArchivo(ruta + QStringLiteral("-2009.12.08")), primero);
}

QTEST_GUILESS_MAIN(TstRotaArchivo)
#include "tst_rotaarchivo.moc"
