#pragma once

#include "registradores/OperacionesMarcados.h"
#include "registradores/Registrador.h"

#include <QDialog>
#include <functional>
#include <memory>

class ControlReloj;
class Dialogos;
class FuenteTiempo;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;
struct EstadoPrograma;

// The clock list and editor: new, save and delete a clock, test the connection
// with the values shown, and run operations on the clocks marked in the list.
// The clock shown is the process state's RegistradorActual, which every
// parameter control writes as it changes.
class frmRegistradores : public QDialog
{
    Q_OBJECT

public:
    // czkem is the window's own clock control, not the run's.
    frmRegistradores(EstadoPrograma& estado, Dialogos& dialogos, std::unique_ptr<ControlReloj> czkem,
                     const FuenteTiempo& tiempo, QWidget* padre = nullptr);
    ~frmRegistradores() override;

    // Shows a clock in the parameter controls; their writers copy it into
    // RegistradorActual.
    void MuestraRegistrador(const Registrador& r);

    // The upload and download windows, opened modally on the clock shown.
    void FijaVentanasTransferencia(std::function<void()> subir, std::function<void()> bajar);

    ControlReloj& CZKEM1() { return *m_czkem; }
    const FuenteTiempo& Tiempo() const { return m_tiempo; }

    // Closing while a connection test waits on the clock happens when it ends.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void ArmaVentana();
    QGroupBox* ArmaParametros();
    QGroupBox* ArmaOperaciones();
    void ConectaEscritores();
    void Carga();

    void SeleccionaRegistrador();
    void TomaRegistrador(const QString& idreloj);
    void cmdNuevo_Click();
    void cmdGrabar_Click();
    bool GrabacionPermitida();
    void CopiaVentanaAlRegistrador();
    void Reselecciona();
    void cmdBorrar_Click();
    void cmdConexion_Click();
    // The window while a test waits on the clock: answering, busy, and with
    // nothing that could use the clock or change the clock shown.
    void EmpiezaPrueba();
    void TerminaPrueba();
    void AbreTransferencia(const std::function<void()>& abre);
    void cmdAvanzadas_Click();
    void MuestraParametros(bool visibles);
    void OperaMarcados(OperacionesMarcados::Operacion op);

    // What each parameter control writes into RegistradorActual.
    void Escribe(QObject* control);
    // The program's own changes, which reach the writer even when the value
    // does not change and so raises no signal.
    void PoneTexto(QLineEdit* caja, const QString& texto);
    void PoneTexto(QComboBox* caja, const QString& texto);
    void Selecciona(QRadioButton* opcion);
    void Marca(QCheckBox* caja, bool marcada);

    Registrador& Actual();

    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    std::unique_ptr<ControlReloj> m_czkem;
    const FuenteTiempo& m_tiempo;
    qint16 m_cargados = 0;
    std::function<void()> m_subir;
    std::function<void()> m_bajar;
    bool m_pruebaEnCurso = false;
    bool m_cierrePendiente = false;

    QGroupBox* FrameRelojes = nullptr;
    QFrame* FrameBotones = nullptr;
    QTreeWidget* lvRegistradores = nullptr;
    QGroupBox* FrameCFG = nullptr;
    QLineEdit* txtNUM = nullptr;
    QLineEdit* txtDES = nullptr;
    QLineEdit* txtArchivo = nullptr;
    QCheckBox* chkActivo = nullptr;
    QRadioButton* optSERIE = nullptr;
    QRadioButton* optTCP = nullptr;
    QRadioButton* optF7 = nullptr;
    QRadioButton* optICLOCK = nullptr;
    QComboBox* cbVEL = nullptr;
    QComboBox* cbPortSerie = nullptr;
    QLineEdit* txtIP = nullptr;
    QLineEdit* txtPortTCP = nullptr;
    QLineEdit* txtClave = nullptr;
    QGroupBox* frameOperaciones = nullptr;
    QToolButton* btnBorrarRegistros = nullptr;
    QToolButton* cmdBorrarAdmnistradores = nullptr;
    QToolButton* cmdFechaHora = nullptr;
    QToolButton* cmdOcultar = nullptr;
    QToolButton* cmdNuevo = nullptr;
    QToolButton* cmdGrabar = nullptr;
    QToolButton* cmdBorrar = nullptr;
    QToolButton* cmdConexion = nullptr;
    QToolButton* cmdUpload = nullptr;
    QToolButton* cmdDownload = nullptr;
    QToolButton* cmdAvanzadas = nullptr;
    QToolButton* cmdSalir = nullptr;
};
