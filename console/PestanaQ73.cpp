/*
 * Builds the Q73Win destination tab: a link option, a database path, a delete option and a
 * connection test. The constructor binds the three settings to fields of the shared cfg, and Llena
 * shows the stored values through those same bindings, so it relies on the constructor having made
 * them.
 */
#include "PestanaQ73.h"

#include "BuscadorArchivos.h"
#include "ControlesPanel.h"
#include "EstadoPrograma.h"
#include "configuracion/Configuracion.h"
#include "corrida/PruebaConexionDestinos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using ControlesPanel::Boton;
using ControlesPanel::Control;
using ControlesPanel::Etiqueta;

PestanaQ73::PestanaQ73(EstadoPrograma& estado, Dialogos& dialogos, BuscadorArchivos& buscador, QObject* padre)
    : QObject(padre), m_estado(estado), m_dialogos(dialogos), m_buscador(buscador)
{
    m_frame = Control(new QWidget, QStringLiteral("FrameQ73"));
    m_chkQ73Vinculo =
        Control(new QCheckBox(QStringLiteral("Vincular registraciones con Q73Win")), QStringLiteral("chkQ73Vinculo"));
    m_txtBDQ73 = Control(new QLineEdit, QStringLiteral("txtBDQ73"));
    m_cmdBDQ73 = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdBDQ73"), QString());
    m_chkQ73Borrar =
        Control(new QCheckBox(QStringLiteral("Borrar solo si graba en Q73")), QStringLiteral("chkQ73Borrar"));
    auto* probar = Control(new QPushButton(QStringLiteral("Probar conexion")), QStringLiteral("cmdTestQ73"));

    auto* rejilla = new QGridLayout(m_frame);
    rejilla->addWidget(m_chkQ73Vinculo, 0, 0, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Base de datos de Q73Win")), 1, 0);
    rejilla->addWidget(m_txtBDQ73, 1, 1);
    rejilla->addWidget(m_cmdBDQ73, 1, 2);
    rejilla->addWidget(m_chkQ73Borrar, 2, 0, 1, 2);
    rejilla->addWidget(probar, 3, 1, 1, 2, Qt::AlignRight);
    rejilla->setColumnStretch(1, 1);
    rejilla->setRowStretch(4, 1);

    // A reference, not a copy: the bindings have to reach the same settings that the connection
    // test reads.
    Configuracion& cfg = m_estado.cfg;
    m_enlace.Escribe(m_chkQ73Vinculo, cfg.LinkQ73);
    m_enlace.Escribe(m_txtBDQ73, cfg.DirQ73);
    m_enlace.Escribe(m_chkQ73Borrar, cfg.borrarQ73);
    // This setting keeps the full path of the .mdb file, so the chosen file goes to the box
    // without being cut down to its folder.
    connect(m_cmdBDQ73, &QToolButton::clicked, this,
            [this] { m_buscador.Busca(m_txtBDQ73, QStringLiteral("Base de datos Q73Win  (*.mdb)"), m_enlace); });
    // cfg is read at the click, so the test uses edits that have not been saved yet.
    connect(probar, &QPushButton::clicked, this, [this] { PruebaConexionQ73(m_estado.cfg, m_dialogos); });
}

void PestanaQ73::Llena()
{
    const Configuracion& cfg = m_estado.cfg;
    // A value other than 1 leaves the box alone and stays in cfg as it was.
    if (cfg.LinkQ73 == 1)
        m_enlace.Marca(m_chkQ73Vinculo, true);
    m_enlace.FijaTexto(m_txtBDQ73, cfg.DirQ73);
    if (cfg.borrarQ73 == 1)
        m_enlace.Marca(m_chkQ73Borrar, true);
    // Setting the text leaves the cursor at its end, which would scroll a long path and hide its
    // beginning.
    m_txtBDQ73->setCursorPosition(0);
}
