/*
 * Runs the enrolment of one finger through a reader engine that reports back by signals. The
 * constructor builds the widgets, connects the signals and then starts the reader, whose result
 * and the person's id decide whether the two fingerprint buttons work. A press on cmdEnrolar sets
 * the countdown and the enrolling flag and starts the engine; each captured image lowers the
 * countdown, and the end signal asks the operator, clears the flag and stores the template.
 * Closing, finishing or destroying the window leads to Libera, which gives the reader back once.
 */
#include "frmURU.h"

#include "BotonImagen.h"
#include "MotorHuellas.h"
#include "comun/Dialogos.h"
#include "comun/Fallo.h"
#include "personas/AvisoFalloBase.h"
#include "personas/Dedos.h"
#include "personas/HuellasPersona.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <cmath>

namespace {

const QColor kFondoPanel(0xC0, 0xC0, 0xFF); // light blue behind the captured image
// Window coordinates, not panel ones: 6 pixels right of and 5 below the corner of lblHuella at
// (304, 40). Move both together.
constexpr QPoint kOrigenImagen(310, 45);

QString TextoEnrolando(qint16 veces)
{
    return QStringLiteral("ENROLANDO: Apoye el dedo en el dispositivo URU. Veces restantes = ") +
           QString::number(veces);
}

// The green and red fingerprint pictures of the two buttons.
QIcon IconoHuella(const QColor& color)
{
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, so each of the five arcs starts at 20
    // degrees and runs 300, leaving a 60 degree gap on the right-hand side.
    for (int r = 4; r <= 20; r += 4)
        g.drawArc(QRectF(24 - r, 26 - r, 2 * r, 2.4 * r), 20 * 16, 300 * 16);
    return QIcon(p);
}

// The window's buttons carry a large picture and no tooltip, at a fixed place.
QToolButton* BotonEn(QWidget* padre, const QString& nombre, const QIcon& icono, const QRect& lugar)
{
    QToolButton* b = BotonImagen(padre, nombre, icono, QString(), {.lado = 48, .plano = false, .leyenda = QString()});
    b->setGeometry(lugar);
    return b;
}

// The name also chooses the look: with one the label becomes a sunken box for a value that Carga
// fills in, without one it stays a plain caption.
QLabel* Etiqueta(QWidget* padre, const QString& texto, const QRect& lugar, const QString& nombre = QString())
{
    auto* l = new QLabel(texto, padre);
    l->setGeometry(lugar);
    if (!nombre.isEmpty()) {
        l->setObjectName(nombre);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    return l;
}

} // namespace

frmURU::frmURU(MotorHuellas& motor, Dialogos& dialogos, const DatosPersona& persona, const QString& rutaBase,
               QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint),
      m_motor(motor), m_dialogos(dialogos), m_persona(persona), m_rutaBase(rutaBase)
{
    // The order matters: the connections need lblHuella to exist, and Carga comes last so that a
    // signal sent while the reader starts already finds its slot.
    ArmaVentana();
    connect(&m_motor, &MotorHuellas::AlCapturarImagen, this, &frmURU::AlCapturarImagen);
    connect(&m_motor, &MotorHuellas::AlTerminarEnrolamiento, this, &frmURU::AlTerminarEnrolamiento);
    // Only the coloured panel follows these two signals. m_imagen is a sibling and not a child of
    // lblHuella, so a drawn capture is not hidden with it.
    connect(&m_motor, &MotorHuellas::EventoOcultaPanel, lblHuella, &QWidget::hide);
    connect(&m_motor, &MotorHuellas::EventoMuestraPanel, lblHuella, &QWidget::show);
    Carga();
}

// Covers a window destroyed without having been closed. It calls the engine through a reference,
// so the engine must outlive the window.
frmURU::~frmURU()
{
    Libera();
}

void frmURU::ArmaVentana()
{
    setObjectName(QStringLiteral("frmURU"));
    setWindowTitle(QStringLiteral("Enrolamiento via Dispositivo URU"));
    // Everything below is placed by absolute coordinates without a layout, so the size must not
    // change.
    setFixedSize(520, 300);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(8, 4, 504, 34);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);

    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::StyledPanel);
    marco->setGeometry(8, 40, 290, 252);
    Etiqueta(marco, QStringLiteral("Persona"), QRect(10, 12, 80, 22));
    lblApynom = Etiqueta(marco, QString(), QRect(95, 12, 185, 22), QStringLiteral("lblApynom"));
    Etiqueta(marco, QStringLiteral("Enroll"), QRect(10, 42, 80, 22));
    lblEnroll = Etiqueta(marco, QString(), QRect(95, 42, 100, 22), QStringLiteral("lblEnroll"));
    Etiqueta(marco, QStringLiteral("Seleccione el dedo a enrolar"), QRect(10, 78, 270, 22));
    cbDedo = new QComboBox(marco);
    cbDedo->setObjectName(QStringLiteral("cbDedo"));
    // Only the ten names: a typed text would store the template under finger 0.
    cbDedo->setEditable(false);
    cbDedo->setGeometry(10, 102, 200, 26);

    cmdEnrolar = BotonEn(marco, QStringLiteral("cmdEnrolar"), IconoHuella(QColor(0, 150, 0)), QRect(10, 160, 64, 64));
    cmdBorrar = BotonEn(marco, QStringLiteral("cmdBorrar"), IconoHuella(QColor(200, 0, 0)), QRect(84, 160, 64, 64));
    cmdSalir = BotonEn(marco, QStringLiteral("cmdSalir"), style()->standardIcon(QStyle::SP_DialogCloseButton),
                       QRect(214, 160, 64, 64));
    connect(cmdEnrolar, &QToolButton::clicked, this, &frmURU::cmdEnrolar_Click);
    connect(cmdBorrar, &QToolButton::clicked, this, &frmURU::cmdBorrar_Click);
    connect(cmdSalir, &QToolButton::clicked, this, &frmURU::cmdSalir_Click);

    lblHuella = new QLabel(this);
    lblHuella->setObjectName(QStringLiteral("lblHuella"));
    lblHuella->setGeometry(304, 40, 208, 252);
    // Without this the label would not paint its own background and the palette colour set below
    // would not show.
    lblHuella->setAutoFillBackground(true);
    QPalette paleta = lblHuella->palette();
    paleta.setColor(QPalette::Window, kFondoPanel);
    lblHuella->setPalette(paleta);

    m_imagen = new QLabel(this);
    m_imagen->setObjectName(QStringLiteral("imagenHuella"));
    m_imagen->hide();
}

// Starts the reader and fills the fields. The reader is tested before the person, so its message
// wins when both conditions fail; name, number and finger list are filled in all three cases.
void frmURU::Carga()
{
    const int resultado = m_motor.InicializaLector();
    if (resultado != 0) {
        lblStatus->setText(QStringLiteral("No se encontro ningun dispositivo URU"));
        cmdEnrolar->setEnabled(false);
        cmdBorrar->setEnabled(false);
    } else if (!PersonaReal()) {
        // A person not yet saved (or refused as a duplicate) has no row to hang
        // templates on.
        lblStatus->setText(QStringLiteral("Grabe la persona antes de registrar sus huellas"));
        cmdEnrolar->setEnabled(false);
        cmdBorrar->setEnabled(false);
    } else {
        lblStatus->setText(
            QStringLiteral("Dispositivo URU inicializado. Seleccione el dedo y haga clic en Enrolar (huella verde)"));
    }
    lblApynom->setText(m_persona.per_apellido + QLatin1Char(' ') + m_persona.per_nombre);
    lblEnroll->setText(QString::number(m_persona.per_numero));
    cbDedo->clear();
    cbDedo->addItems(NombresDedos());
    // The combo is not editable, so this only selects an entry with exactly this text. If
    // NombresDedos had none, the first finger would stay selected.
    cbDedo->setCurrentText(QStringLiteral("Indice DER"));
}

// A stored person has a positive id; zero and negative ids count as not saved.
bool frmURU::PersonaReal() const
{
    return m_persona.idPersona > 0;
}

void frmURU::MuestraEnrolando()
{
    lblStatus->setText(TextoEnrolando(iCantidadVeces));
}

// Repeats the test that Carga made for the button, so that no enrolment starts for a person
// without a row even if the button is enabled elsewhere.
void frmURU::cmdEnrolar_Click()
{
    if (!PersonaReal())
        return;
    // The reader decides how many presses make a template; libfprint's take more than three.
    const int veces = m_motor.VecesEnrolamiento();
    // An engine count of 5 gives 5, zero or less falls back to 3, and 40000 is cut to 1000, which
    // keeps the value inside qint16.
    iCantidadVeces = qint16(veces > 0 ? qMin(veces, 1000) : 3);
    // Flag and countdown are set before the engine starts, so a capture signalled from within that
    // call is already counted.
    bEnrolando = true;
    MuestraEnrolando();
    m_motor.IniciaEnrolamiento();
}

// Runs for every capture, also outside an enrolment, when the picture is drawn but nothing is
// counted. During an enrolment an image too small to draw, or a null one, still lowers the
// countdown.
void frmURU::AlCapturarImagen(const QImage& imagen)
{
    // Half size, a half pixel going to the even neighbour.
    const int w = int(std::nearbyint(imagen.width() / 2.0));
    // In the default rounding mode a height of 5 gives 2.5 and becomes 2, while 7 gives 3.5 and
    // becomes 4. A height of 1 becomes 0, which the test below keeps from being drawn.
    const int h = int(std::nearbyint(imagen.height() / 2.0));
    if (!imagen.isNull() && w > 0 && h > 0) {
        QPixmap dibujo(w, h);
        dibujo.fill(kFondoPanel);
        QPainter g(&dibujo);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(0, 0, w, h), imagen);
        // The painter has to let go of the pixmap before the label receives it.
        g.end();
        m_imagen->setPixmap(dibujo);
        m_imagen->setGeometry(QRect(kOrigenImagen, QSize(w, h)));
        m_imagen->show();
        m_imagen->raise();
    }
    if (bEnrolando) {
        --iCantidadVeces;
        MuestraEnrolando();
    }
}

// A template is stored only when the engine reports success, the operator accepts and the person
// has a row. Failure and a cancelled question both drop it, and the closing status text is the
// same for all outcomes.
void frmURU::AlTerminarEnrolamiento(bool exito, const QString& plantilla)
{
    bool grabar = false;
    if (exito) {
        grabar = m_dialogos.Mensaje(
                     QStringLiteral("Se ha registrado correctamente la huella. Desea grabarla definitivamente?."),
                     QStringLiteral("Exito de registracion"), Dialogos::Botones::AceptarCancelar,
                     Dialogos::Icono::Informacion) == Dialogos::Respuesta::Aceptar;
    } else {
        m_dialogos.Mensaje(
            QStringLiteral("No se ha podido registrar la huella, por favor repita la operacion nuevamente."),
            QStringLiteral("Error de enrolamiento"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
    }
    bEnrolando = false;
    // The finger showing now: one chosen during the presses counts.
    const int dedo = NumeroDedoDeNombre(cbDedo->currentText());
    if (grabar && PersonaReal())
        GrabaHuella(dedo, plantilla);
    lblStatus->setText(QStringLiteral(
        "Fin de registracion de huella. Para registrar otra, seleccione el dedo y haga clic en Enrolar"));
}

// The duplicate flag is looked at only when the call reports no failure. A plain success shows no
// box; the status line set by the caller is the only sign of it.
void frmURU::GrabaHuella(int dedo, const QString& plantilla)
{
    bool duplicada = false;
    const Fallo fallo = GrabaHuellaEnrolada(m_rutaBase, m_persona.idPersona, dedo, plantilla, duplicada);
    if (fallo) {
        AvisaFalloBase(m_dialogos, fallo);
    } else if (duplicada) {
        m_dialogos.Mensaje(
            QStringLiteral("La huella que intenta grabar ya esta registrada. Si desea cambiarla, primero "
                           "debe borrar la huella (clic en boton huella roja) y repetir el proceso de "
                           "enrolado"),
            QStringLiteral("Huella duplucada"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
    }
}

void frmURU::cmdBorrar_Click()
{
    if (!PersonaReal())
        return;
    const int dedo = NumeroDedoDeNombre(cbDedo->currentText());
    // A failure ends the delete without a word, and without the success box.
    if (BorraHuellaPersona(m_rutaBase, m_persona.idPersona, dedo))
        return;
    m_dialogos.Mensaje(QStringLiteral("Se borro la huella correctamente"));
}

// close() leads to closeEvent, which calls Libera again; the flag there turns the second call into
// nothing.
void frmURU::cmdSalir_Click()
{
    Libera();
    close();
}

// Releases the reader at most once. The flag is set before the engine call, so a nested call ends
// at the test. Since only the constructor starts the reader, a window object is good for one
// showing: reopened after closing, it would have no reader.
void frmURU::Libera()
{
    if (m_liberado)
        return;
    m_liberado = true;
    m_motor.LiberaLector();
}

// accept() and reject(), and with them the Escape key, end here without passing through
// cmdSalir_Click.
void frmURU::done(int resultado)
{
    Libera();
    QDialog::done(resultado);
}

void frmURU::closeEvent(QCloseEvent* e)
{
    // The close box too: otherwise the next opening finds the reader taken.
    Libera();
    QDialog::closeEvent(e);
}
