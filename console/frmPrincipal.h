#pragma once

#include "ServiciosVentana.h"
#include "configuracion/VentanaInicio.h"
#include "corrida/VentanaCorrida.h"

#include <QMainWindow>

struct EstadoPrograma;
class PanelesConfiguracion;
class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

// The main window. The program lives in it and ends when it unloads. It holds
// the scheduler (Timer1 and the tick it is given), the tray icon, the status
// labels the run writes, and the settings panels.
class frmPrincipal : public QMainWindow, public VentanaInicio, public VentanaCorrida
{
    Q_OBJECT

public:
    frmPrincipal(EstadoPrograma& estado, ServiciosVentana servicios, QWidget* padre = nullptr);

    // The load: the first use of the window runs it once.
    void Carga();

    // VentanaInicio
    void EscribeDirQuorvik(const QString& ruta) override;
    void EscribeProximoProceso(const QString& texto) override;
    void MuestraModal() override;

    // VentanaCorrida
    void FijaLblInfo(const QString& texto) override;
    QString LblInfo() const override;
    void FijaLblLastDate(const QString& texto) override;
    QString LblLastDate() const override;
    void FijaTextoIcono(const QString& texto) override;
    QString TxtODBC() const override;
    void DetenerComunicacion() override;
    ControlReloj& CZKEM1() override;
    void Repinta() override;

    void IniciarComunicacion();
    void SalirDelPrograma();
    void OcultarEnBandeja();
    void MostrarDesdeBandeja();

    // The PEN file dialog and the SQL test window, both modal.
    void cmdPEN_Click();
    void cmdHelp_Click();

    // One tick of Timer1.
    void Timer1_Timer();
    bool EjecucionEnCurso() const { return m_ejecucionEnCurso; }
    void FijaEjecucionEnCurso(bool enCurso) { m_ejecucionEnCurso = enCurso; }
    // cmdSalir, off while a tick is handled.
    void HabilitaSalir(bool habilitado);

    // The tray icon's events: a mouse button (2 is the right one), and activation.
    void AlPulsarIcono(int boton);
    void AlActivarIcono();

    // Activation: every time the window becomes the active one.
    void AlActivarse();

    QTimer* Timer1() const { return m_timer1; }
    QMenu* MnuOpciones() const { return m_mnuOpciones; }
    PanelesConfiguracion* Paneles() const { return m_paneles; }
    // Hidden into the tray, or minimised where there is no tray.
    bool EnBandeja() const { return m_enBandeja; }
    bool EstaDescargada() const { return m_descargada; }

signals:
    // The window has unloaded: the program ends.
    void Descargada();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Descarga();

    EstadoPrograma& m_estado;
    ServiciosVentana m_servicios;
    bool m_cargada = false;
    bool m_ejecucionEnCurso = false;
    // Exit was asked for while a run was in progress: it happens when the run ends.
    bool m_salirPendiente = false;
    bool m_descargada = false;
    bool m_enBandeja = false;

    PanelesConfiguracion* m_paneles;
    QTimer* m_timer1;
    QSystemTrayIcon* m_systemTray1;
    QMenu* m_mnuOpciones;
    QLabel* m_lblinfo;
    QLabel* m_lblLastDate;
    QLabel* m_lblProximoProceso;
    QToolButton* m_cmdStart;
    QToolButton* m_cmdDetener;
    QToolButton* m_cmdGrabar;
    QToolButton* m_cmdHelp;
    QToolButton* m_cmdSysTray;
    QToolButton* m_cmdSalir;
};
