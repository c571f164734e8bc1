#include "PanelProgramacion.h"

#include "ControlesPanel.h"
#include "EstadoPrograma.h"
#include "comun/Dialogos.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "configuracion/ProximaEjecucion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <initializer_list>

using ControlesPanel::Control;
using ControlesPanel::Etiqueta;

namespace {

const QString TextoSegundos = QStringLiteral("Segundos");
const QString TextoMinutos = QStringLiteral("Minutos");
const QString TextoHoras = QStringLiteral("Horas");

// A frequency box never ends the program, whatever was typed: out of range is clamped.
qint32 FrecuenciaDe(double v)
{
    return qint32(Numeros::ParAcotado(v, Numeros::Rango32));
}

} // namespace

PanelProgramacion::PanelProgramacion(EstadoPrograma& estado, Dialogos& dialogos, const FuenteTiempo& tiempo,
                                     QObject* padre)
    : QObject(padre), m_estado(estado), m_dialogos(dialogos), m_tiempo(tiempo)
{
    m_frame = Control(new QWidget, QStringLiteral("frameProgramacion"));
    m_chkAutomatico = Control(new QCheckBox(QStringLiteral("Modo Automatico")), QStringLiteral("chkAutomatico"));
    m_chkCerrarAutomatico =
        Control(new QCheckBox(QStringLiteral("Cerrar despues de ejecutar")), QStringLiteral("chkCerrarAutomatico"));
    m_chkBorrar = Control(new QCheckBox(QStringLiteral("Solicitar borrado al operador")), QStringLiteral("chkBorrar"));
    m_chkFecha = Control(new QCheckBox(QStringLiteral("Actualizar fecha y hora")), QStringLiteral("chkFecha"));
    m_txtFrecuencia = Control(new QLineEdit, QStringLiteral("txtFrecuencia"));
    m_txtFrecuencia->setMaximumWidth(60);
    m_cbFrecuenciaTipo = Control(new QComboBox, QStringLiteral("cbFrecuenciaTipo"));
    m_cbFrecuenciaTipo->setEditable(true);
    m_cbFrecuenciaTipo->setInsertPolicy(QComboBox::NoInsert);
    m_cbFrecuenciaTipo->installEventFilter(this);
    m_cbFrecuenciaTipo->lineEdit()->installEventFilter(this);
    m_txtFrecuencia->setEnabled(false);
    m_cbFrecuenciaTipo->setEnabled(false);

    auto* rejilla = new QGridLayout(m_frame);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->addWidget(m_chkAutomatico, 0, 0, 1, 3);
    rejilla->addWidget(m_chkCerrarAutomatico, 1, 0, 1, 3);
    rejilla->addWidget(m_chkBorrar, 2, 0, 1, 3);
    rejilla->addWidget(m_chkFecha, 3, 0, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Frecuencia")), 4, 0);
    rejilla->addWidget(m_txtFrecuencia, 4, 1);
    rejilla->addWidget(m_cbFrecuenciaTipo, 4, 2);

    m_enlace.Conecta(m_chkAutomatico, [this] { chkAutomatico_Click(); });
    m_enlace.Escribe(m_chkCerrarAutomatico, m_estado.cfg.CerrarAlEjecutar);
    m_enlace.Conecta(m_chkBorrar, [this] { chkBorrar_Click(); });
    m_enlace.Escribe(m_chkFecha, m_estado.cfg.ActualizarFechaHora);
    m_enlace.Conecta(m_txtFrecuencia, [this] { txtFrecuencia_Change(); });
    m_enlace.Conecta(m_cbFrecuenciaTipo, [this] { cbFrecuenciaTipo_Change(); });
}

bool PanelProgramacion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut &&
        (objeto == m_cbFrecuenciaTipo || objeto == m_cbFrecuenciaTipo->lineEdit()))
        cbFrecuenciaTipo_Change();
    return QObject::eventFilter(objeto, evento);
}

void PanelProgramacion::MarcaModoAutomatico()
{
    m_enlace.Marca(m_chkAutomatico, true);
}

void PanelProgramacion::Llena()
{
    Configuracion& cfg = m_estado.cfg;
    {
        // Filling the list must not touch FrecuenciaTipo: the frequency's limits
        // are checked next against the stored unit.
        const QSignalBlocker quieto(m_cbFrecuenciaTipo);
        m_cbFrecuenciaTipo->clear();
        m_cbFrecuenciaTipo->addItems({TextoSegundos, TextoMinutos, TextoHoras});
        m_cbFrecuenciaTipo->setCurrentIndex(-1);
        m_cbFrecuenciaTipo->setEditText(QString());
    }
    m_enlace.FijaTexto(m_txtFrecuencia, QString::number(cfg.Frecuencia));
    const QString unidad = cfg.FrecuenciaTipo == 1   ? TextoSegundos
                           : cfg.FrecuenciaTipo == 0 ? TextoMinutos
                                                     : TextoHoras;
    m_enlace.FijaTexto(m_cbFrecuenciaTipo, unidad);
    if (cfg.CerrarAlEjecutar == 1)
        m_enlace.Marca(m_chkCerrarAutomatico, true);
    if (cfg.BorrarManual == 1)
        m_enlace.Marca(m_chkBorrar, true);
    if (cfg.ActualizarFechaHora == 1)
        m_enlace.Marca(m_chkFecha, true);
}

void PanelProgramacion::HabilitaParaRegistradores()
{
    for (QWidget* c : std::initializer_list<QWidget*>{m_chkAutomatico, m_chkCerrarAutomatico, m_chkBorrar,
                                                      m_txtFrecuencia, m_cbFrecuenciaTipo})
        c->setEnabled(true);
}

void PanelProgramacion::FijaParaPen()
{
    Configuracion& cfg = m_estado.cfg;
    cfg.Automatico = 0;
    m_enlace.Marca(m_chkAutomatico, false);
    m_enlace.FijaTexto(m_txtFrecuencia, QStringLiteral("1"));
    cfg.Frecuencia = 1;
    cfg.FrecuenciaTipo = 1;
    m_enlace.FijaTexto(m_cbFrecuenciaTipo, TextoSegundos);
    m_cbFrecuenciaTipo->setEnabled(false);
    const ProximaVez proxima = ProximaEjecucion(cfg.Frecuencia, cfg, m_tiempo);
    m_estado.ProximoProceso = proxima.hora;
    m_estado.FechaProximoProceso = proxima.fecha;
    for (QWidget* c :
         std::initializer_list<QWidget*>{m_chkAutomatico, m_chkCerrarAutomatico, m_chkBorrar, m_txtFrecuencia})
        c->setEnabled(false);
}

void PanelProgramacion::chkAutomatico_Click()
{
    // Automatic runs must never wait for an operator's answer.
    if (m_chkAutomatico->isChecked()) {
        m_estado.cfg.Automatico = 1;
        m_enlace.Marca(m_chkBorrar, false);
        m_estado.cfg.BorrarManual = 0;
    } else {
        m_estado.cfg.Automatico = 0;
    }
}

void PanelProgramacion::chkBorrar_Click()
{
    if (m_chkBorrar->isChecked()) {
        m_estado.cfg.BorrarManual = 1;
        m_estado.cfg.Automatico = 0;
        m_enlace.Marca(m_chkAutomatico, false);
    } else {
        m_estado.cfg.BorrarManual = 0;
    }
}

void PanelProgramacion::txtFrecuencia_Change()
{
    const double v = Numeros::NumeroInicial(m_txtFrecuencia->text());
    const qint16 tipo = m_estado.cfg.FrecuenciaTipo;
    QString limite;
    QString predeterminado;
    if (v > 24 && tipo == 2) {
        limite =
            QStringLiteral("El valor de frecuencia no puede superar las 24 horas. Se establece valor por defecto en 1");
        predeterminado = QStringLiteral("1");
    } else if (v > 60 && tipo == 0) {
        limite = QStringLiteral(
            "El valor de frecuencia no puede superar los 60 minutos. Se establece valor por defecto en 10");
        predeterminado = QStringLiteral("10");
    } else if (v > 60 && tipo == 1) {
        limite = QStringLiteral(
            "El valor de frecuencia no puede superar los 60 segundos. Se establece valor por defecto en 10");
        predeterminado = QStringLiteral("10");
    }
    if (!limite.isEmpty()) {
        m_dialogos.Mensaje(limite);
        m_enlace.FijaTexto(m_txtFrecuencia, predeterminado);
    }
    m_estado.cfg.Frecuencia = FrecuenciaDe(Numeros::NumeroInicial(m_txtFrecuencia->text()));
}

void PanelProgramacion::cbFrecuenciaTipo_Change()
{
    const QString t = m_cbFrecuenciaTipo->currentText();
    m_estado.cfg.FrecuenciaTipo = t == TextoSegundos ? 1 : t == TextoMinutos ? 0 : 2;
}
