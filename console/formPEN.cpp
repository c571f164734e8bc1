#include "formPEN.h"

#include "ElectorArchivo.h"
#include "comun/Dialogos.h"
#include "comun/MismoArchivo.h"
#include "configuracion/Configuracion.h"
#include "frmPrincipal.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

formPEN::formPEN(Configuracion& cfg, Dialogos& dialogos, ElectorArchivo& elector, frmPrincipal& principal,
                 QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_cfg(cfg), m_dialogos(dialogos), m_elector(elector), m_principal(principal),
      m_txtArchivoPen(new QLineEdit(this)), m_cmdBuscarPen(new QPushButton(QStringLiteral(". . . "), this)),
      m_cmdAceptarPen(new QPushButton(QStringLiteral("Aceptar"), this)),
      m_cmdCerrarPen(new QPushButton(QStringLiteral("Cerrar"), this))
{
    setObjectName(QStringLiteral("formPEN"));
    setWindowTitle(QStringLiteral("Lectura de archivo PEN DRIVE"));
    setAutoFillBackground(true);
    QPalette celeste = palette();
    celeste.setColor(QPalette::Window, QColor(0xC0, 0xE0, 0xFF));
    setPalette(celeste);

    m_txtArchivoPen->setObjectName(QStringLiteral("txtArchivoPen"));
    m_txtArchivoPen->setMinimumWidth(420);
    QPalette amarillo = m_txtArchivoPen->palette();
    amarillo.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    m_txtArchivoPen->setPalette(amarillo);

    m_cmdBuscarPen->setObjectName(QStringLiteral("cmdBuscarPen"));
    m_cmdBuscarPen->setToolTip(QStringLiteral("Buscar archivo"));
    m_cmdAceptarPen->setObjectName(QStringLiteral("cmdAceptarPen"));
    m_cmdAceptarPen->setToolTip(QStringLiteral("Graba y lee el archivo seteado"));
    m_cmdCerrarPen->setObjectName(QStringLiteral("cmdCerrarPen"));
    m_cmdCerrarPen->setToolTip(QStringLiteral("Cierra este dialogo"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the text box
    // would then press one of them. Here Enter must not start a read or open the file picker.
    for (QPushButton* b : {m_cmdBuscarPen, m_cmdAceptarPen, m_cmdCerrarPen})
        b->setAutoDefault(false);

    auto* frameFormato = new QGroupBox(QStringLiteral("Formato"), this);
    frameFormato->setObjectName(QStringLiteral("frameFormato"));
    auto* lblFomatoEncabezado = new QLabel(
        QStringLiteral("Tarjeta <TAB> fecha y hora <TAB> reloj <TAB> Tipo Evento <TAB>  VC <TAB> WC"), frameFormato);
    lblFomatoEncabezado->setObjectName(QStringLiteral("lblFomatoEncabezado"));
    // The text holds <TAB> marks, which a label left on automatic detection could take for rich
    // text and swallow. Plain text shows them literally.
    lblFomatoEncabezado->setTextFormat(Qt::PlainText);
    auto* lblformato = new QLabel(QStringLiteral("   3      2009-12-07 20:10:18    1    0  3    0"), frameFormato);
    lblformato->setObjectName(QStringLiteral("lblformato"));
    lblformato->setTextFormat(Qt::PlainText);
    auto* columnaFormato = new QVBoxLayout(frameFormato);
    columnaFormato->addWidget(lblFomatoEncabezado);
    columnaFormato->addWidget(lblformato);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_cmdAceptarPen);
    botones->addWidget(m_cmdCerrarPen);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(
        new QLabel(QStringLiteral("Seleccione el archivo de registraciones con formato PEN DRIVE"), this), 0, 0, 1, 2);
    rejilla->addWidget(m_txtArchivoPen, 1, 0);
    rejilla->addWidget(m_cmdBuscarPen, 1, 1);
    rejilla->addWidget(frameFormato, 2, 0, 1, 2);
    rejilla->addLayout(botones, 3, 0, 1, 2);
    // Ties the dialog to the layout's size hint, so the operator cannot resize it and it still
    // follows its contents.
    rejilla->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdBuscarPen, &QPushButton::clicked, this, &formPEN::cmdBuscarPen_Click);
    connect(m_cmdAceptarPen, &QPushButton::clicked, this, &formPEN::cmdAceptarPen_Click);
    connect(m_cmdCerrarPen, &QPushButton::clicked, this, &QDialog::reject);

    // Starts from the stored path, so accepting without a change reads the same file again.
    m_txtArchivoPen->setText(m_cfg.ArchivoPen);
}

void formPEN::cmdBuscarPen_Click()
{
    // All files first, so that is the entry selected; no folder and no title.
    const QString elegido = m_elector.AbreArchivo(
        this, QString(), QString(), QStringLiteral("Todos los archivos (*);;Archivos de fichadas de peb drive(*.dat)"));
    // An empty answer means the picker was cancelled; whatever is already in the box stays.
    if (!elegido.isEmpty())
        m_txtArchivoPen->setText(elegido);
}

// Checks first, then stores, then restarts. Both refusals return before m_cfg is touched, so a
// failed attempt cannot alter the path in use or the timer.
void formPEN::cmdAceptarPen_Click()
{
    const QString ruta = m_txtArchivoPen->text();
    if (ruta.isEmpty()) {
        m_dialogos.Mensaje(QStringLiteral("No selecciono el archivo origen"), QStringLiteral("Error"),
                           Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        return;
    }
    // By the file, not the text: a run would otherwise read the file it appends to.
    if (MismoArchivo(ruta, m_cfg.DirTXT)) {
        m_dialogos.Mensaje(
            QStringLiteral("El origen no puede ser igual que el destino (archivo de texto salida). Verifique."),
            QStringLiteral("Error de origen"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        // Drops the refused path and shows the one still in force, so pressing Aceptar again does
        // not simply repeat the error.
        m_txtArchivoPen->setText(m_cfg.ArchivoPen);
        return;
    }
    // Stored before the timer restarts, so no tick started from here can find the old path. Only
    // the configuration in memory changes at this point.
    m_cfg.ArchivoPen = ruta;
    m_principal.FijaLblInfo(QStringLiteral("INICIADO"));
    // The restart puts the next tick a full second away, by which time accept has closed the
    // dialog. It also starts a timer that had been stopped.
    m_principal.IniciarComunicacion();
    accept();
}
