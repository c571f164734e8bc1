/*
 * Fakes a scaled screen through an offscreen platform file, then opens one window per data row and
 * measures it against the room available. Each row carries a factory that builds its window from a
 * fresh bench of database, emulated clock and dialogs. The screen has to be set up in main before
 * the application object exists, and the first test checks that this took effect, since the size
 * checks mean little on another screen.
 */
#include "../admin/MotorHuellasGuion.h"
#include "BancoVentana.h"
#include "EmuladorReloj.h"
#include "RegistradoresPrueba.h"
#include "frmDownload.h"
#include "frmPersonas.h"
#include "frmPrincipal.h"
#include "frmRegistradores.h"
#include "frmURU.h"
#include "frmUpload.h"
#include "reloj/ControlZk.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

// A 1280 x 800 screen at 150 %: the main window and the administration windows
// open inside it, with every control still reachable.
class TstTamanoVentanas : public QObject
{
    Q_OBJECT

private slots:
    void pantalla();
    void ventanas_data();
    void ventanas();
};

namespace {

// Everything the windows need: the main window's bench and an emulated clock.
struct Banco
{
    Banco()
    {
        reloj = RegistradorDePrueba(1, emulador.EscuchaTcp());
        reloj.rel_descripcion = QStringLiteral("Oficinas piso 2");
        AgregaRegistrador(b.Base(), reloj);
    }
    // Builds a new control on each call, fixed to TCP because the emulator listens through
    // EscuchaTcp. The caller owns it and hands it on to the window.
    std::unique_ptr<ControlZk> Control()
    {
        auto c = std::make_unique<ControlZk>(b.reloj);
        c->FijaRed(ControlZk::Red::Tcp);
        return c;
    }

    BancoVentana b;
    EmuladorReloj emulador;
    // The record of the emulated clock, with the port it listens on; not to be confused with
    // b.reloj, which the controls are built from.
    Registrador reloj;
    MotorHuellasGuion motor;
};

using CreaVentana = std::function<std::unique_ptr<QWidget>(Banco&)>;

} // namespace

// Lets the factory travel through a test data column, which needs a registered metatype.
Q_DECLARE_METATYPE(CreaVentana)

void TstTamanoVentanas::pantalla()
{
    // Device pixels divided by the scale: 1280 / 1.5 gives 853 and 800 / 1.5 gives 533.
    const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(disponible.width(), 853);
    QCOMPARE(disponible.height(), 533);
}

void TstTamanoVentanas::ventanas_data()
{
    QTest::addColumn<CreaVentana>("crea");
    QTest::newRow("frmPrincipal") << CreaVentana([](Banco& x) -> std::unique_ptr<QWidget> {
        x.b.Carga();
        // The bench gives up ownership here, so the window is deleted once, by the returned
        // pointer.
        return std::unique_ptr<QWidget>(x.b.ventana.release());
    });
    QTest::newRow("frmRegistradores") << CreaVentana([](Banco& x) -> std::unique_ptr<QWidget> {
        return std::make_unique<frmRegistradores>(x.b.estado, x.b.dialogos, x.Control(), x.b.reloj);
    });
    QTest::newRow("frmPersonas") << CreaVentana([](Banco& x) -> std::unique_ptr<QWidget> {
        return std::make_unique<frmPersonas>(x.b.estado, x.b.dialogos, x.b.reloj,
                                             [] { return std::make_unique<MotorHuellasGuion>(); });
    });
    QTest::newRow("frmUpload") << CreaVentana([](Banco& x) -> std::unique_ptr<QWidget> {
        return std::make_unique<frmUpload>(x.b.estado, x.reloj, x.Control(), x.b.dialogos, x.b.reloj);
    });
    QTest::newRow("frmDownload") << CreaVentana([](Banco& x) -> std::unique_ptr<QWidget> {
        return std::make_unique<frmDownload>(x.b.estado, x.reloj, x.Control(), x.b.dialogos, x.b.reloj);
    });
    QTest::newRow("frmURU") << CreaVentana([](Banco& x) -> std::unique_ptr<QWidget> {
        return std::make_unique<frmURU>(x.motor, x.b.dialogos, x.b.estado.PersonaActual, x.b.Base());
    });
}

void TstTamanoVentanas::ventanas()
{
    QFETCH(CreaVentana, crea);
    // Declared before the window, so it is destroyed after it and the parts lent to the window
    // outlive it.
    Banco x;
    std::unique_ptr<QWidget> w = crea(x);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect disponible = w->screen()->availableGeometry();
    const QRect marco = w->frameGeometry();
    const QString dice =
        QStringLiteral("%1x%2 en %3,%4").arg(marco.width()).arg(marco.height()).arg(marco.x()).arg(marco.y());
    QVERIFY2(disponible.contains(marco), qPrintable(dice));
    // A window manager puts its title bar and borders around the window; they fit too.
    const QSize conGestor = marco.marginsAdded(QMargins(4, 30, 4, 4)).size();
    // The margins add 8 to the width and 34 to the height, so on 853 x 533 the frame may measure
    // at most 845 x 499. Only the size is compared, not the position.
    QVERIFY2(conGestor.width() <= disponible.width() && conGestor.height() <= disponible.height(), qPrintable(dice));
    // Nothing squeezed below what its layout needs: every control can be reached.
    const QSize necesario = w->layout() ? w->layout()->minimumSize() : w->minimumSizeHint();
    QVERIFY(w->width() >= necesario.width());
    QVERIFY(w->height() >= necesario.height());
}

int main(int argc, char** argv)
{
    // A screen of 1280 x 800 device pixels shown at 150 %.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("pantalla.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(R"({"screens": [{"name": "oficina", "x": 0, "y": 0, "width": 1280, "height": 800,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    // Closing flushes the text to disk before Qt reads the file.
    f.close();
    // Qt reads both variables while the application object is built, so setting them later would
    // have no effect.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TstTamanoVentanas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_tamanoventanas.moc"
