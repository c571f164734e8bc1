// GLib's headers use "signals" as a field name; keep Qt's macro out of them.
#pragma push_macro("signals")
#undef signals
#include <fprint.h>
#pragma pop_macro("signals")

#include "MotorHuellasFprint.h"

#include <QAbstractEventDispatcher>
#include <QtDebug>

namespace {

// libfprint finishes every operation, a cancelled one included, so a wait on
// one always ends. Iterating GLib's default context runs libfprint's sources
// whether or not we are inside a Qt event handler.
void IteraHasta(const bool& listo)
{
    // The flag is taken by reference, so the change made by a callback ends the loop. TRUE makes
    // each pass sleep until a source is ready instead of spinning.
    while (!listo)
        g_main_context_iteration(nullptr, TRUE);
}

// Result of one asynchronous open or close. It lives on the stack of the caller, which must not
// return before listo is set, since the callback writes through a pointer to it.
struct Operacion
{
    bool listo = false;
    bool ok = false;
};

// Copies the pixels, so the result does not depend on the FpImage. A missing image, a zero size or
// a buffer shorter than width times height gives a null image.
QImage ImagenDe(FpImage* img)
{
    if (!img)
        return QImage();
    const int ancho = int(fp_image_get_width(img));
    const int alto = int(fp_image_get_height(img));
    gsize largo = 0;
    const guchar* datos = fp_image_get_data(img, &largo);
    if (!datos || ancho <= 0 || alto <= 0 || largo < gsize(ancho) * gsize(alto))
        return QImage();
    // Rows are copied one by one because QImage pads each line to 4 bytes while the source is
    // packed: a width of 5 takes 8 bytes here and 5 there.
    QImage imagen(ancho, alto, QImage::Format_Grayscale8);
    for (int y = 0; y < alto; ++y)
        memcpy(imagen.scanLine(y), datos + gsize(y) * gsize(ancho), size_t(ancho));
    return imagen;
}

bool DespachadorGlib()
{
    const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    return d && d->inherits("QEventDispatcherGlib");
}

} // namespace

// The C callbacks, with access to the engine's state.
struct PuenteFprint
{
    static void Abierto(GObject* origen, GAsyncResult* res, gpointer datos)
    {
        auto* op = static_cast<Operacion*>(datos);
        GError* error = nullptr;
        op->ok = fp_device_open_finish(FP_DEVICE(origen), res, &error);
        if (error) {
            qWarning("libfprint: no abre el lector: %s", error->message);
            g_error_free(error);
        }
        // Set on failure too, or the wait in InicializaLector would never end.
        op->listo = true;
    }

    static void Cerrado(GObject* origen, GAsyncResult* res, gpointer datos)
    {
        auto* op = static_cast<Operacion*>(datos);
        GError* error = nullptr;
        op->ok = fp_device_close_finish(FP_DEVICE(origen), res, &error);
        if (error) {
            qWarning("libfprint: no cierra el lector: %s", error->message);
            g_error_free(error);
        }
        // Set whatever the result, since LiberaLector waits on it.
        op->listo = true;
    }

    static void Progreso(FpDevice*, gint, FpPrint* huella, gpointer datos, GError* error)
    {
        auto* m = static_cast<MotorHuellasFprint*>(datos);
        // A rejected press (retry) is not a press; the reader waits for another.
        if (error || m->m_repetir || m->m_liberando)
            return;
        emit m->AlCapturarImagen(huella ? ImagenDe(fp_print_get_image(huella)) : QImage());
    }

    // Ends one enrolment, whether completed, failed or cancelled. The state is cleared first, then
    // the print becomes text, and the flags decide between silence, a new start and the signal.
    static void Enrolado(GObject* origen, GAsyncResult* res, gpointer datos)
    {
        auto* m = static_cast<MotorHuellasFprint*>(datos);
        GError* error = nullptr;
        FpPrint* huella = fp_device_enroll_finish(FP_DEVICE(origen), res, &error);
        // Cleared before anything else: LiberaLector loops on it, and EmpiezaEnrolamiento below
        // needs the previous run's cancellable gone.
        m->m_enCurso = false;
        g_clear_object(&m->m_cancelable);

        const bool cancelado = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        QString plantilla;
        bool exito = false;
        if (huella) {
            guchar* bytes = nullptr;
            gsize largo = 0;
            GError* errorSerie = nullptr;
            if (fp_print_serialize(huella, &bytes, &largo, &errorSerie)) {
                plantilla =
                    QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(largo)).toBase64());
                exito = !plantilla.isEmpty();
                g_free(bytes);
            } else {
                qWarning("libfprint: no serializa la huella: %s", errorSerie ? errorSerie->message : "");
                g_clear_error(&errorSerie);
            }
            g_object_unref(huella);
        } else if (error && !cancelado) {
            qWarning("libfprint: enrolamiento fallido: %s", error->message);
        }
        g_clear_error(&error);

        // LiberaLector is waiting for this end and wants no signal or restart.
        if (m->m_liberando)
            return;
        // The old result is dropped even if the enrolment finished before the cancel took effect.
        if (m->m_repetir) {
            m->m_repetir = false;
            m->EmpiezaEnrolamiento();
            return;
        }
        if (cancelado && !huella)
            return;
        // Queued: the window answers with a modal box, which must not run inside
        // libfprint's callback.
        QMetaObject::invokeMethod(
            m, [m, exito, plantilla] { emit m->AlTerminarEnrolamiento(exito, exito ? plantilla : QString()); },
            Qt::QueuedConnection);
    }
};

MotorHuellasFprint::MotorHuellasFprint(QObject* padre) : MotorHuellas(padre) {}

// The reader is closed before the context is let go. LiberaLector also waits for a running
// enrolment, whose callbacks hold a pointer to this object.
MotorHuellasFprint::~MotorHuellasFprint()
{
    LiberaLector();
    g_clear_object(&m_contexto);
}

int MotorHuellasFprint::InicializaLector()
{
    if (m_lector)
        return 0;
    // Enrolment callbacks come only through a GLib-driven Qt loop.
    if (!DespachadorGlib()) {
        qWarning("libfprint: el bucle de eventos de Qt no usa GLib; el lector no puede funcionar");
        return NoAbre;
    }
    if (!m_contexto)
        m_contexto = fp_context_new();

    // The array belongs to the context and is not freed here.
    GPtrArray* lectores = fp_context_get_devices(m_contexto);
    FpDevice* elegido = nullptr;
    for (guint i = 0; lectores && i < lectores->len; ++i) {
        auto* d = static_cast<FpDevice*>(g_ptr_array_index(lectores, i));
        // A uru4000 reader wins at any position; otherwise the first one listed stays chosen.
        if (qstrcmp(fp_device_get_driver(d), "uru4000") == 0) {
            elegido = d;
            break;
        }
        if (!elegido)
            elegido = d;
    }
    if (!elegido)
        return SinLector;

    Operacion op;
    fp_device_open(elegido, nullptr, &PuenteFprint::Abierto, &op);
    IteraHasta(op.listo);
    // m_lector is set only after a successful open, so a non-null m_lector means an open reader
    // throughout the class.
    if (!op.ok)
        return NoAbre;
    // The context owns its devices; we only borrow one.
    m_lector = FP_DEVICE(g_object_ref(elegido));
    return 0;
}

void MotorHuellasFprint::IniciaEnrolamiento()
{
    if (!m_lector || m_liberando)
        return;
    if (m_enCurso) {
        // libfprint takes one enrolment at a time: end this one, then start.
        m_repetir = true;
        // m_repetir is already set, so Enrolado finds it however soon it runs. Further calls
        // before that end still lead to a single restart.
        g_cancellable_cancel(m_cancelable);
        return;
    }
    EmpiezaEnrolamiento();
}

// Must be called with a reader open and no enrolment running; it overwrites m_cancelable without
// releasing it.
void MotorHuellasFprint::EmpiezaEnrolamiento()
{
    m_cancelable = g_cancellable_new();
    m_enCurso = true;
    FpPrint* plantilla = fp_print_new(m_lector); // floating: enroll takes it
    fp_device_enroll(m_lector, plantilla, m_cancelable, &PuenteFprint::Progreso, this, nullptr, &PuenteFprint::Enrolado,
                     this);
}

int MotorHuellasFprint::VecesEnrolamiento() const
{
    return m_lector ? fp_device_get_nr_enroll_stages(m_lector) : 0;
}

QString MotorHuellasFprint::Controlador() const
{
    return m_lector ? QString::fromUtf8(fp_device_get_driver(m_lector)) : QString();
}

// Cancels, waits, then closes. m_liberando is up throughout because the waits run other events,
// from which a nested call must return at once.
void MotorHuellasFprint::LiberaLector()
{
    if (!m_lector || m_liberando)
        return;
    m_liberando = true;
    m_repetir = false;
    if (m_enCurso) {
        g_cancellable_cancel(m_cancelable);
        // The close may start only after Enrolado has run, since the device handles one operation
        // at a time.
        while (m_enCurso)
            g_main_context_iteration(nullptr, TRUE);
    }
    Operacion op;
    fp_device_close(m_lector, nullptr, &PuenteFprint::Cerrado, &op);
    IteraHasta(op.listo);
    // The reference is dropped even if the close failed, so a later InicializaLector starts with a
    // fresh open.
    g_clear_object(&m_lector);
    m_liberando = false;
}
