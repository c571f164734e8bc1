/*
 * Builds the Orvo destination tab and ties its controls to the settings in EstadoPrograma. The
 * constructor creates and arranges the widgets, then binds each setting's control to its field in
 * cfg; Llena later carries the stored values the other way, into the controls. Paths picked with
 * the browse buttons pass through the text boxes, and the connection test works on the current
 * cfg, so no step has to gather the controls before it.
 */
#include "PestanaOrvo.h"

#include "BuscadorArchivos.h"
#include "ControlesPanel.h"
#include "EstadoPrograma.h"
#include "configuracion/Configuracion.h"
#include "corrida/PruebaConexionDestinos.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using ControlesPanel::Boton;
using ControlesPanel::Control;
using ControlesPanel::Etiqueta;

PestanaOrvo::PestanaOrvo(EstadoPrograma& estado, Dialogos& dialogos, BuscadorArchivos& buscador, QObject* padre)
    : QObject(padre), m_estado(estado), m_dialogos(dialogos), m_buscador(buscador)
{
    m_frame = Control(new QWidget, QStringLiteral("frameOrvo"));
    m_chkOrvoVinculo =
        Control(new QCheckBox(QStringLiteral("Vincular con Orvo Profesional")), QStringLiteral("chkOrvoVinculo"));
    m_txtBDOrvo = Control(new QLineEdit, QStringLiteral("txtBDOrvo"));
    m_cmdBDOrvo = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdBDOrvo"), QString());
    m_txtOrvoIni = Control(new QLineEdit, QStringLiteral("txtOrvoIni"));
    m_cmdINIOrvo = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdINIOrvo"), QString());
    m_chk116 = Control(new QCheckBox(QStringLiteral("Compatible con Orvo v. 1.16")), QStringLiteral("chk116"));
    m_chkOrvoDebug = Control(new QCheckBox(QStringLiteral("Activar debug ")), QStringLiteral("chkOrvoDebug"));
    m_chkORVOBorrar =
        Control(new QCheckBox(QStringLiteral("Borrar solo si graba en ORVO")), QStringLiteral("chkORVOBorrar"));
    auto* probar = Control(new QPushButton(QStringLiteral("Probar conexion")), QStringLiteral("cmdTestOrvo"));

    // Adding a widget to this layout makes it a child of m_frame, so deleting the frame deletes
    // the controls too, and the m_ pointers must not be used after that.
    auto* rejilla = new QGridLayout(m_frame);
    rejilla->addWidget(m_chkOrvoVinculo, 0, 0, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Base de datos Orvo Profesional")), 1, 0);
    rejilla->addWidget(m_txtBDOrvo, 1, 1);
    rejilla->addWidget(m_cmdBDOrvo, 1, 2);
    rejilla->addWidget(Etiqueta(QStringLiteral("Archivo INI de Orvo Profesional")), 2, 0);
    rejilla->addWidget(m_txtOrvoIni, 2, 1);
    rejilla->addWidget(m_cmdINIOrvo, 2, 2);
    rejilla->addWidget(m_chk116, 3, 0);
    rejilla->addWidget(m_chkOrvoDebug, 3, 1);
    rejilla->addWidget(m_chkORVOBorrar, 4, 0, 1, 2);
    rejilla->addWidget(probar, 5, 1, 1, 2, Qt::AlignRight);
    rejilla->setColumnStretch(1, 1);
    // Row 6 holds no widget and takes the spare height, which keeps the rows above together at the
    // top.
    rejilla->setRowStretch(6, 1);

    Configuracion& cfg = m_estado.cfg;
    m_enlace.Escribe(m_chkOrvoVinculo, cfg.LinkORVO);
    m_enlace.Escribe(m_txtBDOrvo, cfg.DirORVO);
    m_enlace.Escribe(m_txtOrvoIni, cfg.DirINIorvo);
    m_enlace.Escribe(m_chk116, cfg.CompatibleORVO116);
    m_enlace.Escribe(m_chkOrvoDebug, cfg.debugORVO);
    m_enlace.Escribe(m_chkORVOBorrar, cfg.borrarORVO);
    connect(m_cmdBDOrvo, &QToolButton::clicked, this, &PestanaOrvo::cmdBDOrvo_Click);
    // The INI setting names the file itself, so the shared Busca can work on the box directly; the
    // database button has its own handler because it stores a folder.
    connect(m_cmdINIOrvo, &QToolButton::clicked, this,
            [this] { m_buscador.Busca(m_txtOrvoIni, QStringLiteral("Archivos INI (*.ini)"), m_enlace); });
    connect(probar, &QPushButton::clicked, this, [this] { PruebaConexionOrvo(m_estado.cfg, m_dialogos); });
}

void PestanaOrvo::Llena()
{
    const Configuracion& cfg = m_estado.cfg;
    // Only 1 ticks the box. A 0, or a stray 2, leaves it as it is, so a second call could add a
    // tick but not remove one.
    if (cfg.LinkORVO == 1)
        m_enlace.Marca(m_chkOrvoVinculo, true);
    m_enlace.FijaTexto(m_txtBDOrvo, cfg.DirORVO);
    m_enlace.FijaTexto(m_txtOrvoIni, cfg.DirINIorvo);
    if (cfg.CompatibleORVO116 == 1)
        m_enlace.Marca(m_chk116, true);
    if (cfg.debugORVO == 1)
        m_enlace.Marca(m_chkOrvoDebug, true);
    if (cfg.borrarORVO == 1)
        m_enlace.Marca(m_chkORVOBorrar, true);
    // Paths show from their start, where they differ.
    for (QLineEdit* c : {m_txtBDOrvo, m_txtOrvoIni})
        c->setCursorPosition(0);
}

void PestanaOrvo::cmdBDOrvo_Click()
{
    // The operator picks Orvo's table; the setting, and what the run opens, is
    // the folder that holds it.
    const QString elegido = m_buscador.Elige(QStringLiteral("Base de datos Orvo (*.db)"));
    // An empty path means nothing was chosen, and the old folder stays. A pick of C:/Orvo/datos.db
    // puts C:/Orvo in the box, and the box's binding carries that to cfg.DirORVO.
    if (!elegido.isEmpty())
        m_enlace.FijaTexto(m_txtBDOrvo, QFileInfo(elegido).absolutePath());
}
