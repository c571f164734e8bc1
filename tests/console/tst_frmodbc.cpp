/*
 * Runs the database dialog with no person at the keyboard. A scripted message-box object and a
 * scripted file chooser go into its constructor, so a test can type and click, then read the
 * dialog's result, its chosen path and the boxes it asked for. Before each test function and data
 * row, init() makes a fresh temporary folder holding an empty quorvik.mdb, the file that counts as
 * an existing database. The last test opens the dialog through DialogosQt instead; that call
 * blocks, so a timer plays the operator.
 */
#include "DialogosGuion.h"
#include "DialogosQt.h"
#include "ElectorArchivo.h"
#include "frmODBC.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The open-file dialog answered from a script; records how it was asked.
class ElectorGuion : public ElectorArchivo
{
public:
    // Logs the request before answering, so a cancelled one is counted too. Replies are used up in
    // order, and once the list is empty the null string returned stands for Cancel, which is how
    // buscarCanceladoNoCambiaNada cancels without any setup.
    QString AbreArchivo(QWidget* padre, const QString& titulo, const QString& carpeta, const QString& filtro) override
    {
        pedidos.append({padre, titulo, carpeta, filtro});
        return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
    }

    struct Pedido
    {
        QWidget* padre;
        QString titulo, carpeta, filtro;
    };
    QList<Pedido> pedidos;
    QStringList respuestas;
};

// Looks the button up by object name, which ties these tests to the names set in the form. An
// unknown name or another widget type gives null.
QPushButton* Boton(QWidget& w, const char* nombre)
{
    return w.findChild<QPushButton*>(QLatin1String(nombre));
}

QLineEdit* Path(QWidget& w)
{
    return w.findChild<QLineEdit*>(QStringLiteral("txtPath"));
}

} // namespace

class TstFrmODBC : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void textosDelDialogo();
    void aceptaUnArchivoQueExiste();
    void rutaQueNoEsArchivo_data();
    void rutaQueNoEsArchivo();
    void cancelar_data();
    void cancelar();
    void buscar();
    void buscarCanceladoNoCambiaNada();
    void laRutaSeLlenaUnaSolaVez();
    void dialogosQtLoMuestraModal_data();
    void dialogosQtLoMuestraModal();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_base;
};

// Replacing m_dir deletes the previous folder, so nothing carries over between tests. Opening the
// file for writing is enough to create it; it stays at zero bytes and aceptaUnArchivoQueExiste
// still accepts it.
void TstFrmODBC::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_base = m_dir->filePath(QStringLiteral("quorvik.mdb"));
    QFile f(m_base);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TstFrmODBC::textosDelDialogo()
{
    DialogosGuion d;
    ElectorGuion e;
    frmODBC dlg(m_dir->path(), d, e);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Configuracion de la base de datos"));
    // The mask must come out as zero, so either button alone is enough to fail.
    QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(Boton(dlg, "cmdBuscar")->text(), QStringLiteral(". . . "));
    QCOMPARE(Boton(dlg, "cmdBuscar")->toolTip(), QStringLiteral("Buscar base de datos"));
    QCOMPARE(Boton(dlg, "cmdAceptar")->text(), QStringLiteral("Grabar"));
    QCOMPARE(Boton(dlg, "cmdAceptar")->toolTip(), QStringLiteral("Graba la configuracion de base de datos"));
    QCOMPARE(Boton(dlg, "cmdCancelar")->text(), QStringLiteral("Salir"));
    QCOMPARE(Boton(dlg, "cmdCancelar")->toolTip(), QStringLiteral("Cierra sin grabar"));
    // A search without a name returns the first QLabel found, so adding a label to the form can
    // change which one is compared here.
    QCOMPARE(dlg.findChild<QLabel*>()->text(), QStringLiteral(" Seleccione la base de datos "));
    dlg.show();
    QCOMPARE(Path(dlg)->text(), m_dir->path());
}

void TstFrmODBC::aceptaUnArchivoQueExiste()
{
    DialogosGuion d;
    ElectorGuion e;
    frmODBC dlg(m_dir->path(), d, e);
    dlg.show();
    Path(dlg)->setText(m_base);
    Boton(dlg, "cmdAceptar")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.RutaElegida(), m_base);
    QVERIFY(d.cajas.isEmpty());
}

void TstFrmODBC::rutaQueNoEsArchivo_data()
{
    QTest::addColumn<QString>("ruta"); // "" keeps the program folder the dialog starts with
    QTest::newRow("la carpeta del programa, sin buscar") << QString();
    QTest::newRow("no existe") << "/no/existe/quorvik.mdb";
    // A single blank, because a truly empty value means "do not type" in the test below.
    QTest::newRow("vacia") << " ";
}

void TstFrmODBC::rutaQueNoEsArchivo()
{
    QFETCH(QString, ruta);
    DialogosGuion d;
    ElectorGuion e;
    frmODBC dlg(m_dir->path(), d, e);
    dlg.show();
    if (!ruta.isEmpty())
        Path(dlg)->setText(ruta);
    // Read after the optional typing, so the later comparison covers the untouched folder as well
    // as the typed rows.
    const QString escrita = Path(dlg)->text();
    Boton(dlg, "cmdAceptar")->click();
    QCOMPARE(d.cajas.size(), 1);
    QCOMPARE(d.cajas.at(0).texto, QStringLiteral("No existe el archivo seleccionado."));
    QCOMPARE(d.cajas.at(0).titulo, QStringLiteral("Verifique."));
    QCOMPARE(d.cajas.at(0).icono, Dialogos::Icono::Critico);
    QCOMPARE(d.cajas.at(0).botones, Dialogos::Botones::Aceptar);
    QVERIFY(dlg.isVisible());
    QCOMPARE(Path(dlg)->text(), escrita);
    QVERIFY(dlg.RutaElegida().isEmpty());
}

void TstFrmODBC::cancelar_data()
{
    QTest::addColumn<bool>("cierraLaVentana");
    QTest::newRow("Salir") << false;
    QTest::newRow("cierre de la ventana") << true;
}

void TstFrmODBC::cancelar()
{
    QFETCH(bool, cierraLaVentana);
    DialogosGuion d;
    ElectorGuion e;
    frmODBC dlg(m_dir->path(), d, e);
    dlg.show();
    Path(dlg)->setText(m_base); // even with a good path typed
    // Both ways out must end alike: Rejected, an empty RutaElegida and no box, although the typed
    // path would be accepted by cmdAceptar.
    if (cierraLaVentana)
        dlg.close();
    else
        Boton(dlg, "cmdCancelar")->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(dlg.RutaElegida().isEmpty());
    QVERIFY(d.cajas.isEmpty());
}

void TstFrmODBC::buscar()
{
    DialogosGuion d;
    ElectorGuion e;
    e.respuestas << m_base;
    frmODBC dlg(m_dir->path(), d, e);
    dlg.show();
    Boton(dlg, "cmdBuscar")->click();
    QCOMPARE(e.pedidos.size(), 1);
    QCOMPARE(e.pedidos.at(0).padre, &dlg);
    QCOMPARE(e.pedidos.at(0).titulo, QStringLiteral("Selecciones la base de datos de ZK"));
    QCOMPARE(e.pedidos.at(0).carpeta, m_dir->path());
    QCOMPARE(e.pedidos.at(0).filtro, QStringLiteral("Bases de datos Access (*.mdb)"));
    QCOMPARE(Path(dlg)->text(), m_base);
    // Choosing a file fills the text box; accepting turns that text into RutaElegida.
    Boton(dlg, "cmdAceptar")->click();
    QCOMPARE(dlg.RutaElegida(), m_base);
}

void TstFrmODBC::buscarCanceladoNoCambiaNada()
{
    DialogosGuion d;
    ElectorGuion e;
    frmODBC dlg(m_dir->path(), d, e);
    dlg.show();
    Path(dlg)->setText(QStringLiteral("/lo/que/escribio"));
    Boton(dlg, "cmdBuscar")->click();
    QCOMPARE(e.pedidos.size(), 1);
    QCOMPARE(Path(dlg)->text(), QStringLiteral("/lo/que/escribio"));
    QVERIFY(d.cajas.isEmpty());
    QVERIFY(dlg.isVisible());
}

void TstFrmODBC::laRutaSeLlenaUnaSolaVez()
{
    // Closing the file dialog or an error box activates the dialog again; what
    // the operator typed must survive that.
    DialogosGuion d;
    ElectorGuion e;
    frmODBC dlg(m_dir->path(), d, e);
    dlg.show();
    Path(dlg)->setText(QStringLiteral("/elegido/antes.mdb"));
    // One event on the stack serves both sends, because sendEvent delivers at once and takes no
    // ownership. The typed path does not exist, so the accept click leaves the dialog open for the
    // second activation.
    QEvent activa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&dlg, &activa);
    Boton(dlg, "cmdAceptar")->click(); // the error box, then activation again
    QCoreApplication::sendEvent(&dlg, &activa);
    dlg.hide();
    dlg.show();
    QCOMPARE(Path(dlg)->text(), QStringLiteral("/elegido/antes.mdb"));
}

void TstFrmODBC::dialogosQtLoMuestraModal_data()
{
    QTest::addColumn<bool>("acepta");
    QTest::newRow("Grabar") << true;
    QTest::newRow("Salir") << false;
}

void TstFrmODBC::dialogosQtLoMuestraModal()
{
    QFETCH(bool, acepta);
    QWidget principal;
    DialogosQt dialogos(&principal, m_dir->path());
    QString inicial;
    bool visto = false;
    // MuestraFrmODBC blocks until the dialog ends, so the timer has to be running before that
    // call. It polls every 10 ms until the dialog is the active modal widget, then stops so that
    // the steps run once.
    QTimer operador;
    operador.setInterval(10);
    connect(&operador, &QTimer::timeout, this, [&] {
        auto* dlg = qobject_cast<frmODBC*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        operador.stop();
        visto = true;
        inicial = Path(*dlg)->text();
        QCOMPARE(dlg->parentWidget(), &principal);
        Path(*dlg)->setText(m_base);
        Boton(*dlg, acepta ? "cmdAceptar" : "cmdCancelar")->click();
    });
    operador.start();
    const QString ruta = dialogos.MuestraFrmODBC();
    QVERIFY(visto);
    QCOMPARE(inicial, m_dir->path());
    // The handler types m_base in both rows, so the empty result for Salir shows that cancelling
    // discards a valid path.
    QCOMPARE(ruta, acepta ? m_base : QString());
}

QTEST_MAIN(TstFrmODBC)
#include "tst_frmodbc.moc"
