/*
 * Drives the connection test button of the main window and the SQL window against Firebird and
 * PostgreSQL, and checks the boxes, labels and lists they leave. A test asks for its server first,
 * then has a BancoVentana whose settings are filled in, by Ajusta or by hand, before Carga yields
 * the main window. Message boxes are not answered by hand: they collect in b.dialogos.cajas, which
 * the main window and FormTest share, so counts there cover both. Consultas supplies statements
 * with their expected result, Cabeceras and Filas turn the list into comparable text, and
 * VerificaFormaFallo checks the failure texts.
 */
#include "BancoVentana.h"
#include "FormTest.h"
#include "Servidores.h"
#include "configuracion/Configuracion.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

// The console's two windows onto Veltra Control, against the real servers:
// the connection test of the Veltra Control tab and the SQL test window.
class TstVeltraConsola : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pruebaExitosa_data();
    void pruebaExitosa();
    void pruebaFallida_data();
    void pruebaFallida();
    void consultas_data();
    void consultas();
    void sentenciaQueNoDevuelveFilas();
    void loginRechazadoEnConsulta_data();
    void loginRechazadoEnConsulta();
    void postgresConUsuarioDeLaConfiguracion();
    void ayudaAbreLaVentana();

private:
    QTemporaryDir m_xdg;
};

namespace {

// Which connection data Ajusta prepares. The values travel through a test data column as int, so
// pruebaFallida can use -1 for a case that has no enumerator.
enum class Caso
{
    Bien,
    ClaveErronea,
    PuertoCerrado
};

// A macro and not a function, so that a return inside either requirement leaves the test itself.
// The do/while makes it one statement that takes a semicolon. Any name other than "firebird"
// counts as PostgreSQL.
#define REQUIERE(servidor)                                                                                             \
    do {                                                                                                               \
        if (servidor == QLatin1String("firebird"))                                                                     \
            QUORVIK_REQUIERE_FIREBIRD();                                                                               \
        else                                                                                                           \
            QUORVIK_REQUIERE_POSTGRES();                                                                               \
    } while (0)

// The Veltra Control settings and the txtODBC text for a server; the secret
// that must never reach a box comes back in `secreto`.
void Ajusta(BancoVentana& b, const QString& servidor, Caso caso, QString& secreto)
{
    // A reference, so the writes below land in the bench's own settings; the tests do this before
    // they call Carga.
    Configuracion& c = b.estado.cfg;
    if (servidor == QLatin1String("firebird")) {
        const auto fb = Servidores::DatosFirebird();
        c.tipoBDVX = 0;
        c.DirVX = (caso == Caso::PuertoCerrado ? QStringLiteral("127.0.0.1/1") : fb.host) + QLatin1Char(':') + fb.base;
        c.userBD = fb.usuario;
        c.claveBD = caso == Caso::ClaveErronea ? QStringLiteral("ClaveMala4417") : fb.clave;
        c.AliasODBC.clear();
        // Taken after the choice above, so it is the password really sent: in the wrong password
        // case the tests look for the wrong one in the texts.
        secreto = c.claveBD;
    } else {
        auto pg = Servidores::DatosPostgres();
        // Both changes go into a local copy and must come before TextoOdbc, which builds the
        // connection text from it.
        if (caso == Caso::ClaveErronea)
            pg.clave = QStringLiteral("ClaveMala4417");
        if (caso == Caso::PuertoCerrado)
            pg.puerto = 1;
        c.tipoBDVX = 3;
        c.AliasODBC = pg.TextoOdbc();
        // The SQL window adds these to the text; here the text says it all.
        c.userBD.clear();
        c.claveBD.clear();
        secreto = pg.clave;
    }
}

// Header texts from left to right; a list with no columns gives an empty QStringList, which is
// what Consulta holds for a cleared list.
QStringList Cabeceras(QTreeWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->columnCount(); ++i)
        r << l->headerItem()->text(i);
    return r;
}

// One string per top-level row, its cells joined by bars. Cells 1, "uno" and an empty one give
// "1|uno|", so the closing bar shows that the third column exists. NULL and empty text look the
// same here.
QStringList Filas(QTreeWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int j = 0; j < l->columnCount(); ++j)
            celdas << l->topLevelItem(i)->text(j);
        r << celdas.join(QLatin1Char('|'));
    }
    return r;
}

// "-2147467259(description).": the number without a blank, the description in parentheses.
void VerificaFormaFallo(const QString& texto, const QString& secreto)
{
    // Anchored at both ends, with at least one character between the parentheses: "-5(sin red)."
    // matches, "-5 (sin red)." and "-5()." do not. The dot also takes line breaks because a
    // server's description may span several lines.
    static const QRegularExpression forma(QStringLiteral("^-?\\d+\\((.+)\\)\\.$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // A failed check here marks the running test as failed but returns from this helper only; the
    // caller goes on with its next line.
    QVERIFY2(forma.match(texto).hasMatch(), qPrintable(texto));
    QVERIFY2(!texto.contains(secreto), "la clave llego a la caja");
    QVERIFY2(!texto.contains(QLatin1String("Pwd=")), "el texto de conexion llego a la caja");
}

// A statement and what the list shows after it.
struct Consulta
{
    QString sql;
    // Empty together with filas when the statement returns no rows: the list is then expected
    // without columns too, not with headers over nothing.
    QStringList cabeceras;
    QStringList filas;
};

// The same statements in each server's dialect.
QList<Consulta> Consultas(const QString& servidor)
{
    const bool fb = servidor == QLatin1String("firebird");
    // Firebird wants a FROM in a SELECT, and RDB$DATABASE is its table with exactly one row, so
    // each SELECT of constants gives one row. PostgreSQL needs nothing there.
    const QString desde = fb ? QStringLiteral(" FROM RDB$DATABASE") : QString();
    const QString nulo = QStringLiteral("CAST(NULL AS VARCHAR(5))");
    // Firebird pads a text literal to its character set's width.
    const auto t = [](const char* texto) {
        return QStringLiteral("CAST('%1' AS VARCHAR(5))").arg(QLatin1String(texto));
    };
    // Firebird gives unquoted names in upper case, PostgreSQL in lower case.
    const auto n = [fb](const char* nombre) {
        const QString s = QString::fromLatin1(nombre);
        return fb ? s.toUpper() : s;
    };
    // The order matters, since consultas runs these in one window: three columns, then two, then a
    // result without rows, so leftovers of the statement before would show. The arguments of arg
    // go in by number: in the first statement %1 is the NULL, %2 the FROM part, and %3 to %5 the
    // texts "uno", "dos" and "x".
    return {
        {QStringLiteral("SELECT 1 AS numero, %3 AS nombre, %1 AS vacio%2 UNION ALL SELECT 2, %4, %5%2")
             .arg(nulo, desde, t("uno"), t("dos"), t("x")),
         {n("numero"), n("nombre"), n("vacio")},
         {QStringLiteral("1|uno|"), QStringLiteral("2|dos|x")}},
        // Other columns: only these headers and rows are left.
        {QStringLiteral("SELECT %3 AS letra, %1 AS otro%2").arg(nulo, desde, t("z")),
         {n("letra"), n("otro")},
         {QStringLiteral("z|")}},
        {QStringLiteral("SELECT 1 AS numero%1 WHERE 1 = 0").arg(desde), {}, {}},
    };
}

} // namespace

void TstVeltraConsola::initTestCase()
{
    // Runs once before the tests, so whatever looks up the user's configuration directory through
    // this variable gets the temporary one. m_xdg is a member so that the directory lasts as long
    // as the test object.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

void TstVeltraConsola::pruebaExitosa_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<bool>("vinculado"); // LinkVX: the test does not care
    QTest::addColumn<QString>("texto");
    QTest::newRow("firebird") << QStringLiteral("firebird") << false
                              << QStringLiteral("Conexion con Veltra Control (Firebird) Exitosa!!");
    QTest::newRow("postgres") << QStringLiteral("postgres") << true
                              << QStringLiteral("Conexion con Veltra Control (PostgreSQL) EXITOSA!!");
}

void TstVeltraConsola::pruebaExitosa()
{
    QFETCH(QString, servidor);
    QFETCH(bool, vinculado);
    QFETCH(QString, texto);
    REQUIERE(servidor);
    BancoVentana b;
    QString secreto;
    Ajusta(b, servidor, Caso::Bien, secreto);
    b.estado.cfg.LinkVX = vinculado ? 1 : 0;
    // A copy and not a reference, so that it keeps the values from before the window is loaded and
    // the button pressed.
    const Configuracion antes = b.estado.cfg;
    frmPrincipal& w = b.Carga();
    auto* boton = w.findChild<QPushButton*>(QStringLiteral("cmdTestCnxVX"));
    QVERIFY(boton);
    boton->click();
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const auto& caja = b.dialogos.cajas.first();
    QCOMPARE(caja.texto, texto);
    QCOMPARE(caja.titulo, QString()); // the program's title
    QCOMPARE(caja.icono, Dialogos::Icono::Ninguno);
    QCOMPARE(caja.botones, Dialogos::Botones::Aceptar);
    // The connection went with the press.
    QVERIFY(QSqlDatabase::connectionNames().filter(QStringLiteral("veltra")).isEmpty());
    // Ajusta sets DirVX for Firebird only; in the PostgreSQL row this compares the value the bench
    // started with.
    QCOMPARE(b.estado.cfg.DirVX, antes.DirVX);
}

void TstVeltraConsola::pruebaFallida_data()
{
    QTest::addColumn<QString>("servidor");
    // An int rather than a Caso, to leave room for -1. With the two servers by two cases below and
    // the row without text, there are five rows.
    QTest::addColumn<int>("caso");
    for (const char* s : {"firebird", "postgres"}) {
        QTest::addRow("%s clave erronea", s) << QString::fromLatin1(s) << int(Caso::ClaveErronea);
        QTest::addRow("%s puerto cerrado", s) << QString::fromLatin1(s) << int(Caso::PuertoCerrado);
    }
    // No text at all in the connection box.
    QTest::addRow("postgres sin texto") << QStringLiteral("postgres") << -1;
}

void TstVeltraConsola::pruebaFallida()
{
    QFETCH(QString, servidor);
    QFETCH(int, caso);
    REQUIERE(servidor);
    BancoVentana b;
    QString secreto;
    // The row with -1 starts from good data and then loses its connection text, so the missing
    // text is the only thing that can make it fail.
    Ajusta(b, servidor, caso < 0 ? Caso::Bien : Caso(caso), secreto);
    if (caso < 0)
        b.estado.cfg.AliasODBC.clear();
    frmPrincipal& w = b.Carga();
    w.findChild<QPushButton*>(QStringLiteral("cmdTestCnxVX"))->click();
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const auto& caja = b.dialogos.cajas.first();
    QCOMPARE(caja.titulo, QStringLiteral("Error de conexón"));
    QCOMPARE(caja.icono, Dialogos::Icono::Advertencia);
    QCOMPARE(caja.botones, Dialogos::Botones::Aceptar);
    VerificaFormaFallo(caja.texto, secreto);
    QVERIFY(QSqlDatabase::connectionNames().filter(QStringLiteral("veltra")).isEmpty());
}

void TstVeltraConsola::consultas_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("lblCNX");
    QTest::newRow("firebird") << QStringLiteral("firebird") << QStringLiteral("conexion firebird ok");
    // Every flavour but Firebird and MS-SQL says "oracle".
    QTest::newRow("postgres") << QStringLiteral("postgres") << QStringLiteral("conexion oracle ok");
}

void TstVeltraConsola::consultas()
{
    QFETCH(QString, servidor);
    QFETCH(QString, lblCNX);
    REQUIERE(servidor);
    BancoVentana b;
    QString secreto;
    Ajusta(b, servidor, Caso::Bien, secreto);
    frmPrincipal& w = b.Carga();
    // Gets the bench's settings and dialogs, so its boxes arrive in b.dialogos.cajas. Declared
    // after the bench, it is destroyed before it and before the main window.
    FormTest f(b.estado.cfg, b.dialogos, w, &w);
    auto* text1 = f.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* lista = f.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    auto* lbl = f.findChild<QLabel*>(QStringLiteral("lblCNX"));
    QVERIFY(text1 && lista && lbl);
    QCOMPARE(lbl->text(), QString());

    for (const Consulta& c : Consultas(servidor)) {
        text1->setText(c.sql);
        f.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        // The message may be built even when the check passes, hence the inner condition, which
        // keeps first() away from an empty list.
        QVERIFY2(b.dialogos.cajas.isEmpty(),
                 qPrintable(c.sql + QStringLiteral(": ") +
                            (b.dialogos.cajas.isEmpty() ? QString() : b.dialogos.cajas.first().texto)));
        QCOMPARE(lbl->text(), lblCNX);
        QCOMPARE(Cabeceras(lista), c.cabeceras);
        QCOMPARE(Filas(lista), c.filas);
    }

    // Statements the server refuses, an empty one among them: the
    // number-and-description box, then the description replaces the connection text.
    for (const QString& sql : {QStringLiteral("SELEC 1 FROM"), QString()}) {
        // Without this the box of the previous refused statement would still be counted and the
        // size check would find two.
        b.dialogos.cajas.clear();
        text1->setText(sql);
        f.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        QCOMPARE(b.dialogos.cajas.size(), 1);
        const auto& caja = b.dialogos.cajas.first();
        QCOMPARE(caja.titulo, QStringLiteral("Error"));
        QCOMPARE(caja.icono, Dialogos::Icono::Advertencia);
        VerificaFormaFallo(caja.texto, secreto);
        QVERIFY(!lbl->text().isEmpty());
        // Ties the two places together: if the label reads "abc", the box must end in "(abc).".
        QVERIFY(caja.texto.endsWith(QLatin1Char('(') + lbl->text() + QStringLiteral(").")));
        QCOMPARE(lista->columnCount(), 0);
        QCOMPARE(lista->topLevelItemCount(), 0);
    }
    // Checked while the SQL window still exists, so the connections must be gone after the
    // statements and not just after the window.
    QVERIFY(QSqlDatabase::connectionNames().filter(QStringLiteral("veltra")).isEmpty());
}

// Runs on PostgreSQL only, and calls Command2_Click directly instead of pressing the button.
void TstVeltraConsola::sentenciaQueNoDevuelveFilas()
{
    REQUIERE(QStringLiteral("postgres"));
    BancoVentana b;
    QString secreto;
    Ajusta(b, QStringLiteral("postgres"), Caso::Bien, secreto);
    frmPrincipal& w = b.Carga();
    FormTest f(b.estado.cfg, b.dialogos, w, &w);
    auto* text1 = f.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* lista = f.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    // Puts one row in the list first, so that finding it empty later proves that the second
    // statement cleared it.
    text1->setText(QStringLiteral("SELECT 1 AS a"));
    f.Command2_Click();
    QCOMPARE(lista->topLevelItemCount(), 1);
    // Executed, nothing to list: the list is left empty and no box comes up.
    text1->setText(QStringLiteral("SET search_path TO public"));
    f.Command2_Click();
    QVERIFY(b.dialogos.cajas.isEmpty());
    QCOMPARE(lista->columnCount(), 0);
    QCOMPARE(lista->topLevelItemCount(), 0);
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("lblCNX"))->text(), QStringLiteral("conexion oracle ok"));
}

void TstVeltraConsola::loginRechazadoEnConsulta_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::newRow("firebird") << QStringLiteral("firebird");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

// Unlike a refused statement, a refused login gives a fixed text in the box, without number or
// description. The label must then say something, but neither the password nor the connection
// text.
void TstVeltraConsola::loginRechazadoEnConsulta()
{
    QFETCH(QString, servidor);
    REQUIERE(servidor);
    BancoVentana b;
    QString secreto;
    Ajusta(b, servidor, Caso::ClaveErronea, secreto);
    frmPrincipal& w = b.Carga();
    FormTest f(b.estado.cfg, b.dialogos, w, &w);
    // With the login refused no statement runs, so the same text without a FROM does for Firebird
    // as well.
    f.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("SELECT 1"));
    f.Command2_Click();
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const auto& caja = b.dialogos.cajas.first();
    QCOMPARE(caja.texto, QStringLiteral("La ruta no es valida o no se encuentra el archivo. Verifique"));
    QCOMPARE(caja.titulo, QStringLiteral("Error de conexión"));
    QCOMPARE(caja.icono, Dialogos::Icono::Advertencia);
    const QString lbl = f.findChild<QLabel*>(QStringLiteral("lblCNX"))->text();
    QVERIFY(!lbl.isEmpty());
    QVERIFY(!lbl.contains(secreto));
    QVERIFY(!lbl.contains(QLatin1String("Pwd=")));
}

// The SQL window opens PostgreSQL as it opens Oracle, with userBD and claveBD;
// the connection test does not use them.
void TstVeltraConsola::postgresConUsuarioDeLaConfiguracion()
{
    QUORVIK_REQUIERE_POSTGRES();
    const auto pg = Servidores::DatosPostgres();
    BancoVentana b;
    b.estado.cfg.tipoBDVX = 3;
    // Carries driver, server, port and database but no user or password; those are only in userBD
    // and claveBD, set below.
    b.estado.cfg.AliasODBC = QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3")
                                 .arg(pg.host)
                                 .arg(pg.puerto)
                                 .arg(pg.base);
    b.estado.cfg.userBD = pg.usuario;
    b.estado.cfg.claveBD = pg.clave;
    frmPrincipal& w = b.Carga();
    FormTest f(b.estado.cfg, b.dialogos, w, &w);
    f.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("SELECT 7 AS siete"));
    f.Command2_Click();
    // value(0) gives a default box when the list is empty, where first() would not be allowed.
    QVERIFY2(b.dialogos.cajas.isEmpty(), qPrintable(b.dialogos.cajas.value(0).texto));
    QCOMPARE(Filas(f.findChild<QTreeWidget*>(QStringLiteral("ListView1"))), QStringList{QStringLiteral("7")});

    // Same settings, other window: the connection text alone names no user, so a failure box is
    // expected. The list was empty until here, so the one box counted is this one.
    w.findChild<QPushButton*>(QStringLiteral("cmdTestCnxVX"))->click();
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.dialogos.cajas.first().titulo, QStringLiteral("Error de conexón"));
    VerificaFormaFallo(b.dialogos.cajas.first().texto, pg.clave);
}

// cmdHelp shows the window modally; it runs what is typed and closes with Cerrar.
void TstVeltraConsola::ayudaAbreLaVentana()
{
    QUORVIK_REQUIERE_POSTGRES();
    BancoVentana b;
    QString secreto;
    Ajusta(b, QStringLiteral("postgres"), Caso::Bien, secreto);
    frmPrincipal& w = b.Carga();
    QString titulo;
    QStringList filas;
    bool modal = false;
    // The click on cmdHelp does not return while the modal window is open, so the work inside it
    // is queued beforehand and runs from that window's event loop. The locals captured by
    // reference are still alive then.
    QTimer::singleShot(0, this, [&] {
        auto* f = qobject_cast<FormTest*>(QApplication::activeModalWidget());
        // With no FormTest in front, modal stays false and the check after the click reports it.
        if (!f)
            return;
        modal = f->isModal();
        titulo = f->windowTitle();
        f->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("SELECT 'hola' AS saludo"));
        f->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        // Read before Command1 closes the window, and kept in a local for the checks outside.
        filas = Filas(f->findChild<QTreeWidget*>(QStringLiteral("ListView1")));
        f->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.findChild<QToolButton*>(QStringLiteral("cmdHelp"))->click();
    // The checks stand here and not in the lambda, where a failed one would only leave the lambda
    // and skip the press that closes the window.
    QVERIFY(modal);
    QCOMPARE(titulo, QStringLiteral("Test de consultas"));
    QCOMPARE(filas, QStringList{QStringLiteral("hola")});
    QVERIFY(!QApplication::activeModalWidget());
}

// Supplies the main function with the application object that widgets need. The moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstVeltraConsola)
#include "tst_veltraconsola.moc"
