#pragma once

#include "EnlaceAjustes.h"

#include <QObject>

struct EstadoPrograma;
class BuscadorArchivos;
class Dialogos;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

// The "Veltra Control" tab: the link, the database flavour and what each
// flavour takes to connect, the date order and the connection test.
class PestanaVeltra : public QObject
{
    Q_OBJECT

public:
    PestanaVeltra(EstadoPrograma& estado, Dialogos& dialogos, BuscadorArchivos& buscador, QObject* padre);

    QWidget* Frame() const { return m_frame; }
    QString TxtODBC() const;
    QLineEdit* TxtBDVX() const { return m_txtBDVX; }
    QLineEdit* TxtCteFB() const { return m_txtCteFB; }
    QLineEdit* TxtUSER() const { return m_txtUSER; }
    QLineEdit* TxtClave() const { return m_txtClave; }

    // The load's filling: the link, the boxes and marks, then the flavour.
    void Llena();
    // The date order as stored, once the load has put it back after the flavour.
    void LlenaFormatoFecha();

private:
    void AplicaSabor(int tipo);

    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    BuscadorArchivos& m_buscador;
    EnlaceAjustes m_enlace{this};

    QWidget* m_frame = nullptr;
    QCheckBox* m_chkVXVinculo = nullptr;
    QRadioButton* m_optSQL = nullptr;
    QRadioButton* m_optFB = nullptr;
    QRadioButton* m_optORACLE = nullptr;
    QRadioButton* m_optPG = nullptr;
    QLabel* m_lblBD = nullptr;
    QLineEdit* m_txtBDVX = nullptr;
    QToolButton* m_cmdBDVX = nullptr;
    QLabel* m_lblCteFB = nullptr;
    QLineEdit* m_txtCteFB = nullptr;
    QToolButton* m_cmdCteFB = nullptr;
    QLabel* m_lblODBC = nullptr;
    QLineEdit* m_txtODBC = nullptr;
    QLineEdit* m_txtUSER = nullptr;
    QLineEdit* m_txtClave = nullptr;
    QCheckBox* m_chkVXdebug = nullptr;
    QCheckBox* m_chkVXBorrar = nullptr;
    QComboBox* m_cbFormatoFecha = nullptr;
};
