#pragma once

#include "EnlaceAjustes.h"

#include <QObject>

struct EstadoPrograma;
class BuscadorArchivos;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

// The "Archivo de Texto" tab: the export file and its format.
class PestanaTexto : public QObject
{
    Q_OBJECT

public:
    PestanaTexto(EstadoPrograma& estado, BuscadorArchivos& buscador, QObject* padre);

    QWidget* Frame() const { return m_frame; }
    QLineEdit* TxtTXT() const { return m_txtTXT; }

    // The load's filling: the file, the link and the format (none for an unknown one).
    void Llena();

private:
    EstadoPrograma& m_estado;
    BuscadorArchivos& m_buscador;
    EnlaceAjustes m_enlace{this};

    QWidget* m_frame = nullptr;
    QCheckBox* m_chkTXTVinculo = nullptr;
    QLineEdit* m_txtTXT = nullptr;
    QToolButton* m_cmdTXTBuscar = nullptr;
    QRadioButton* m_optFMTVeltra = nullptr;
    QRadioButton* m_optFMTQel = nullptr;
    QRadioButton* m_optFMTBelu = nullptr;
    QRadioButton* m_optTRAVENDOLI = nullptr;
};
