/*
 * Runs rows of text, secrets and mask through OcultaSecretos and compares what comes back with the
 * expected text. oculta_data fills the table, and Qt Test then calls oculta once for each row, so
 * a failing row doesn't stop the next.
 */
#include "comun/OcultaSecretos.h"

#include <QTest>

class TstOcultaSecretos : public QObject
{
    Q_OBJECT

private slots:
    void oculta_data();
    void oculta();
};

void TstOcultaSecretos::oculta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("secretos");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("oculto");
    const QString conexion = QStringLiteral("Driver={FreeTDS};Server=h;UID=sa;PWD=s3creta;");
    QTest::newRow("sin secretos") << "no conecta" << QStringList{} << "***"
                                  << "no conecta";
    QTest::newRow("la mascara de cada log")
        << "no conecta (s3creta)" << QStringList{QStringLiteral("s3creta")} << "****"
        << "no conecta (****)";
    // Listed secrets match without regard to case.
    QTest::newRow("otro caso") << "clave S3CRETA" << QStringList{QStringLiteral("s3creta")} << "***"
                               << "clave ***";
    // The password sits inside the text: given first or last, the text goes whole.
    QTest::newRow("el mas largo primero")
        << QStringLiteral("con ") + conexion << QStringList{QStringLiteral("s3creta"), conexion} << "***"
        << "con ***";
    // An empty string is found at every position, so it must be skipped or masks would land
    // between the letters.
    QTest::newRow("vacio no cuenta") << "a b" << QStringList{QString(), QStringLiteral("x")} << "***"
                                     << "a b";
    // No secret is listed: the value is found by its key. The blanks around the equals sign go,
    // the key keeps its case.
    QTest::newRow("PWD citado") << "Server=h; pwd = otra; UID=sa" << QStringList{} << "***"
                                << "Server=h; pwd=***; UID=sa";
    QTest::newRow("PASSWORD al final") << "PASSWORD=otra" << QStringList{} << "****"
                                       << "PASSWORD=****";
    // Inside braces }} is a literal brace and the semicolon is plain text; stopping at the first
    // semicolon would leave ef} readable.
    QTest::newRow("llaves con llave dentro") << "[FreeTDS] Server=h; PWD={ab}}cd;ef}; UID=sa" << QStringList{} << "***"
                                             << "[FreeTDS] Server=h; PWD=***; UID=sa";
}

void TstOcultaSecretos::oculta()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, secretos);
    QFETCH(QString, mascara);
    QTEST(OcultaSecretos(texto, secretos, mascara), "oculto");
}

QTEST_GUILESS_MAIN(TstOcultaSecretos)
#include "tst_ocultasecretos.moc"
