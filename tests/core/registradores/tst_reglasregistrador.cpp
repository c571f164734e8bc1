#include "registradores/ReglasRegistrador.h"

#include <QTest>

using namespace ReglasRegistrador;

// The clock editor's rules.
class TstReglasRegistrador : public QObject
{
    Q_OBJECT

private slots:
    void clave_data();
    void clave();
    void archivo_data();
    void archivo();
    void descripcionCortadaA30();
    void carpeta_data();
    void carpeta();
    void propuestaDelNuevo();
};

void TstReglasRegistrador::clave_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<bool>("escribe");
    QTest::addColumn<int>("valor");
    QTest::newRow("seis digitos") << "123456" << true << true << 123456;
    QTest::newRow("siete digitos") << "1234567" << false << true << 1234567;
    QTest::newRow("letra") << "12a" << false << false << 0;
    QTest::newRow("vacia") << "" << false << false << 0;
    QTest::newRow("blancos") << "   " << false << false << 0;
    QTest::newRow("cero") << "0" << true << true << 0;
    QTest::newRow("medio al par") << "2.5" << true << true << 2;
    QTest::newRow("medio al par arriba") << "3.5" << true << true << 4;
    QTest::newRow("fuera de 32 bits") << "99999999999" << false << false << 0;
}

void TstReglasRegistrador::clave()
{
    QFETCH(QString, texto);
    QFETCH(bool, valida);
    QFETCH(bool, escribe);
    QFETCH(int, valor);
    QCOMPARE(ClaveValida(texto), valida);
    const auto escrito = ClaveDelTexto(texto);
    QCOMPARE(escrito.has_value(), escribe);
    if (escribe)
        QCOMPARE(*escrito, valor);
}

void TstReglasRegistrador::archivo_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("dirTxt");
    QTest::addColumn<bool>("permitido");
    QTest::newRow("igual") << "/srv/fichadas.txt"
                           << "/srv/fichadas.txt" << false;
    QTest::newRow("otro caso de letra") << "/srv/FICHADAS.txt"
                                        << "/srv/fichadas.txt" << true;
    QTest::newRow("ambos vacios") << ""
                                  << "" << false;
    QTest::newRow("propio") << "/srv/Reg-1.vlt"
                            << "/srv/fichadas.txt" << true;
    QTest::newRow("vacio con export") << ""
                                      << "/srv/fichadas.txt" << true;
}

void TstReglasRegistrador::archivo()
{
    QFETCH(QString, archivo);
    QFETCH(QString, dirTxt);
    QFETCH(bool, permitido);
    QCOMPARE(ArchivoPermitido(archivo, dirTxt), permitido);
}

void TstReglasRegistrador::descripcionCortadaA30()
{
    const QString larga = QStringLiteral("Reloj de la entrada principal N");
    QCOMPARE(larga.size(), 31);
    QCOMPARE(Descripcion(larga + QStringLiteral("orte")), larga.left(30));
    QCOMPARE(Descripcion(QStringLiteral("Corto")), QStringLiteral("Corto"));
}

void TstReglasRegistrador::carpeta_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("carpeta");
    QTest::newRow("windows") << "C:\\Datos\\quorvik.mdb"
                             << "C:\\Datos\\";
    QTest::newRow("linux") << "/srv/quorvik/quorvik.mdb"
                           << "/srv/quorvik/";
    // The name in capitals used to leave the file itself as the folder.
    QTest::newRow("mayusculas") << "C:\\DATOS\\QUORVIK.MDB"
                                << "C:\\DATOS\\";
    QTest::newRow("otra extension") << "/srv/q/base.sqlite"
                                    << "/srv/q/";
    QTest::newRow("carpeta con mdb") << "/srv/x.mdb.d/quorvik.mdb"
                                     << "/srv/x.mdb.d/";
    QTest::newRow("nombre solo") << "quorvik.mdb"
                                 << "";
}

void TstReglasRegistrador::carpeta()
{
    QFETCH(QString, base);
    QFETCH(QString, carpeta);
    QCOMPARE(CarpetaBaseLocal(base), carpeta);
}

void TstReglasRegistrador::propuestaDelNuevo()
{
    const Propuesta p = ProponeNuevo(3, QStringLiteral("C:\\Datos\\quorvik.mdb"));
    QCOMPARE(p.numero, QStringLiteral("4"));
    QCOMPARE(p.descripcion, QStringLiteral("Registrador numero 4 (nuevo)"));
    QCOMPARE(p.velocidad, QStringLiteral("115200"));
    QCOMPARE(p.serie, QStringLiteral("COM1"));
    QCOMPARE(p.tcp, QStringLiteral("4370"));
    QCOMPARE(p.clave, QStringLiteral("0"));
    QCOMPARE(p.archivo, QStringLiteral("C:\\Datos\\Reg-4.vlt"));
    QVERIFY(!p.ip.isEmpty());
    QCOMPARE(ProponeNuevo(0, QStringLiteral("/srv/q/quorvik.mdb")).archivo, QStringLiteral("/srv/q/Reg-1.vlt"));
}

QTEST_GUILESS_MAIN(TstReglasRegistrador)
#include "tst_reglasregistrador.moc"
