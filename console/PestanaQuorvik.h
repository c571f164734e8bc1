#pragma once

#include "EnlaceAjustes.h"

#include <QObject>

struct EstadoPrograma;
class Dialogos;
class PanelProgramacion;
class VentanasAdministracion;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

// The "Administrar Quorvik" tab: the local database, the punches' origin, the
// administration windows and the card and duplicate parameters.
class PestanaQuorvik : public QObject
{
    Q_OBJECT

public:
    // `ventana` is the administration windows' parent; the origin sets the
    // schedule of `programacion`.
    PestanaQuorvik(EstadoPrograma& estado, Dialogos& dialogos, VentanasAdministracion& administracion, QWidget* ventana,
                   PanelProgramacion& programacion, QObject* padre);

    QWidget* Frame() const { return m_frame; }
    // cmdPEN opens the PEN dialog, which needs the main window's scheduler.
    QToolButton* CmdPEN() const { return m_cmdPEN; }
    QComboBox* CbDigitosTarjeta() const { return m_cbDigitosTarjeta; }
    QLineEdit* TxtMinutosDuplicados() const { return m_txtMinutosDuplicados; }

    // The load's filling: the database, the duplicates' minutes, the fixed event and the card digits.
    void Llena();
    // The origin, marked last in the load: the PEN origin rewrites the schedule.
    void MarcaOrigen();
    void EscribeDirQuorvik(const QString& ruta);

private:
    void optRegistradores_Click();
    void optPEN_Click();
    void txtMinutosDuplicados_Change();
    void cmdQuorvBuscar_Click();
    void cmdPersonas_Click();
    void cmdRelojes_Click();

    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    VentanasAdministracion& m_administracion;
    QWidget* m_ventana;
    PanelProgramacion& m_programacion;
    EnlaceAjustes m_enlace{this};

    QWidget* m_frame = nullptr;
    QLineEdit* m_txtDirQuorvik = nullptr;
    QToolButton* m_cmdQuorvBuscar = nullptr;
    QRadioButton* m_optRegistradores = nullptr;
    QRadioButton* m_optPEN = nullptr;
    QRadioButton* m_optZK = nullptr;
    QToolButton* m_cmdPEN = nullptr;
    QToolButton* m_cmdRelojes = nullptr;
    QToolButton* m_cmdPersonas = nullptr;
    QComboBox* m_cbDigitosTarjeta = nullptr;
    QLineEdit* m_txtMinutosDuplicados = nullptr;
    QCheckBox* m_chkEventoFijo = nullptr;
};
