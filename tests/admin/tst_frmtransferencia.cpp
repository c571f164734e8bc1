#include "BasePrueba.h"
#include "ControlRelojGrabado.h"
#include "DialogosGuion.h"
#include "EmuladorReloj.h"
#include "EstadoPrograma.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/ClaveUsuarioReloj.h"
#include "frmDownload.h"
#include "frmUpload.h"
#include "reloj/ControlZk.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using namespace RegistrosZk;

namespace {

// The upload and download windows against the emulated clock, on a temporary
// program folder and database.
class Banco : public BasePrueba
{
public:
    // The fixed date here is the one the upload window must show in its date field.
    Banco() : tiempo(QDateTime(QDate(2025, 6, 7), QTime(9, 30))), control(tiempo)
    {
        estado.carpetaPrograma = dir.path();
        estado.cfg.DirQuorvikBD = ruta;
        control.FijaEsperaMs(3000);
        control.FijaRed(ControlZk::Red::Tcp);
        OpcionesEmulador o;
        // The record size is set before the emulator starts to listen, so every connection sees
        // it.
        o.tamanoUsuario = 28;
        emulador.Opciones(o);
        reloj.rel_numero = QStringLiteral("1");
        reloj.rel_descripcion = QStringLiteral("Entrada");
        reloj.rel_tipo_comunicacion = 1;
        reloj.rel_ip = QStringLiteral("127.0.0.1");
        // Listening yields the port, which goes into the clock record; the window then connects to
        // the emulator through ordinary configuration.
        reloj.rel_tcp = QString::number(emulador.EscuchaTcp());
        reloj.rel_modelo = ModeloByN;
    }

    // Wraps the shared control in a recorder and hands it to a new window. The raw pointer is
    // taken before the move, since the unique_ptr is empty afterwards. The window receives the
    // recorder, so grabado is only meant for use while that window lives. Tests declare the window
    // after the bench, so it is destroyed first, while the bench members it was given still exist.
    template <typename V> V& Abre(std::unique_ptr<V>& ventana)
    {
        auto g = std::make_unique<ControlRelojGrabado>(control);
        grabado = g.get();
        ventana = std::make_unique<V>(estado, reloj, std::move(g), dialogos, tiempo);
        ventana->show();
        return *ventana;
    }

    // Must stay declared before control: members are built in declaration order and control's
    // constructor takes it.
    RelojFijo tiempo;
    EmuladorReloj emulador;
    ControlZk control;
    ControlRelojGrabado* grabado = nullptr;
    Registrador reloj;
    EstadoPrograma estado;
    DialogosGuion dialogos;
};

// Searches the whole child tree by object name and type, and gives null when either differs.
// Callers use the result directly, so the names in the tests must follow those set in the windows.
template <typename T> T* Hijo(QWidget* w, const char* nombre)
{
    return w->findChild<T*>(QLatin1String(nombre));
}

} // namespace

// QTest runs each private slot as a separate test, in declaration order. Q_OBJECT in a .cpp file
// is why the generated moc file is included at the end.
class TstFrmTransferencia : public QObject
{
    Q_OBJECT

private slots:
    void subidaDesdeLaVentana();
    void buscarOrdenaPorLaColumnaElegida();
    void descargaDesdeLaVentana();
};

void TstFrmTransferencia::subidaDesdeLaVentana()
{
    Banco b;
    const qint32 ana = b.Persona(QStringLiteral("Gil"), QStringLiteral("Ana"), QStringLiteral("Ana G"),
                                 QStringLiteral("20240105"), 501, 0, 42);
    // The database keeps the template as base64 text; the clock must end up with the raw bytes 0,
    // 1, 2, 3 for finger 2.
    b.InsertaHuella(ana, 2, QStringLiteral("AAECAw=="));
    // Written and closed before the window opens, so the setting is on disk when needed. Its value
    // x9 must turn up as the password of the uploaded user.
    QFile instalacion(RutaInstalacion(b.dir.path()));
    QVERIFY(instalacion.open(QIODevice::WriteOnly));
    instalacion.write("ClaveUsuarioReloj=x9\n");
    instalacion.close();

    std::unique_ptr<frmUpload> v;
    b.Abre(v);
    QCOMPARE(Hijo<QGroupBox>(v.get(), "frameParametros")->title(), QStringLiteral(" Subir a: Entrada"));
    QVERIFY(Hijo<QRadioButton>(v.get(), "optSeleccion")->isChecked());
    QVERIFY(Hijo<QCheckBox>(v.get(), "chkInfoUsuario")->isChecked());
    QVERIFY(Hijo<QCheckBox>(v.get(), "chkHuella")->isChecked());
    QVERIFY(!Hijo<QCheckBox>(v.get(), "chkForzarHuella")->isChecked());
    QCOMPARE(Hijo<QDateEdit>(v.get(), "dtpFecha")->date(), QDate(2025, 6, 7));
    QCOMPARE(b.grabado->Llamadas().first(), QStringLiteral("FijaIndicadorTransferencia"));
    QTreeWidget* lista = Hijo<QTreeWidget>(v.get(), "lvPersonas");
    QCOMPARE(lista->topLevelItemCount(), 1);
    QCOMPARE(lista->topLevelItem(0)->text(2), QStringLiteral("Ana G"));
    QCOMPARE(lista->topLevelItem(0)->checkState(0), Qt::Unchecked);

    // The cards box checks the user box on every click.
    QCheckBox* info = Hijo<QCheckBox>(v.get(), "chkInfoUsuario");
    QCheckBox* tarjetas = Hijo<QCheckBox>(v.get(), "chkTarjetas");
    info->setChecked(false);
    tarjetas->click();
    QVERIFY(info->isChecked());
    // This second click unchecks the cards box, yet the user box must still become checked: the
    // link follows the click, not the new state.
    info->setChecked(false);
    tarjetas->click();
    QVERIFY(info->isChecked());
    QVERIFY(!tarjetas->isChecked());

    // Nothing checked under "Seleccion de personas": nothing goes.
    Hijo<QToolButton>(v.get(), "cmdUpload")->click();
    QCOMPARE(b.dialogos.cajas.last().texto,
             QStringLiteral("FIN. Huellas subidas correctamente = 0. Huellas NO subidas = 0"));
    QCOMPARE(b.emulador.Con([](DatosEmulador& d) { return d.usuarios.size(); }), 0);

    Hijo<QToolButton>(v.get(), "cmdTodos")->click();
    QList<bool> activos;
    // Queued before the click, this runs inside the upload, when it processes events. It samples
    // the buttons and tries to close the window mid-transfer. If the upload never processed
    // events, activos would still be empty at the comparison below.
    QTimer::singleShot(0, v.get(), [&] {
        for (const char* boton : {"cmdUpload", "mcdBorrar", "cmdSalir"})
            activos.append(Hijo<QToolButton>(v.get(), boton)->isEnabled());
        v->close();
    });
    Hijo<QToolButton>(v.get(), "cmdUpload")->click();
    QCOMPARE(activos, QList<bool>({false, false, false}));
    QVERIFY(v->isVisible()); // closing waited for the upload
    QVERIFY(Hijo<QToolButton>(v.get(), "cmdUpload")->isEnabled());
    QCOMPARE(b.dialogos.cajas.last().texto,
             QStringLiteral("FIN. Huellas subidas correctamente = 1. Huellas NO subidas = 0"));
    QCOMPARE(Hijo<QLabel>(v.get(), "lblinfo")->text(), QStringLiteral("Subiendo a Ana G, idenroll: 501, dedo: 2 OK"));
    b.emulador.Con([](DatosEmulador& d) {
        // On a mismatch QCOMPARE returns from the lambda, so the indexing below is not reached
        // with an empty list.
        QCOMPARE(d.usuarios.size(), 1);
        QCOMPARE(d.usuarios[0].clave, QStringLiteral("x9"));
        // Templates are keyed by user uid and finger. The explicit length is needed because the
        // data starts with a zero byte, which would end a plain C string.
        QCOMPARE(d.plantillas.value({d.usuarios[0].uid, 2}), QByteArray("\x00\x01\x02\x03", 4));
    });

    // The person is still checked from the upload, so the delete acts on the same selection.
    Hijo<QToolButton>(v.get(), "mcdBorrar")->click();
    QCOMPARE(b.dialogos.cajas.last().texto,
             QStringLiteral("FIN. Se han borrado correctamente todas las personas seleccionadas"));
    QCOMPARE(b.emulador.Con([](DatosEmulador& d) { return d.usuarios.size(); }), 0);
}

void TstFrmTransferencia::buscarOrdenaPorLaColumnaElegida()
{
    Banco b;
    // Names and enroll numbers run in opposite orders, Gil with 502 and Paz with 501, so the first
    // row reveals which column sorted the list.
    b.Persona(QStringLiteral("Gil"), QStringLiteral("Ana"), QStringLiteral("Ana G"), QStringLiteral("20240105"), 502, 0,
              0);
    b.Persona(QStringLiteral("Paz"), QStringLiteral("Luis"), QStringLiteral("Luis P"), QStringLiteral("20240105"), 501,
              0, 0);
    std::unique_ptr<frmUpload> v;
    b.Abre(v);
    QTreeWidget* lista = Hijo<QTreeWidget>(v.get(), "lvPersonas");
    QCOMPARE(lista->topLevelItem(0)->text(1), QStringLiteral("502"));
    // After a click on "ID Enroll" a new search keeps that column as the key.
    Q_EMIT lista->header()->sectionClicked(1);
    QCOMPARE(lista->topLevelItem(0)->text(1), QStringLiteral("501"));
    Hijo<QToolButton>(v.get(), "cmdBuscar")->click();
    // Two rows, not four: a new search replaces the old rows.
    QCOMPARE(lista->topLevelItemCount(), 2);
    QCOMPARE(lista->topLevelItem(0)->text(1), QStringLiteral("501"));
}

void TstFrmTransferencia::descargaDesdeLaVentana()
{
    Banco b;
    // Gives uids 1 to 3, enroll numbers 601 to 603, cards 101 to 103 and privilege indexes 0 to 2.
    // The values differ per user, so a mixed-up row would show.
    for (int i : {1, 2, 3}) {
        UsuarioZk u;
        u.uid = quint16(i);
        u.enrolamiento = QString::number(600 + i);
        u.nombre = QStringLiteral("Us %1").arg(i); // 28-byte records hold 8 characters
        u.privilegio = BytePrivilegio(i - 1, true);
        u.tarjeta = quint32(100 + i);
        b.emulador.AgregaUsuario(u);
    }
    // Only user 2 has a template, which is why the download below counts exactly one.
    b.emulador.AgregaPlantilla(2, 4, "cuatro");

    std::unique_ptr<frmDownload> v;
    b.Abre(v);
    QTreeWidget* lista = Hijo<QTreeWidget>(v.get(), "lvPersonasREG");
    // Waits with the event loop running, because the list may fill after the window is shown.
    QTRY_COMPARE(lista->topLevelItemCount(), 3);
    QCOMPARE(Hijo<QGroupBox>(v.get(), "framePersonasREG")->title(),
             QStringLiteral(" Personas en registrador: Entrada"));
    // The last user read is the first row.
    QCOMPARE(lista->topLevelItem(0)->text(0), QStringLiteral("603"));
    QCOMPARE(lista->topLevelItem(0)->text(2), QStringLiteral("Administrador"));
    QCOMPARE(lista->topLevelItem(2)->text(1), QStringLiteral("Us 1"));
    QVERIFY(Hijo<QRadioButton>(v.get(), "optNuevas")->isChecked());
    QVERIFY(Hijo<QRadioButton>(v.get(), "optHuella")->isChecked());
    QVERIFY(Hijo<QCheckBox>(v.get(), "chkSobrescribir")->isChecked());
    Hijo<QToolButton>(v.get(), "cmdNavegarReg")->click();
    QCOMPARE(lista->columnCount(), 3);
    QCOMPARE(lista->topLevelItemCount(), 3);
    // After a header click every browse comes back sorted by that column.
    Q_EMIT lista->header()->sectionClicked(1);
    // Ascending by name puts Us 1 first, the reverse of the reading order seen above. Us 2 is in
    // the middle row, the one checked next.
    Hijo<QToolButton>(v.get(), "cmdNavegarReg")->click();
    QCOMPARE(lista->topLevelItemCount(), 3);
    QCOMPARE(lista->topLevelItem(0)->text(1), QStringLiteral("Us 1"));
    QCOMPARE(lista->topLevelItem(2)->text(1), QStringLiteral("Us 3"));

    // Only the checked one, with its information.
    lista->topLevelItem(1)->setCheckState(0, Qt::Checked);
    Hijo<QRadioButton>(v.get(), "optSeleccion")->setChecked(true);
    Hijo<QRadioButton>(v.get(), "optHuellaInfo")->setChecked(true);
    Hijo<QToolButton>(v.get(), "cmdDescargar")->click();
    QCOMPARE(b.dialogos.cajas.last().texto,
             QStringLiteral("Personas leidas: 1. Huellas leidas: 1. Huellas grabadas: 1"));
    QCOMPARE(Hijo<QLabel>(v.get(), "lblEstado")->text(),
             QStringLiteral("Fin de la descarga. 1 personas, 1 huellas leidas, 1 huellas grabadas."));
    // For user 2 the parts are enroll number 600 + 2, the name, type 1 from privilege index 2 - 1,
    // and card 100 + 2.
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_numero || '/' || per_nombre_corto || '/' || per_tipo || '/' || "
                                      "per_tarjeta from personas"))
                 .toString(),
             QStringLiteral("602/Us 2/1/102"));
    // The reverse of the upload: raw bytes from the clock are stored as base64 text, under finger
    // 4.
    QCOMPARE(b.Ejecuta(QStringLiteral("select hue_dedo || '/' || hue_tmp from huellas")).toString(),
             QStringLiteral("4/") + QString::fromLatin1(QByteArray("cuatro").toBase64()));
    QCOMPARE(b.grabado->Llamadas().last(), QStringLiteral("Desconecta"));
}

int main(int argc, char** argv)
{
    // Widgets need a live QApplication, so it is created before the tests run.
    QApplication app(argc, argv);
    TstFrmTransferencia t;
    // The result is nonzero when a test fails, and becomes the exit code.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_frmtransferencia.moc"
