/*
 * Declares a dialog in which one busy flag ties the two transfer commands to the two ways of
 * closing, and which owns its clock control but borrows the program state, the dialogs and the
 * time source.
 */
#pragma once

#include "registradores/Registrador.h"

#include <QDialog>
#include <QTime>
#include <memory>

class ControlReloj;
class Dialogos;
class FuenteTiempo;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class QTreeWidget;
struct EstadoPrograma;
struct OpcionesSubida;

// Sends persons, cards and templates of the local database to one clock, and
// deletes persons from it. The caller gives the clock and the window's own
// clock control.
class frmUpload : public QDialog
{
    Q_OBJECT

public:
    frmUpload(EstadoPrograma& estado, const Registrador& registrador, std::unique_ptr<ControlReloj> CZKEM1,
              Dialogos& dialogos, const FuenteTiempo& tiempo, QWidget* padre = nullptr);
    ~frmUpload() override;

    // Does nothing while a transfer runs, so a caller cannot count on the dialog being gone
    // afterwards.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ArmaVentana();
    void Carga();
    void BuscaPersonasEnBase();
    void MarcaTodas(bool marcadas);
    void cmdUpload_Click();
    void mcdBorrar_Click();
    OpcionesSubida Opciones() const;
    void Ocupa(bool ocupado);
    void Informa(const QString& texto);

    // Not private to the window: each refresh overwrites its Personas list.
    EstadoPrograma& m_estado;
    // A copy, so later changes to the caller's object do not reach an open window.
    const Registrador m_registrador;
    std::unique_ptr<ControlReloj> CZKEM1;
    Dialogos& m_dialogos;
    const FuenteTiempo& m_tiempo;
    QTime m_horaCarga; // the picker's time part, which the operator never changes
    // Changed only through Ocupa, which keeps it in step with the buttons.
    bool m_ocupado = false;

    // The widgets belong to their Qt parents, not to these pointers, which are set in ArmaVentana
    // and must not be deleted by hand.
    QGroupBox* framePersonas = nullptr;
    QTreeWidget* lvPersonas = nullptr;
    QToolButton* cmdBuscar = nullptr;
    QToolButton* cmdTodos = nullptr;
    QToolButton* cmdNinguno = nullptr;
    QGroupBox* frameParametros = nullptr;
    QRadioButton* optTodas = nullptr;
    QRadioButton* optSeleccion = nullptr;
    QRadioButton* optFecha = nullptr;
    QDateEdit* dtpFecha = nullptr;
    QCheckBox* chkInfoUsuario = nullptr;
    QCheckBox* chkHuella = nullptr;
    QCheckBox* chkForzarHuella = nullptr;
    QCheckBox* chkTarjetas = nullptr;
    QToolButton* cmdUpload = nullptr;
    QToolButton* mcdBorrar = nullptr;
    QToolButton* cmdSalir = nullptr;
    QLabel* lblinfo = nullptr;
};
