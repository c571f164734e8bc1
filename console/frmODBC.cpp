#include "frmODBC.h"

#include "ElectorArchivo.h"
#include "comun/Dialogos.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

frmODBC::frmODBC(QString carpetaPrograma, Dialogos& dialogos, ElectorArchivo& elector, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_carpetaPrograma(std::move(carpetaPrograma)), m_dialogos(dialogos), m_elector(elector),
      m_txtPath(new QLineEdit(this)), m_cmdBuscar(new QPushButton(QStringLiteral(". . . "), this)),
      m_cmdAceptar(new QPushButton(QStringLiteral("Grabar"), this)),
      m_cmdCancelar(new QPushButton(QStringLiteral("Salir"), this))
{
    setWindowTitle(QStringLiteral("Configuracion de la base de datos"));

    m_txtPath->setObjectName(QStringLiteral("txtPath"));
    m_txtPath->setMinimumWidth(360);
    QPalette amarillo = m_txtPath->palette();
    amarillo.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    m_txtPath->setPalette(amarillo);

    m_cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    m_cmdBuscar->setToolTip(QStringLiteral("Buscar base de datos"));
    // Switched off on all three buttons, so that Enter in the path box does not press one of them.
    m_cmdBuscar->setAutoDefault(false);
    m_cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cmdAceptar->setToolTip(QStringLiteral("Graba la configuracion de base de datos"));
    m_cmdAceptar->setAutoDefault(false);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdCancelar->setToolTip(QStringLiteral("Cierra sin grabar"));
    m_cmdCancelar->setAutoDefault(false);

    auto* etiqueta = new QLabel(QStringLiteral(" Seleccione la base de datos "), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(etiqueta, 0, 0, 1, 2);
    rejilla->addWidget(m_txtPath, 1, 0);
    rejilla->addWidget(m_cmdBuscar, 1, 1);
    rejilla->addLayout(botones, 2, 0, 1, 2);
    // The window takes its size from the layout and cannot be resized by hand.
    rejilla->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdBuscar, &QPushButton::clicked, this, &frmODBC::cmdBuscar_Click);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmODBC::cmdAceptar_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmODBC::showEvent(QShowEvent* e)
{
    // The base class goes first, so the dialog has its final size before it is centred below.
    QDialog::showEvent(e);
    // Filled once: refilling on every activation would wipe what the operator
    // chose or typed as soon as the file dialog or an error box closed.
    if (m_mostrado)
        return;
    m_mostrado = true;
    m_txtPath->setText(m_carpetaPrograma);
    // Centres by subtracting half the dialog from the middle of the free area. On a 1920x1080 area
    // at the origin the middle is (959, 539); a 400x200 dialog has its own at (199, 99), so it
    // moves to (760, 440).
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void frmODBC::cmdBuscar_Click()
{
    const QString elegido = m_elector.AbreArchivo(this, QStringLiteral("Selecciones la base de datos de ZK"),
                                                  m_carpetaPrograma, QStringLiteral("Bases de datos Access (*.mdb)"));
    // A cancelled picker returns an empty path and must not wipe the box.
    if (!elegido.isEmpty())
        m_txtPath->setText(elegido);
}

void frmODBC::cmdAceptar_Click()
{
    const QString ruta = m_txtPath->text();
    // isFile is false for an empty text, a missing path and a folder alike. All three get the same
    // box and the dialog stays open for another try.
    if (!QFileInfo(ruta).isFile()) {
        m_dialogos.Mensaje(QStringLiteral("No existe el archivo seleccionado."), QStringLiteral("Verifique."),
                           Dialogos::Botones::Aceptar, Dialogos::Icono::Critico);
        return;
    }
    // The one place that sets the answer, and only after the check; the caller can therefore tell
    // a cancel by the empty path.
    m_rutaElegida = ruta;
    accept();
}
