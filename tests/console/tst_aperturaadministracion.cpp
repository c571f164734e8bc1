#include "AperturaAdministracion.h"
#include "BancoVentana.h"
#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"
#include "frmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The Persons and Clocks buttons open their window only over a local database
// that opens, and offer the database-file dialog when it does not.
class TstAperturaAdministracion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void guarda_data();
    void guarda();
    void otroFalloSinPregunta();
    void falloGenericoDeLaVentanaTerminaLaPulsacion();

private:
    QTemporaryDir m_xdg;
};

namespace {

const QString Pregunta =
    QStringLiteral("La ruta de acceso a quorvik.mdb es incorrecta. Desea ayuda para realizar la busqueda?");
const QString Confirmacion = QStringLiteral("Se establecio la conexion con el origen de datos correctamente");

} // namespace

void TstAperturaAdministracion::initTestCase()
{
    // Points the user's configuration folder at a temporary one, so the tests neither read nor
    // change real settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

void TstAperturaAdministracion::guarda_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<bool>("rutaBuena");
    QTest::addColumn<QString>("respuesta");    // "Si"/"No"
    QTest::addColumn<QString>("eligeArchivo"); // "" cancel, "base", "basura"
    // Expected box texts in order. An entry ending in " *" is compared only by its beginning.
    QTest::addColumn<QStringList>("cajas");
    QTest::addColumn<bool>("abre");
    QTest::addColumn<bool>("rutaNueva");
    // Both buttons go through the same five situations, giving ten rows. The first pair names its
    // type so that the list can be deduced.
    for (const auto& [boton, ventana] : {std::pair{"cmdPersonas", "frmPersonas"}, {"cmdRelojes", "frmRegistradores"}}) {
        const QString b = QLatin1String(boton);
        const QString v = QLatin1String(ventana);
        QTest::addRow("%s base buena", boton) << b << v << true << ""
                                              << "" << QStringList{} << true << false;
        QTest::addRow("%s mala, No", boton) << b << v << false << "No"
                                            << "" << QStringList{Pregunta} << false << false;
        QTest::addRow("%s mala, Si y cancela", boton) << b << v << false << "Si"
                                                      << "" << QStringList{Pregunta} << false << false;
        QTest::addRow("%s mala, Si con ruta", boton) << b << v << false << "Si"
                                                     << "base" << QStringList{Pregunta, Confirmacion} << true << true;
        // The file chosen does not open either: the old path stays, nothing opens.
        QTest::addRow("%s mala, reintento fallido", boton)
            << b << v << false << "Si"
            << "basura" << QStringList{Pregunta, QString::number(Fallo::Generico) + QStringLiteral(" *")} << false
            << false;
    }
}

void TstAperturaAdministracion::guarda()
{
    QFETCH(QString, boton);
    QFETCH(QString, ventana);
    QFETCH(bool, rutaBuena);
    QFETCH(QString, respuesta);
    QFETCH(QString, eligeArchivo);
    QFETCH(QStringList, cajas);
    QFETCH(bool, abre);
    QFETCH(bool, rutaNueva);

    BancoVentana b;
    // A Fallo tests true on error, so the negation demands success. The settings file must exist
    // here because the end of the test reads it back.
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    // The folder "no" does not exist either, so the database cannot be opened at this path.
    const QString mala = QDir(b.dir.path()).filePath(QStringLiteral("no/existe.mdb"));
    if (!rutaBuena)
        b.estado.cfg.DirQuorvikBD = mala;
    const QString antes = b.estado.cfg.DirQuorvikBD;
    frmPrincipal& w = b.Carga();
    // Loading the window must leave a bad path alone; otherwise the press would not start from the
    // state under test.
    QCOMPARE(b.estado.cfg.DirQuorvikBD, antes);

    const QString nueva = QDir(b.dir.path()).filePath(QStringLiteral("otra.mdb"));
    QVERIFY(!CreaBaseLocalVacia(nueva));
    const QString basura = QDir(b.dir.path()).filePath(QStringLiteral("basura.mdb"));
    {
        // The inner block closes the file, so its text is on disk before the guard tries to open
        // it.
        QFile f(basura);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("esto no es una base de datos");
    }
    // With a good base nothing is queued, since no question is expected.
    if (respuesta == QLatin1String("Si"))
        b.dialogos.Responde(Dialogos::Respuesta::Si);
    else if (respuesta == QLatin1String("No"))
        b.dialogos.Responde(Dialogos::Respuesta::No);
    if (eligeArchivo == QLatin1String("base"))
        b.dialogos.EligeRuta(nueva);
    else if (eligeArchivo == QLatin1String("basura"))
        b.dialogos.EligeRuta(basura);

    w.findChild<QToolButton*>(boton)->click();

    // The count is checked first, so the loop below cannot index past the recorded boxes.
    QCOMPARE(b.dialogos.cajas.size(), cajas.size());
    for (int i = 0; i < cajas.size(); ++i) {
        // Chopping one character removes the star but keeps the space, so the box must begin with
        // the whole error number and a space. The description after it is left open.
        if (cajas[i].endsWith(QLatin1String(" *")))
            QVERIFY2(b.dialogos.cajas[i].texto.startsWith(cajas[i].chopped(1)), qPrintable(b.dialogos.cajas[i].texto));
        else
            QCOMPARE(b.dialogos.cajas[i].texto, cajas[i]);
    }
    if (!cajas.isEmpty()) {
        QCOMPARE(b.dialogos.cajas[0].titulo, QStringLiteral("Conexion con la Base de Datos"));
        QCOMPARE(b.dialogos.cajas[0].botones, Dialogos::Botones::SiNo);
        QCOMPARE(b.dialogos.cajas[0].icono, Dialogos::Icono::Advertencia);
    }
    // Answering yes shows the file dialog exactly once, even when it is cancelled or the chosen
    // file fails: there is no second offer.
    QCOMPARE(b.dialogos.vecesFrmODBC, respuesta == QLatin1String("Si") ? 1 : 0);
    QCOMPARE(b.ventanas.abiertas, abre ? QStringList{ventana} : QStringList{});
    // The path changes only after the new file has opened, and the text box must show the same
    // path as the settings in memory.
    const QString esperada = rutaNueva ? nueva : antes;
    QCOMPARE(b.estado.cfg.DirQuorvikBD, esperada);
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtDirQuorvik"))->text(), esperada);
    // Only a save writes the new path.
    Configuracion archivo;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(b.dir.path()), archivo));
    // The file still holds the text it was created with, even in the rows where the path in memory
    // changed.
    QCOMPARE(archivo.DirQuorvikBD, QStringLiteral("App.Path"));
}

void TstAperturaAdministracion::otroFalloSinPregunta()
{
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    // The database opens here and the window fails with a number other than Generico, so the error
    // is just shown, with no question about the path.
    b.ventanas.falla = Fallo::de(91, QStringLiteral("Variable de objeto no establecida"));
    w.findChild<QToolButton*>(QStringLiteral("cmdRelojes"))->click();
    QCOMPARE(b.dialogos.cajas.size(), 1);
    // The text is a space, the number, a space and the description.
    QCOMPARE(b.dialogos.cajas[0].texto, QStringLiteral(" 91 Variable de objeto no establecida"));
    QCOMPARE(b.dialogos.cajas[0].titulo, QString());
    QCOMPARE(b.dialogos.cajas[0].botones, Dialogos::Botones::Aceptar);
    QCOMPARE(b.dialogos.vecesFrmODBC, 0);
}

void TstAperturaAdministracion::falloGenericoDeLaVentanaTerminaLaPulsacion()
{
    // The database opened, the window failed generically: after a recovery the
    // press ends, without showing the window a second time.
    BancoVentana b;
    // Generico is the number that leads to the path question, even though the database itself
    // opened.
    b.ventanas.falla = Fallo::de(Fallo::Generico, QStringLiteral("x"));
    const QString nueva = QDir(b.dir.path()).filePath(QStringLiteral("otra.mdb"));
    QVERIFY(!CreaBaseLocalVacia(nueva));
    b.dialogos.Responde(Dialogos::Respuesta::Si);
    b.dialogos.EligeRuta(nueva);
    bool mostrada = false;
    // Called without a main window, so the first function stands in for showing the new path, and
    // the second for opening the window.
    AbreAdministracionProtegida(
        b.estado, b.dialogos, [&](const QString& r) { mostrada = r == nueva; },
        [&] { return b.ventanas.MuestraFrmPersonas(nullptr); });
    QCOMPARE(b.ventanas.abiertas, QStringList{QStringLiteral("frmPersonas")});
    // The question and the confirmation; the window's own failure gets no box of its own.
    QCOMPARE(b.dialogos.cajas.size(), 2);
    QCOMPARE(b.dialogos.cajas[1].texto, Confirmacion);
    QVERIFY(mostrada);
    QCOMPARE(b.estado.cfg.DirQuorvikBD, nueva);
}

QTEST_MAIN(TstAperturaAdministracion)
#include "tst_aperturaadministracion.moc"
