// libfprint's own headers first: GLib uses "signals" as a field name.
#pragma push_macro("signals")
#undef signals
#include <fprint.h>
#pragma pop_macro("signals")

#include "DialogosGuion.h"
#include "ImagenHuellaSintetica.h"
#include "MotorHuellasFprint.h"
#include "comun/BaseLocal.h"
#include "frmURU.h"

#include <QLabel>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The client side of libfprint's virtual image device: a header of two native
// 32-bit integers, then width x height grey bytes. A negative width is a command
// (-1 retry, -2 device error) with its code in the second integer.
class Alimentador
{
public:
    // Call it after InicializaLector, as the tests do: libfprint serves the socket, and there is
    // nothing to connect to before its device is open.
    bool Conecta(const QString& ruta)
    {
        m_socket.connectToServer(ruta);
        return m_socket.waitForConnected(10000);
    }
    void Envia(const QImage& img)
    {
        // A 300 x 400 image becomes 8 header bytes plus 120000 grey bytes. The image must have one
        // byte per pixel, as width bytes are taken from each row.
        const qint32 cabecera[2] = {img.width(), img.height()};
        QByteArray datos(reinterpret_cast<const char*>(cabecera), sizeof cabecera);
        // Copied row by row because QImage pads each scan line to a multiple of 4 bytes: a width
        // of 301 takes 304 in memory, and the padding must not reach the device.
        for (int y = 0; y < img.height(); ++y)
            datos.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width());
        Escribe(datos);
    }
    void EnviaComando(qint32 comando, qint32 codigo)
    {
        const qint32 cabecera[2] = {comando, codigo};
        Escribe(QByteArray(reinterpret_cast<const char*>(cabecera), sizeof cabecera));
    }

private:
    void Escribe(const QByteArray& datos)
    {
        m_socket.write(datos);
        // write only fills a buffer, so this blocks until the last byte has left. A wait that
        // fails or exceeds 10 seconds ends the loop with the rest unsent, and the caller then
        // notices it as a missing image.
        while (m_socket.bytesToWrite() > 0 && m_socket.waitForBytesWritten(10000)) {
        }
    }
    QLocalSocket m_socket;
};

// Upper limit in milliseconds for a single wait. The QTRY macros process events and return as soon
// as the condition holds, so a large value costs time just when a test fails.
constexpr int kEspera = 30000;
const QString kListo =
    QStringLiteral("Dispositivo URU inicializado. Seleccione el dedo y haga clic en Enrolar (huella verde)");

} // namespace

class TstMotorHuellasFprint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enrolamientoCompletoDaUnaHuellaDeLibfprint();
    void segundoInicioEmpiezaDeNuevo();
    void errorDelLectorTerminaSinPlantilla();
    void liberarDejaAbrirloOtraVez();
    void sinLectorNoInicializa();
    void ventanaEnrolaConElLectorYLoSuelta();

private:
    QString Socket() const { return m_dir.filePath(QStringLiteral("virtual-image.socket")); }
    // Lives as long as the test object, so all tests use the same socket path. Each engine
    // therefore has to let go of the device before the next test opens it.
    QTemporaryDir m_dir;
};

void TstMotorHuellasFprint::init()
{
    QVERIFY(m_dir.isValid());
    // Read when libfprint enumerates, that is, on each engine's first InicializaLector.
    qputenv("FP_VIRTUAL_IMAGE", Socket().toLocal8Bit());
}

void TstMotorHuellasFprint::cleanup()
{
    // QtTest runs this after each test, failed ones included, so the variable does not leak into
    // later code.
    qunsetenv("FP_VIRTUAL_IMAGE");
}

void TstMotorHuellasFprint::enrolamientoCompletoDaUnaHuellaDeLibfprint()
{
    MotorHuellasFprint motor;
    QCOMPARE(motor.InicializaLector(), 0);
    QCOMPARE(motor.Controlador(), QStringLiteral("virtual_image"));
    const int veces = motor.VecesEnrolamiento();
    // The number of presses belongs to the device and is read at run time; the test asks for a
    // minimum and loops over whatever it gets.
    QVERIFY2(veces >= 3, qPrintable(QString::number(veces)));

    Alimentador lector;
    QVERIFY(lector.Conecta(Socket()));
    QSignalSpy imagenes(&motor, &MotorHuellas::AlCapturarImagen);
    QSignalSpy fin(&motor, &MotorHuellas::AlTerminarEnrolamiento);
    motor.IniciaEnrolamiento();
    const QImage huella = ImagenHuellaSintetica(300, 400);
    for (int i = 1; i <= veces; ++i) {
        lector.Envia(huella);
        // Waiting for each image before sending the next keeps presses apart, so count i always
        // belongs to press i.
        QTRY_COMPARE_WITH_TIMEOUT(imagenes.count(), i, kEspera);
        const QImage img = imagenes.last().at(0).value<QImage>();
        QCOMPARE(img.size(), QSize(300, 400));
    }
    QTRY_COMPARE_WITH_TIMEOUT(fin.count(), 1, kEspera);
    QCOMPARE(fin.at(0).at(0).toBool(), true);
    const QString texto = fin.at(0).at(1).toString();

    // Strict decoding: a single character outside the Base64 alphabet makes the check below fail
    // instead of being skipped.
    const auto decodificado = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decodificado);
    const QByteArray bytes = decodificado.decoded;
    QVERIFY(bytes.startsWith("FP3"));
    GError* error = nullptr;
    // Having libfprint read the bytes back proves that the template is usable, not just that its
    // prefix is right. The caller owns the returned print, and the driver name belongs to it, so
    // the name is copied before the unref.
    FpPrint* print =
        fp_print_deserialize(reinterpret_cast<const guchar*>(bytes.constData()), gsize(bytes.size()), &error);
    QVERIFY2(print, error ? error->message : "");
    QCOMPARE(QByteArray(fp_print_get_driver(print)), QByteArray("virtual_image"));
    g_object_unref(print);
    // Checked again at the end, so an extra image reported along with the final result would be
    // caught.
    QCOMPARE(imagenes.count(), veces);
}

void TstMotorHuellasFprint::segundoInicioEmpiezaDeNuevo()
{
    MotorHuellasFprint motor;
    QCOMPARE(motor.InicializaLector(), 0);
    const int veces = motor.VecesEnrolamiento();
    Alimentador lector;
    QVERIFY(lector.Conecta(Socket()));
    QSignalSpy imagenes(&motor, &MotorHuellas::AlCapturarImagen);
    QSignalSpy fin(&motor, &MotorHuellas::AlTerminarEnrolamiento);
    const QImage huella = ImagenHuellaSintetica(300, 400, 7);

    motor.IniciaEnrolamiento();
    lector.Envia(huella);
    QTRY_COMPARE_WITH_TIMEOUT(imagenes.count(), 1, kEspera);
    motor.IniciaEnrolamiento();
    // Restarting takes time, since the old enrolment has to wind down first. An image sent before
    // Reiniciando clears could be swallowed by the enrolment being dropped.
    QTRY_VERIFY_WITH_TIMEOUT(!motor.Reiniciando(), kEspera);
    // The dropped enrolment must not report; the new one needs every press again.
    for (int i = 1; i <= veces; ++i) {
        lector.Envia(huella);
        // The spy still holds the image of the dropped enrolment, hence the 1: with five presses
        // the expected counts run from 2 to 6.
        QTRY_COMPARE_WITH_TIMEOUT(imagenes.count(), 1 + i, kEspera);
    }
    // Exactly one end after both starts shows that the dropped enrolment stayed silent.
    QTRY_COMPARE_WITH_TIMEOUT(fin.count(), 1, kEspera);
    QCOMPARE(fin.at(0).at(0).toBool(), true);
    QVERIFY(!fin.at(0).at(1).toString().isEmpty());
}

void TstMotorHuellasFprint::errorDelLectorTerminaSinPlantilla()
{
    MotorHuellasFprint motor;
    QCOMPARE(motor.InicializaLector(), 0);
    Alimentador lector;
    QVERIFY(lector.Conecta(Socket()));
    QSignalSpy imagenes(&motor, &MotorHuellas::AlCapturarImagen);
    QSignalSpy fin(&motor, &MotorHuellas::AlTerminarEnrolamiento);
    motor.IniciaEnrolamiento();
    lector.Envia(ImagenHuellaSintetica(300, 400));
    // Once the press is processed the device waits for the next finger; an error
    // sent while it is still scanning trips libfprint's own state machine.
    QTRY_COMPARE_WITH_TIMEOUT(imagenes.count(), 1, kEspera);
    lector.EnviaComando(-2, 0); // general device error
    QTRY_COMPARE_WITH_TIMEOUT(fin.count(), 1, kEspera);
    QCOMPARE(fin.at(0).at(0).toBool(), false);
    // A failed end carries an empty template, so receivers have nothing to store by mistake.
    QCOMPARE(fin.at(0).at(1).toString(), QString());
}

void TstMotorHuellasFprint::liberarDejaAbrirloOtraVez()
{
    MotorHuellasFprint motor;
    QCOMPARE(motor.InicializaLector(), 0);
    QSignalSpy fin(&motor, &MotorHuellas::AlTerminarEnrolamiento);
    // Released in the middle of an enrolment: it ends quietly.
    motor.IniciaEnrolamiento();
    motor.LiberaLector();
    QCOMPARE(motor.VecesEnrolamiento(), 0);
    // A second release in a row must be harmless, and the engine must still open again afterwards.
    motor.LiberaLector();
    QCOMPARE(motor.InicializaLector(), 0);
    QVERIFY(motor.VecesEnrolamiento() > 0);
    motor.LiberaLector();
    QCOMPARE(fin.count(), 0);

    // A second engine, as the next opening of the window makes, finds it too.
    MotorHuellasFprint otro;
    // The first engine still exists here but has been released, and that has to be enough for
    // another one to take the device.
    QCOMPARE(otro.InicializaLector(), 0);
}

void TstMotorHuellasFprint::sinLectorNoInicializa()
{
    // init has already set the variable, so it is removed before the engine enumerates for the
    // first time.
    qunsetenv("FP_VIRTUAL_IMAGE");
    MotorHuellasFprint motor;
    QVERIFY(motor.InicializaLector() != 0);
    QCOMPARE(motor.VecesEnrolamiento(), 0);
    motor.IniciaEnrolamiento(); // nothing to start, nothing to crash
    motor.LiberaLector();
}

void TstMotorHuellasFprint::ventanaEnrolaConElLectorYLoSuelta()
{
    const QString ruta = m_dir.filePath(QStringLiteral("quorvik.mdb"));
    // A true value means failure here, hence the negation. No person row is inserted: the window
    // goes by the id in persona, and 1 is enough to enable its buttons.
    QVERIFY(!CreaBaseLocalVacia(ruta));
    DatosPersona persona;
    persona.idPersona = 1;
    persona.per_apellido = QStringLiteral("Gómez");
    persona.per_nombre = QStringLiteral("Ana");
    persona.per_numero = 77;
    DialogosGuion dialogos;
    MotorHuellasFprint motor;
    auto* w = new frmURU(motor, dialogos, persona, ruta);
    w->show();
    auto* status = w->findChild<QLabel*>(QStringLiteral("lblStatus"));
    QCOMPARE(status->text(), kListo);
    const int veces = motor.VecesEnrolamiento();

    Alimentador lector;
    QVERIFY(lector.Conecta(Socket()));
    w->findChild<QToolButton*>(QStringLiteral("cmdEnrolar"))->click();
    // The window counts the presses this reader asks for, not a fixed three.
    QCOMPARE(w->CantidadVeces(), qint16(veces));
    // Queued before the loop because the question comes up while the waits below are processing
    // events.
    dialogos.Responde(Dialogos::Respuesta::Aceptar);
    const QImage huella = ImagenHuellaSintetica(300, 400, 3);
    for (int i = 1; i <= veces; ++i) {
        lector.Envia(huella);
        QTRY_COMPARE_WITH_TIMEOUT(w->CantidadVeces(), qint16(veces - i), kEspera);
    }
    // A count of 0 only says that all images came in. The template follows with the engine's end
    // report, so the database is read after this wait.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Enrolando(), kEspera);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("imagenHuella"))->geometry(), QRect(310, 45, 150, 200));
    {
        // The block destroys the query and then the connection before the window is closed and
        // another one opens on the same file.
        ConexionLocal c(ruta);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        QVERIFY(q.exec(QStringLiteral("select idpersona, hue_dedo, hue_tmp from huellas")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("6"));
        QVERIFY(QByteArray::fromBase64(q.value(2).toString().toLatin1()).startsWith("FP3"));
        QVERIFY(!q.next());
    }

    // Closed with the close box: the next opening must find the reader free.
    w->close();
    // An empty driver name shows that close alone released the reader, before the destructor had a
    // chance to.
    QCOMPARE(motor.Controlador(), QString());
    delete w;
    MotorHuellasFprint otroMotor;
    // This window is never shown, so the ready text proves that the reader is opened during
    // construction.
    frmURU otra(otroMotor, dialogos, persona, ruta);
    QCOMPARE(otra.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), kListo);
}

QTEST_MAIN(TstMotorHuellasFprint)
#include "tst_motorhuellasfprint.moc"
