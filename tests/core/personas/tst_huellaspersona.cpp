#include "BasePrueba.h"
#include "comun/Fallo.h"
#include "personas/HuellasPersona.h"

#include <QTest>

// The enrolment window's templates in a real local database.
class TstHuellasPersona : public QObject
{
    Q_OBJECT

private slots:
    void grabaUnaPorDedo_data();
    void grabaUnaPorDedo();
    void baseQueFalla_data();
    void baseQueFalla();
    void borraSoloEseDedo_data();
    void borraSoloEseDedo();
};

namespace {

// Two people, the first with a template on finger 3.
struct Base : BasePrueba
{
    Base()
    {
        ana = Persona(QStringLiteral("Ana"), QStringLiteral("A"), QVariant(), QVariant(), 1, 0, QVariant());
        beto = Persona(QStringLiteral("Beto"), QStringLiteral("B"), QVariant(), QVariant(), 2, 0, QVariant());
        Ejecuta(QStringLiteral("insert into huellas (idpersona, hue_dedo, hue_tmp) values (?, 3, 'vieja')"), {ana});
    }

    // "persona:dedo:plantilla" for every row, in order.
    QStringList Filas()
    {
        QStringList filas;
        const int n = Ejecuta(QStringLiteral("select count(*) from huellas")).toInt();
        for (int i = 0; i < n; ++i)
            filas << Ejecuta(QStringLiteral("select idpersona || ':' || hue_dedo || ':' || hue_tmp from huellas "
                                            "order by idpersona, hue_dedo limit 1 offset ?"),
                             {i})
                         .toString();
        return filas;
    }

    QString Nombre(qint32 id) const { return id == ana ? QStringLiteral("ana") : QStringLiteral("beto"); }

    qint32 ana = 0;
    qint32 beto = 0;
};

} // namespace

void TstHuellasPersona::grabaUnaPorDedo_data()
{
    QTest::addColumn<bool>("deAna");
    QTest::addColumn<int>("dedo");
    QTest::addColumn<bool>("duplicada");
    QTest::addColumn<int>("filas");
    QTest::newRow("otro dedo de la misma persona") << true << 4 << false << 2;
    QTest::newRow("el mismo dedo de otra persona") << false << 3 << false << 2;
    QTest::newRow("el dedo que ya tiene huella") << true << 3 << true << 1;
}

void TstHuellasPersona::grabaUnaPorDedo()
{
    QFETCH(bool, deAna);
    QFETCH(int, dedo);
    QFETCH(bool, duplicada);
    QFETCH(int, filas);
    Base b;
    const qint32 id = deAna ? b.ana : b.beto;
    bool esDuplicada = !duplicada;
    const Fallo f = GrabaHuellaEnrolada(b.ruta, id, dedo, QStringLiteral("nueva"), esDuplicada);
    QVERIFY2(!f, qPrintable(TextoFallo(f)));
    QCOMPARE(esDuplicada, duplicada);
    const QStringList hay = b.Filas();
    QCOMPARE(hay.size(), filas);
    // The template already there is never replaced.
    QVERIFY(hay.contains(QStringLiteral("%1:3:vieja").arg(b.ana)));
    if (!duplicada)
        QVERIFY(hay.contains(QStringLiteral("%1:%2:nueva").arg(id).arg(dedo)));
    // The transaction is over either way: another writer gets the file.
    QVERIFY(b.Ejecuta(QStringLiteral("insert into personas (per_apellido, per_numero) values ('C', 3)")).toInt() > 0);
}

void TstHuellasPersona::baseQueFalla_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<qint32>("numero");
    QTest::newRow("sin archivo") << "sin archivo" << qint32(Fallo::Generico);
    QTest::newRow("sin tabla huellas") << "sin tabla" << qint32(Fallo::FaltaTabla);
    // The look-up runs, the insert is refused: SQLite words a missing column
    // of an insert as no other failure the program knows.
    QTest::newRow("sin campo hue_tmp") << "sin campo" << qint32(Fallo::SentenciaRechazada);
}

void TstHuellasPersona::baseQueFalla()
{
    QFETCH(QString, caso);
    QFETCH(qint32, numero);
    Base b;
    QString ruta = b.ruta;
    if (caso == QLatin1String("sin archivo"))
        ruta = b.dir.filePath(QStringLiteral("no-esta.mdb"));
    else if (caso == QLatin1String("sin tabla"))
        b.Ejecuta(QStringLiteral("drop table huellas"));
    else
        b.Ejecuta(QStringLiteral("alter table huellas drop column hue_tmp"));
    bool duplicada = true;
    const Fallo graba = GrabaHuellaEnrolada(ruta, b.beto, 5, QStringLiteral("nueva"), duplicada);
    QCOMPARE(graba.numero, numero);
    QVERIFY(!duplicada);
    if (caso != QLatin1String("sin campo"))
        QCOMPARE(BorraHuellaPersona(ruta, b.ana, 3).numero, numero);
    // Nothing was left half-written, nor the file held by a transaction.
    if (caso == QLatin1String("sin campo"))
        QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from huellas")).toInt(), 1);
    QVERIFY(b.Ejecuta(QStringLiteral("insert into personas (per_apellido, per_numero) values ('C', 3)")).toInt() > 0);
}

void TstHuellasPersona::borraSoloEseDedo_data()
{
    QTest::addColumn<bool>("deAna");
    QTest::addColumn<int>("dedo");
    QTest::addColumn<QStringList>("quedan");
    QTest::newRow("el dedo con huella") << true << 3 << QStringList{QStringLiteral("ana:4"), QStringLiteral("beto:3")};
    QTest::newRow("un dedo sin huella") << true << 7
                                        << QStringList{QStringLiteral("ana:3"), QStringLiteral("ana:4"),
                                                       QStringLiteral("beto:3")};
    QTest::newRow("el mismo dedo de otra persona")
        << false << 3 << QStringList{QStringLiteral("ana:3"), QStringLiteral("ana:4")};
}

void TstHuellasPersona::borraSoloEseDedo()
{
    QFETCH(bool, deAna);
    QFETCH(int, dedo);
    QFETCH(QStringList, quedan);
    Base b;
    bool duplicada = false;
    QVERIFY(!GrabaHuellaEnrolada(b.ruta, b.ana, 4, QStringLiteral("t"), duplicada));
    QVERIFY(!GrabaHuellaEnrolada(b.ruta, b.beto, 3, QStringLiteral("t"), duplicada));
    const Fallo f = BorraHuellaPersona(b.ruta, deAna ? b.ana : b.beto, dedo);
    QVERIFY2(!f, qPrintable(TextoFallo(f)));
    QStringList hay;
    for (const QString& fila : b.Filas()) {
        const QStringList partes = fila.split(QLatin1Char(':'));
        hay << b.Nombre(partes[0].toInt()) + QLatin1Char(':') + partes[1];
    }
    QCOMPARE(hay, quedan);
}

QTEST_GUILESS_MAIN(TstHuellasPersona)
#include "tst_huellaspersona.moc"
