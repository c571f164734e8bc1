#pragma once

#include "EnlaceAjustes.h"

#include <QObject>

struct EstadoPrograma;
class Dialogos;
class FuenteTiempo;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// The schedule settings of frameCFG: automatic mode, closing after the run,
// asking the operator before a clear, setting the clocks' time, and the
// frequency with its unit.
class PanelProgramacion : public QObject
{
    Q_OBJECT

public:
    PanelProgramacion(EstadoPrograma& estado, Dialogos& dialogos, const FuenteTiempo& tiempo, QObject* padre);

    QWidget* Frame() const { return m_frame; }
    QLineEdit* TxtFrecuencia() const { return m_txtFrecuencia; }

    // Checks chkAutomatico: the first thing the load does when Automatico is 1.
    void MarcaModoAutomatico();
    // The load's filling: the units, the frequency checked against the stored
    // unit, then the unit and the marks the settings hold.
    void Llena();

    // Punches from the clocks: the operator schedules the run.
    void HabilitaParaRegistradores();
    // A PEN file is read by hand, every second, and never in automatic mode;
    // the next run is counted from now.
    void FijaParaPen();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void chkAutomatico_Click();
    void chkBorrar_Click();
    void txtFrecuencia_Change();
    void cbFrecuenciaTipo_Change();

    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    const FuenteTiempo& m_tiempo;
    EnlaceAjustes m_enlace{this};

    QWidget* m_frame = nullptr;
    QCheckBox* m_chkAutomatico = nullptr;
    QCheckBox* m_chkCerrarAutomatico = nullptr;
    QCheckBox* m_chkBorrar = nullptr;
    QCheckBox* m_chkFecha = nullptr;
    QLineEdit* m_txtFrecuencia = nullptr;
    QComboBox* m_cbFrecuenciaTipo = nullptr;
};
