#pragma once

#include "EnlaceAjustes.h"

#include <QObject>

struct EstadoPrograma;
class BuscadorArchivos;
class Dialogos;
class QCheckBox;
class QLineEdit;
class QToolButton;
class QWidget;

// The "Orvo Profesional" tab: the link, the table's folder, the INI file, the
// 1.16 layout and the connection test.
class PestanaOrvo : public QObject
{
    Q_OBJECT

public:
    PestanaOrvo(EstadoPrograma& estado, Dialogos& dialogos, BuscadorArchivos& buscador, QObject* padre);

    QWidget* Frame() const { return m_frame; }

    // The load's filling. Only what the settings hold is marked, so the
    // filling changes no setting.
    void Llena();

private:
    void cmdBDOrvo_Click();

    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    BuscadorArchivos& m_buscador;
    EnlaceAjustes m_enlace{this};

    QWidget* m_frame = nullptr;
    QCheckBox* m_chkOrvoVinculo = nullptr;
    QLineEdit* m_txtBDOrvo = nullptr;
    QToolButton* m_cmdBDOrvo = nullptr;
    QLineEdit* m_txtOrvoIni = nullptr;
    QToolButton* m_cmdINIOrvo = nullptr;
    QCheckBox* m_chk116 = nullptr;
    QCheckBox* m_chkOrvoDebug = nullptr;
    QCheckBox* m_chkORVOBorrar = nullptr;
};
