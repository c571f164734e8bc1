#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class Dialogos;
class FuenteTiempo;
class MotorHuellas;
class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
struct EstadoPrograma;

// The person list and editor. It keeps the person shown in the program's
// PersonaActual, and opens the enrolment window for that person with an engine
// made by the caller's factory.
class frmPersonas : public QDialog
{
    Q_OBJECT

public:
    using FabricaMotor = std::function<std::unique_ptr<MotorHuellas>()>;

    frmPersonas(EstadoPrograma& estado, Dialogos& dialogos, const FuenteTiempo& tiempo, FabricaMotor fabricaMotor,
                QWidget* padre = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ArmaVentana();
    void Carga();
    void SeleccionaPersona();
    void MuestraPersona(bool enCarga);
    void cmdNuevo_Click();
    void cmdGrabar_Click();
    void cmdBorrar_Click();
    void cmdEnrolar_Click();
    QString RutaBase() const;

    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    const FuenteTiempo& m_tiempo;
    FabricaMotor m_fabricaMotor;

    QTreeWidget* lvPersonas = nullptr;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtFecha = nullptr;
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtApellido = nullptr;
    QLineEdit* txtNombreCorto = nullptr;
    QLineEdit* txtNumero = nullptr;
    QComboBox* cbPrivilegio = nullptr;
    QLineEdit* txtTarjeta = nullptr;
    QToolButton* cmdNuevo = nullptr;
    QToolButton* cmdGrabar = nullptr;
    QToolButton* cmdBorrar = nullptr;
    QToolButton* cmdEnrolar = nullptr;
    QToolButton* cmdSalir = nullptr;
};
