#pragma once

#include "registradores/Registrador.h"

#include <QDialog>
#include <memory>

class ControlReloj;
class Dialogos;
class FuenteTiempo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class QTreeWidget;
struct EstadoPrograma;

// Lists the users stored on one clock and downloads the chosen ones with their
// templates into personas and huellas. The caller gives the clock and the
// window's own clock control.
class frmDownload : public QDialog
{
    Q_OBJECT

public:
    frmDownload(EstadoPrograma& estado, const Registrador& registrador, std::unique_ptr<ControlReloj> CZKEM1,
                Dialogos& dialogos, const FuenteTiempo& tiempo, QWidget* padre = nullptr);
    ~frmDownload() override;

    void BuscaPersonasEnRegistrador();
    void DescargaPersonas();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ArmaVentana();
    void Carga();
    void MarcaTodas(bool marcadas);
    void Ocupa(bool ocupado);
    void Informa(const QString& texto);

    EstadoPrograma& m_estado;
    const Registrador m_registrador;
    std::unique_ptr<ControlReloj> CZKEM1;
    Dialogos& m_dialogos;
    const FuenteTiempo& m_tiempo;
    bool m_ocupado = false;
    bool m_abierta = false;
    int m_columnaOrden = -1; // none until a header click; then each browse sorts by it

    QGroupBox* framePersonasREG = nullptr;
    QTreeWidget* lvPersonasREG = nullptr;
    QToolButton* cmdNavegarReg = nullptr;
    QToolButton* cmdTodos = nullptr;
    QToolButton* cmdNinguno = nullptr;
    QRadioButton* optTodas = nullptr;
    QRadioButton* optSeleccion = nullptr;
    QRadioButton* optNuevas = nullptr;
    QRadioButton* optHuella = nullptr;
    QRadioButton* optHuellaInfo = nullptr;
    QCheckBox* chkSobrescribir = nullptr;
    QLabel* lblEstado = nullptr;
    QToolButton* cmdDescargar = nullptr;
    QToolButton* cmdSalir = nullptr;
};
