#include "BancoVentana.h"
#include "configuracion/Configuracion.h"
#include "formPEN.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

// The PEN file dialog: what it shows, accept, close and browse.
class TstFormPEN : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void muestraElArchivoGuardado_data();
    void muestraElArchivoGuardado();
    void aceptar_data();
    void aceptar();
    void cerrarDespuesDeBuscar_data();
    void cerrarDespuesDeBuscar();
    void buscar();
    void cmdPENLoMuestraModal();

private:
    QTemporaryDir m_xdg;
    // Replaced for every test row, so files and links made by one row are not there for the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The working folder from before the tests, restored after each row.
    QString m_cwd;
};

namespace {

QLineEdit* Caja(formPEN& f)
{
    return f.findChild<QLineEdit*>(QStringLiteral("txtArchivoPen"));
}

// Takes any widget and gives null if no button has that name, so a renamed button breaks the tests
// that use it.
QPushButton* Boton(QWidget& w, const char* nombre)
{
    return w.findChild<QPushButton*>(QLatin1String(nombre));
}

// Writes one tab-separated record. A failed check here returns only from this helper: the test is
// marked as failed but its caller carries on.
void Escribe(const QString& ruta)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("1\t2024-03-05 10:00:00\t1\t0\r\n");
}

const QString Refusado =
    QStringLiteral("El origen no puede ser igual que el destino (archivo de texto salida). Verifique.");

} // namespace

void TstFormPEN::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
    // Must be read before the first init changes the working folder.
    m_cwd = QDir::currentPath();
}

void TstFormPEN::init()
{
    // Relative paths are taken from the working folder, as the run takes them.
    m_dir = std::make_unique<QTemporaryDir>();
    // Rows with paths through this subfolder need it to exist, both to step back out of it and to
    // hold the links.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TstFormPEN::cleanup()
{
    // Leave the folder before deleting it, so the process is not left working in a directory that
    // is gone.
    QDir::setCurrent(m_cwd);
    m_dir.reset();
}

void TstFormPEN::muestraElArchivoGuardado_data()
{
    QTest::addColumn<QString>("archivoPen");
    QTest::newRow("predeterminado") << ConfiguracionPredeterminada().ArchivoPen;
    QTest::newRow("guardado") << QStringLiteral("/datos/pen/fichadas.dat");
}

// The dialog fills its box from the configuration as it is built, so the stored path is set
// beforehand. The texts are compared whole, including their runs of spaces.
void TstFormPEN::muestraElArchivoGuardado()
{
    QFETCH(QString, archivoPen);
    BancoVentana b;
    b.estado.cfg.ArchivoPen = archivoPen;
    frmPrincipal& w = b.Carga();
    formPEN f(b.estado.cfg, b.dialogos, b.elector, w, &w);
    QCOMPARE(f.windowTitle(), QStringLiteral("Lectura de archivo PEN DRIVE"));
    QCOMPARE(Caja(f)->text(), archivoPen);
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("lblFomatoEncabezado"))->text(),
             QStringLiteral("Tarjeta <TAB> fecha y hora <TAB> reloj <TAB> Tipo Evento <TAB>  VC <TAB> WC"));
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("lblformato"))->text(),
             QStringLiteral("   3      2009-12-07 20:10:18    1    0  3    0"));
    QCOMPARE(Boton(f, "cmdAceptarPen")->toolTip(), QStringLiteral("Graba y lee el archivo seteado"));
    QCOMPARE(Boton(f, "cmdCerrarPen")->toolTip(), QStringLiteral("Cierra este dialogo"));
    QCOMPARE(Boton(f, "cmdBuscarPen")->toolTip(), QStringLiteral("Buscar archivo"));
}

void TstFormPEN::aceptar_data()
{
    // Paths relative to the temporary folder, which is also the working one;
    // "@" stands for its absolute path. "destino" is DirTXT, "ruta" what is typed.
    QTest::addColumn<QString>("destino");
    QTest::addColumn<bool>("destinoExiste");
    QTest::addColumn<QString>("enlace"); // "", "simbolico" or "duro": ruta is made as a link to DirTXT
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("caja"); // "" when accepted, else the expected box
    // An empty box has its own message and is refused before any question of matching the export.
    QTest::newRow("vacia") << QStringLiteral("@/salida.txt") << true << QString() << QString()
                           << QStringLiteral("No selecciono el archivo origen");
    QTest::newRow("igual al destino") << QStringLiteral("@/salida.txt") << true << QString()
                                      << QStringLiteral("@/salida.txt") << Refusado;
    // The export link is off and the file does not exist, yet the path is still refused: the
    // comparison looks at DirTXT alone.
    QTest::newRow("igual, sin vinculo de texto")
        << QStringLiteral("@/salida.txt") << false << QString() << QStringLiteral("@/salida.txt") << Refusado;
    QTest::newRow("relativa") << QStringLiteral("@/salida.txt") << true << QString() << QStringLiteral("salida.txt")
                              << Refusado;
    // Going into the subfolder and back out reduces this to the export path itself.
    QTest::newRow("con punto y punto punto")
        << QStringLiteral("@/salida.txt") << true << QString() << QStringLiteral("@/sub/.././salida.txt") << Refusado;
    QTest::newRow("doble barra") << QStringLiteral("@/salida.txt") << true << QString()
                                 << QStringLiteral("@//salida.txt") << Refusado;
    QTest::newRow("destino relativo") << QStringLiteral("salida.txt") << true << QString()
                                      << QStringLiteral("@/salida.txt") << Refusado;
    // Neither path exists on disk, so file identity cannot help here; the paths must be made
    // absolute and simplified to be found equal.
    QTest::newRow("destino aun no creado")
        << QStringLiteral("@/salida.txt") << false << QString() << QStringLiteral("./sub/../salida.txt") << Refusado;
    // The opposite case: the paths differ even when simplified, and only following the link shows
    // that they are one file.
    QTest::newRow("enlace simbolico") << QStringLiteral("@/salida.txt") << true << QStringLiteral("simbolico")
                                      << QStringLiteral("@/sub/pen.dat") << Refusado;
    // A hard link has no target to follow, so this row needs the two names compared as files on
    // disk.
    QTest::newRow("enlace duro") << QStringLiteral("@/salida.txt") << true << QStringLiteral("duro")
                                 << QStringLiteral("@/sub/pen.dat") << Refusado;
    // Accepted because names differing in case are different files; the row relies on a file
    // system that tells them apart.
    QTest::newRow("otra mayuscula") << QStringLiteral("@/salida.txt") << true << QString()
                                    << QStringLiteral("@/SALIDA.TXT") << QString();
    // The same file name in another folder is no conflict.
    QTest::newRow("otro archivo") << QStringLiteral("@/salida.txt") << true << QString()
                                  << QStringLiteral("@/sub/salida.txt") << QString();
    // A source that does not exist, even in a missing folder, is accepted: the dialog does not
    // check that it can be read.
    QTest::newRow("no existe") << QStringLiteral("@/salida.txt") << true << QString()
                               << QStringLiteral("@/no/hay/pen.dat") << QString();
    // With no export path there is nothing to collide with.
    QTest::newRow("sin destino") << QString() << false << QString() << QStringLiteral("@/pen.dat") << QString();
}

// Lays out the files a row asks for, types the path and presses accept, then checks either the
// accepted outcome or the refusal. Both branches look at the configuration, the timer, the label
// and whether the dialog is still open.
void TstFormPEN::aceptar()
{
    QFETCH(QString, destino);
    QFETCH(bool, destinoExiste);
    QFETCH(QString, enlace);
    QFETCH(QString, ruta);
    QFETCH(QString, caja);
    // Relative paths contain no "@" and pass through unchanged, so they stay relative when the
    // dialog gets them.
    const auto abs = [this](QString s) { return s.replace(QLatin1Char('@'), m_dir->path()); };
    destino = abs(destino);
    ruta = abs(ruta);
    // The export file has to be written first, since a hard link can only be made to a file that
    // exists.
    if (destinoExiste)
        Escribe(destino);
    if (enlace == QLatin1String("simbolico"))
        QVERIFY(QFile::link(destino, ruta));
    if (enlace == QLatin1String("duro"))
        std::filesystem::create_hard_link(QFile::encodeName(destino).toStdString(),
                                          QFile::encodeName(ruta).toStdString());

    BancoVentana b;
    const QString anterior = QStringLiteral("/anterior/pen.dat");
    b.estado.cfg.DirTXT = destino;
    b.estado.cfg.LinkTXT = destinoExiste ? 1 : 0;
    b.estado.cfg.ArchivoPen = anterior;
    frmPrincipal& w = b.Carga();
    // Taken after the load, so the later comparison shows only what accepting did.
    const QString proximo = b.estado.ProximoProceso;
    const qint16 origen = b.estado.cfg.Origen;
    QVERIFY(!w.Timer1()->isActive());
    // Gives the label a known text, so that a refusal can be seen to leave it alone.
    w.FijaLblInfo(QStringLiteral("DETENIDO"));

    formPEN f(b.estado.cfg, b.dialogos, b.elector, w, &w);
    f.show();
    Caja(f)->setText(ruta);
    Boton(f, "cmdAceptarPen")->click();

    if (caja.isEmpty()) {
        // Unlike first(), value(0) gives a default item when the list is empty, so the message can
        // be built either way.
        QVERIFY2(b.dialogos.cajas.isEmpty(), qPrintable(b.dialogos.cajas.value(0).texto));
        // The path is stored just as typed, not in its absolute or simplified form.
        QCOMPARE(b.estado.cfg.ArchivoPen, ruta);
        QCOMPARE(w.LblInfo(), QStringLiteral("INICIADO"));
        QVERIFY(w.Timer1()->isActive());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!f.isVisible());
        // Accepting touches neither the origin nor the next-run time.
        QCOMPARE(b.estado.cfg.Origen, origen);
        QCOMPARE(b.estado.ProximoProceso, proximo);
        return;
    }
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const auto& c = b.dialogos.cajas.first();
    QCOMPARE(c.texto, caja);
    // The title tells the two refusals apart: plain for the empty box, naming the origin for a
    // clash with the export.
    QCOMPARE(c.titulo, ruta.isEmpty() ? QStringLiteral("Error") : QStringLiteral("Error de origen"));
    QCOMPARE(c.icono, Dialogos::Icono::Advertencia);
    QCOMPARE(c.botones, Dialogos::Botones::Aceptar);
    QCOMPARE(b.estado.cfg.ArchivoPen, anterior);
    // A refused export path goes back to the stored one; an empty box stays empty.
    QCOMPARE(Caja(f)->text(), ruta.isEmpty() ? QString() : anterior);
    // After a refusal the dialog stays open for another try, and the timer has not been started.
    QVERIFY(f.isVisible());
    QVERIFY(!w.Timer1()->isActive());
    QCOMPARE(w.LblInfo(), QStringLiteral("DETENIDO"));
}

void TstFormPEN::cerrarDespuesDeBuscar_data()
{
    QTest::addColumn<bool>("cajaDeCierre"); // the window's close box instead of Cerrar
    QTest::addColumn<bool>("automatico");
    QTest::newRow("cerrar") << false << false;
    QTest::newRow("cerrar con el temporizador andando") << false << true;
    QTest::newRow("caja de cierre") << true << false;
}

// Browsing and then leaving without accepting must discard the chosen path and leave the main
// window as it was, with its timer stopped or running.
void TstFormPEN::cerrarDespuesDeBuscar()
{
    QFETCH(bool, cajaDeCierre);
    QFETCH(bool, automatico);
    BancoVentana b;
    b.estado.cfg.ArchivoPen = QStringLiteral("/anterior/pen.dat");
    b.estado.cfg.Automatico = automatico ? 1 : 0;
    frmPrincipal& w = b.Carga();
    // The load starts the timer exactly when the row is automatic, which gives the state that
    // closing must preserve.
    QCOMPARE(w.Timer1()->isActive(), automatico);
    w.FijaLblInfo(QStringLiteral("antes"));
    // The picker hands out these answers in order, one for each press of the browse button.
    b.elector.respuestas << QStringLiteral("/otro/elegido.dat");

    formPEN f(b.estado.cfg, b.dialogos, b.elector, w, &w);
    f.show();
    Boton(f, "cmdBuscarPen")->click();
    QCOMPARE(Caja(f)->text(), QStringLiteral("/otro/elegido.dat"));
    if (cajaDeCierre)
        f.close();
    else
        Boton(f, "cmdCerrarPen")->click();
    QVERIFY(!f.isVisible());
    // The close box and the Cerrar button both end as a rejection.
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(b.estado.cfg.ArchivoPen, QStringLiteral("/anterior/pen.dat"));
    QCOMPARE(w.Timer1()->isActive(), automatico);
    QCOMPARE(w.LblInfo(), QStringLiteral("antes"));
    QVERIFY(b.dialogos.cajas.isEmpty());
}

void TstFormPEN::buscar()
{
    BancoVentana b;
    b.estado.cfg.ArchivoPen = QStringLiteral("/anterior/pen.dat");
    frmPrincipal& w = b.Carga();
    formPEN f(b.estado.cfg, b.dialogos, b.elector, w, &w);
    // The empty answer stands for a cancelled picker, and the second for a file chosen on the next
    // try.
    b.elector.respuestas << QString() << QStringLiteral("/elegido/pen.dat");

    // Cancelled: nothing changes and nothing is said.
    Boton(f, "cmdBuscarPen")->click();
    QCOMPARE(Caja(f)->text(), QStringLiteral("/anterior/pen.dat"));
    Boton(f, "cmdBuscarPen")->click();
    QCOMPARE(Caja(f)->text(), QStringLiteral("/elegido/pen.dat"));
    QVERIFY(b.dialogos.cajas.isEmpty());
    QCOMPARE(b.estado.cfg.ArchivoPen, QStringLiteral("/anterior/pen.dat")); // only accept stores it

    QCOMPARE(b.elector.pedidos.size(), 2);
    const auto& p = b.elector.pedidos.first();
    // The dialog asks for no title and no starting folder of its own, even though a path is
    // already stored.
    QCOMPARE(p.titulo, QString());
    QCOMPARE(p.carpeta, QString());
    // All files first, so they are the ones selected; then the .dat files.
    QCOMPARE(p.filtro, QStringLiteral("Todos los archivos (*);;Archivos de fichadas de peb drive(*.dat)"));
}

// Opens the dialog through the main window's own button and works it from inside its modal loop.
void TstFormPEN::cmdPENLoMuestraModal()
{
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    const QString pen = m_dir->filePath(QStringLiteral("pen.dat"));
    bool modal = false;
    // A text the box would not hold, so a dialog that was never found cannot pass for an empty
    // box.
    QString caja = QStringLiteral("<sin dialogo>");
    // Scheduled before the click, because the click does not return until the dialog closes; the
    // modal loop is what runs this.
    QTimer::singleShot(0, this, [&] {
        auto* f = qobject_cast<formPEN*>(QApplication::activeModalWidget());
        if (!f)
            return;
        modal = f->isModal();
        caja = Caja(*f)->text();
        Caja(*f)->setText(pen);
        // Accepting closes the dialog, which lets the click further down return.
        Boton(*f, "cmdAceptarPen")->click();
    });
    auto* cmdPEN = w.findChild<QToolButton*>(QStringLiteral("cmdPEN"));
    QVERIFY(cmdPEN);
    cmdPEN->click();
    QVERIFY(modal);
    QCOMPARE(caja, QString());
    // This file was never created, so here too the path is accepted without being opened.
    QCOMPARE(b.estado.cfg.ArchivoPen, pen);
    QCOMPARE(w.LblInfo(), QStringLiteral("INICIADO"));
    QVERIFY(w.Timer1()->isActive());
    // Confirms that the modal dialog is gone and the main window is free again.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TstFormPEN)
#include "tst_formpen.moc"
