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

// The "Q73Win" tab: the link, the database file and the connection test.
class PestanaQ73 : public QObject
{
    Q_OBJECT

public:
    PestanaQ73(EstadoPrograma& estado, Dialogos& dialogos, BuscadorArchivos& buscador, QObject* padre);

    QWidget* Frame() const { return m_frame; }

    // The load's filling. Only what the settings hold is marked, so the
    // filling changes no setting.
    void Llena();

private:
    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    BuscadorArchivos& m_buscador;
    EnlaceAjustes m_enlace{this};

    QWidget* m_frame = nullptr;
    QCheckBox* m_chkQ73Vinculo = nullptr;
    QLineEdit* m_txtBDQ73 = nullptr;
    QToolButton* m_cmdBDQ73 = nullptr;
    QCheckBox* m_chkQ73Borrar = nullptr;
};
