/*
 * Builds the tab that administers the local Quorvik database and ties it to the settings and to
 * the schedule panel. Simple settings are bound straight to cfg, while the two visible origin
 * options and the duplicate minutes go through handlers, because they also drive the schedule or
 * need parsing. Llena fills the general settings and MarcaOrigen marks the origin separately,
 * since marking it runs a handler that acts on PanelProgramacion. A database path, whether browsed
 * for or handed back while an administration window is being opened, ends in EscribeDirQuorvik.
 */
#include "PestanaQuorvik.h"

#include "AperturaAdministracion.h"
#include "ControlesPanel.h"
#include "EstadoPrograma.h"
#include "PanelProgramacion.h"
#include "VentanasAdministracion.h"
#include "comun/Dialogos.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

using ControlesPanel::Boton;
using ControlesPanel::Control;
using ControlesPanel::Etiqueta;

PestanaQuorvik::PestanaQuorvik(EstadoPrograma& estado, Dialogos& dialogos, VentanasAdministracion& administracion,
                               QWidget* ventana, PanelProgramacion& programacion, QObject* padre)
    : QObject(padre), m_estado(estado), m_dialogos(dialogos), m_administracion(administracion), m_ventana(ventana),
      m_programacion(programacion)
{
    m_frame = Control(new QWidget, QStringLiteral("FrameQuorvik"));

    m_txtDirQuorvik = Control(new QLineEdit, QStringLiteral("txtDirQuorvik"));
    m_cmdQuorvBuscar = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdQuorvBuscar"), QStringLiteral("BUSCAR"));

    // The three origin options share this group box as parent, and Qt makes radio buttons with one
    // parent exclusive, so marking one clears the others.
    auto* origen = Control(new QGroupBox(QStringLiteral("Origen de fichadas")), QStringLiteral("frameQuorvOrigen"));
    m_optRegistradores = Control(new QRadioButton(QStringLiteral("Registradores")), QStringLiteral("optRegistradores"));
    m_optPEN = Control(new QRadioButton(QStringLiteral("PEN")), QStringLiteral("optPEN"));
    m_optZK = Control(new QRadioButton(QStringLiteral("Att200")), QStringLiteral("optZK"));
    m_optZK->setVisible(false); // stands for the ATT2000 origin, set only in Quorvik.dat
    m_cmdPEN = Boton(QStyle::SP_FileIcon, QStringLiteral("cmdPEN"), QStringLiteral("SETEAR ARHIVO ORIGEN"));
    auto* filaOrigen = new QHBoxLayout(origen);
    filaOrigen->addWidget(m_optRegistradores);
    filaOrigen->addWidget(m_optPEN);
    filaOrigen->addWidget(m_optZK);
    filaOrigen->addWidget(m_cmdPEN);
    filaOrigen->addStretch();

    m_cmdRelojes =
        Boton(QStyle::SP_ComputerIcon, QStringLiteral("cmdRelojes"), QStringLiteral("ADMINISTRAR REGISTRADORES"));
    auto* personas = new QGroupBox(QStringLiteral("Personas"));
    m_cmdPersonas =
        Boton(QStyle::SP_FileDialogDetailedView, QStringLiteral("cmdPersonas"), QStringLiteral("ABM PERSONAS"));
    auto* filaPersonas = new QHBoxLayout(personas);
    filaPersonas->addWidget(m_cmdPersonas);

    auto* parametros = new QGroupBox(QStringLiteral("Parametros"));
    m_cbDigitosTarjeta = Control(new QComboBox, QStringLiteral("cbDigitosTarjeta"));
    // Editable, so a digit count outside the list can be typed or shown; NoInsert keeps typed
    // entries from being added to the list.
    m_cbDigitosTarjeta->setEditable(true);
    m_cbDigitosTarjeta->setInsertPolicy(QComboBox::NoInsert);
    m_txtMinutosDuplicados = Control(new QLineEdit, QStringLiteral("txtMinutosDuplicados"));
    m_txtMinutosDuplicados->setMaximumWidth(60);
    m_chkEventoFijo = Control(new QCheckBox(QStringLiteral("Evento Fijo")), QStringLiteral("chkEventoFijo"));
    auto* filaParametros = new QHBoxLayout(parametros);
    filaParametros->addWidget(Etiqueta(QStringLiteral("Digitos Tarjeta")));
    filaParametros->addWidget(m_cbDigitosTarjeta);
    filaParametros->addWidget(Etiqueta(QStringLiteral("Minutos Dup")));
    filaParametros->addWidget(m_txtMinutosDuplicados);
    filaParametros->addWidget(m_chkEventoFijo);
    filaParametros->addStretch();

    auto* rejilla = new QGridLayout(m_frame);
    rejilla->addWidget(
        Etiqueta(QStringLiteral("Directorio de la base de datos de Quorvik"), QStringLiteral("lblBDQuorv")), 0, 0, 1,
        3);
    rejilla->addWidget(m_txtDirQuorvik, 1, 0, 1, 2);
    rejilla->addWidget(m_cmdQuorvBuscar, 1, 2);
    rejilla->addWidget(origen, 2, 0);
    rejilla->addWidget(m_cmdRelojes, 2, 1, Qt::AlignCenter);
    rejilla->addWidget(personas, 2, 2);
    rejilla->addWidget(parametros, 3, 0, 1, 3);
    rejilla->setColumnStretch(0, 1);
    rejilla->setRowStretch(4, 1);

    Configuracion& cfg = m_estado.cfg;
    m_enlace.Escribe(m_txtDirQuorvik, cfg.DirQuorvikBD);
    // Registradores and PEN need handlers because each also changes the schedule panel. The hidden
    // option only has to store its number, 1, so a plain binding is enough.
    m_enlace.Conecta(m_optRegistradores, [this] { optRegistradores_Click(); });
    m_enlace.Conecta(m_optPEN, [this] { optPEN_Click(); });
    m_enlace.Escribe(m_optZK, cfg.Origen, 1);
    m_enlace.Conecta(m_txtMinutosDuplicados, [this] { txtMinutosDuplicados_Change(); });
    m_enlace.Escribe(m_chkEventoFijo, cfg.EventoFijo);
    connect(m_cmdQuorvBuscar, &QToolButton::clicked, this, &PestanaQuorvik::cmdQuorvBuscar_Click);
    connect(m_cmdPersonas, &QToolButton::clicked, this, &PestanaQuorvik::cmdPersonas_Click);
    connect(m_cmdRelojes, &QToolButton::clicked, this, &PestanaQuorvik::cmdRelojes_Click);
}

// Unlike the fillings that only show what is stored, this one can change a setting: a database
// path that is not absolute is replaced by the one in the program's folder. With carpetaPrograma
// at C:/Quorvik, a stored "App.Path" becomes C:/Quorvik/quorvik.mdb.
void PestanaQuorvik::Llena()
{
    Configuracion& cfg = m_estado.cfg;
    // An absolute path is the operator's database; anything else (the default
    // "App.Path", a path of another system) means the one beside the program.
    const QString base = QDir::isAbsolutePath(cfg.DirQuorvikBD)
                             ? cfg.DirQuorvikBD
                             : QDir(m_estado.carpetaPrograma).filePath(QStringLiteral("quorvik.mdb"));
    // The box's binding runs here, so the resolved path also lands in cfg.DirQuorvikBD and later
    // readers get the path that is on screen.
    m_enlace.FijaTexto(m_txtDirQuorvik, base);
    m_enlace.FijaTexto(m_txtMinutosDuplicados, QString::number(cfg.MinutosDuplicado));
    m_enlace.Marca(m_chkEventoFijo, cfg.EventoFijo == 1);
    {
        // Clearing and refilling moves the current entry, and the first item added, 3, becomes the
        // selected one. Without the blocker a listener on this combo would take that 3 for a
        // choice by the operator.
        const QSignalBlocker quieto(m_cbDigitosTarjeta);
        m_cbDigitosTarjeta->clear();
        for (int d = 3; d <= 12; ++d)
            m_cbDigitosTarjeta->addItem(QString::number(d));
    }
    // Outside the blocker, so listeners do hear the real value. The combo is editable, so a stored
    // 15 is shown even though the list stops at 12.
    m_cbDigitosTarjeta->setCurrentText(QString::number(cfg.DigitosTarjeta));
    // A path shows from its start, where paths differ.
    m_txtDirQuorvik->setCursorPosition(0);
}

// Marking an option runs its handler, so this both shows the origin and applies its effect on the
// schedule. Values other than 0 and 1 fall to PEN, whose handler stores 2: a stored 7 is shown as
// PEN and becomes 2.
void PestanaQuorvik::MarcaOrigen()
{
    switch (m_estado.cfg.Origen) {
    case 0:
        m_enlace.Marca(m_optRegistradores, true);
        break;
    case 1:
        // The option is hidden but can still be marked; with origin 1 neither visible option
        // appears chosen.
        m_enlace.Marca(m_optZK, true);
        break;
    default:
        m_enlace.Marca(m_optPEN, true);
        break;
    }
}

// Writing the box is enough to change the setting, because the binding made in the constructor
// copies the text to cfg.DirQuorvikBD.
void PestanaQuorvik::EscribeDirQuorvik(const QString& ruta)
{
    m_enlace.FijaTexto(m_txtDirQuorvik, ruta);
}

void PestanaQuorvik::optRegistradores_Click()
{
    m_estado.cfg.Origen = 0;
    m_programacion.HabilitaParaRegistradores();
}

// Reached from the operator's click and from MarcaOrigen during the load, so the schedule is set
// again for PEN in both cases.
void PestanaQuorvik::optPEN_Click()
{
    m_estado.cfg.Origen = 2;
    m_programacion.FijaParaPen();
}

void PestanaQuorvik::txtMinutosDuplicados_Change()
{
    qint64 minutos = 0;
    // Text that is not read as Bien leaves the last accepted minutes in cfg while the box keeps
    // what was typed. The narrowing to qint16 below relies on the Rango16 limit passed here.
    if (Numeros::ParDeTexto(m_txtMinutosDuplicados->text(), Numeros::Rango16, minutos) == Numeros::Lectura::Bien)
        m_estado.cfg.MinutosDuplicado = qint16(minutos);
}

void PestanaQuorvik::cmdQuorvBuscar_Click()
{
    // Only chosen here; the path reaches Quorvik.dat with the next save.
    m_estado.RutaElegida.clear();
    m_estado.RutaElegida = m_dialogos.MuestraFrmODBC();
    // An empty result leaves the database setting and the box untouched, but RutaElegida stays
    // empty instead of regaining its earlier value.
    if (m_estado.RutaElegida.isEmpty())
        return;
    m_estado.cfg.DirQuorvikBD = m_estado.RutaElegida;
    EscribeDirQuorvik(m_estado.cfg.DirQuorvikBD);
}

void PestanaQuorvik::cmdPersonas_Click()
{
    // The helper gets two callbacks: the first puts a database path in this tab, the second opens
    // the window over m_ventana and returns its result to the helper.
    AbreAdministracionProtegida(
        m_estado, m_dialogos, [this](const QString& ruta) { EscribeDirQuorvik(ruta); },
        [this] { return m_administracion.MuestraFrmPersonas(m_ventana); });
}

void PestanaQuorvik::cmdRelojes_Click()
{
    // Same route as cmdPersonas_Click, differing only in the window that the second callback
    // opens.
    AbreAdministracionProtegida(
        m_estado, m_dialogos, [this](const QString& ruta) { EscribeDirQuorvik(ruta); },
        [this] { return m_administracion.MuestraFrmRegistradores(m_ventana); });
}
