/*
 * Builds the text export tab and binds its link, target file and format to the shared cfg. The
 * four format options write a single number, formatoTXT, and Llena turns that number back into a
 * marked option, so the numbering in the constructor and the array in Llena have to agree.
 */
#include "PestanaTexto.h"

#include "BuscadorArchivos.h"
#include "ControlesPanel.h"
#include "EstadoPrograma.h"
#include "configuracion/Configuracion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

using ControlesPanel::Boton;
using ControlesPanel::Control;
using ControlesPanel::Etiqueta;

PestanaTexto::PestanaTexto(EstadoPrograma& estado, BuscadorArchivos& buscador, QObject* padre)
    : QObject(padre), m_estado(estado), m_buscador(buscador)
{
    m_frame = Control(new QWidget, QStringLiteral("FrameTXT"));
    m_chkTXTVinculo = Control(new QCheckBox(QStringLiteral("Exportar fichadas a un archivo de texto")),
                              QStringLiteral("chkTXTVinculo"));
    m_txtTXT = Control(new QLineEdit, QStringLiteral("txtTXT"));
    m_cmdTXTBuscar = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdTXTBuscar"), QString());

    // The options get this group box as their common parent through its layout, which is what
    // makes them exclude one another.
    auto* formatos = new QGroupBox;
    m_optFMTVeltra = Control(new QRadioButton(QStringLiteral("Formato VELTRA")), QStringLiteral("optFMTVeltra"));
    m_optFMTQel = Control(new QRadioButton(QStringLiteral("Formato QEL")), QStringLiteral("optFMTQel"));
    m_optFMTBelu = Control(new QRadioButton(QStringLiteral("Formato VEDAVOV / BELU")), QStringLiteral("optFMTBelu"));
    m_optTRAVENDOLI = Control(new QRadioButton(QStringLiteral("Formato TRAVENDOLI")), QStringLiteral("optTRAVENDOLI"));
    auto* columna = new QVBoxLayout(formatos);
    for (QRadioButton* o : {m_optFMTVeltra, m_optFMTQel, m_optFMTBelu, m_optTRAVENDOLI})
        columna->addWidget(o);

    auto* rejilla = new QGridLayout(m_frame);
    rejilla->addWidget(m_chkTXTVinculo, 0, 0, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Archivo Destino")), 1, 0);
    rejilla->addWidget(m_txtTXT, 1, 1);
    rejilla->addWidget(m_cmdTXTBuscar, 1, 2);
    rejilla->addWidget(formatos, 2, 0, 1, 3);
    rejilla->setColumnStretch(1, 1);
    rejilla->setRowStretch(3, 1);

    Configuracion& cfg = m_estado.cfg;
    m_enlace.Escribe(m_chkTXTVinculo, cfg.LinkTXT);
    m_enlace.Escribe(m_txtTXT, cfg.DirTXT);
    // Four options share one field, each with its own number from 0 to 3. These numbers are the
    // stored format, so changing one gives existing settings another meaning.
    m_enlace.Escribe(m_optFMTVeltra, cfg.formatoTXT, 0);
    m_enlace.Escribe(m_optFMTQel, cfg.formatoTXT, 1);
    m_enlace.Escribe(m_optFMTBelu, cfg.formatoTXT, 2);
    m_enlace.Escribe(m_optTRAVENDOLI, cfg.formatoTXT, 3);
    connect(m_cmdTXTBuscar, &QToolButton::clicked, this,
            [this] { m_buscador.Busca(m_txtTXT, QStringLiteral("Archivos de texto (*.txt)"), m_enlace); });
}

void PestanaTexto::Llena()
{
    const Configuracion& cfg = m_estado.cfg;
    m_enlace.FijaTexto(m_txtTXT, cfg.DirTXT);
    // Ticks for 1 only; other values leave the box and the setting as they are.
    if (cfg.LinkTXT == 1)
        m_enlace.Marca(m_chkTXTVinculo, true);
    // The position is the number bound in the constructor: formatoTXT 2 marks m_optFMTBelu.
    // Marking also runs the binding, so a different order here would not just show the wrong
    // format but store it. A new option needs a place here and a binding with the matching number;
    // the range check below follows the array's size, so 4 is refused today.
    QRadioButton* const formatos[] = {m_optFMTVeltra, m_optFMTQel, m_optFMTBelu, m_optTRAVENDOLI};
    // Another number marks no option, and the value stays.
    if (cfg.formatoTXT >= 0 && cfg.formatoTXT < qint16(std::size(formatos)))
        m_enlace.Marca(formatos[cfg.formatoTXT], true);
    // A path shows from its start, where paths differ.
    m_txtTXT->setCursorPosition(0);
}
