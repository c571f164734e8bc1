#pragma once

#include <QObject>
#include <QString>

struct EstadoPrograma;
class Dialogos;
class ElectorArchivo;
class FuenteTiempo;
class VentanasAdministracion;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

// The settings panels of the main window: the destination tabs, the schedule
// panel and Save. Every control writes its setting the moment it changes; setting a
// control from here runs its handler as an operator's change would.
class PanelesConfiguracion : public QObject
{
    Q_OBJECT

public:
    PanelesConfiguracion(EstadoPrograma& estado, Dialogos& dialogos, const FuenteTiempo& tiempo,
                         ElectorArchivo& elector, VentanasAdministracion& administracion, QWidget* ventana);

    // frameDestino: the tab strip and its frames.
    QWidget* FrameDestino() const { return m_frameDestino; }
    // The schedule settings of frameCFG.
    QWidget* FrameProgramacion() const { return m_frameProgramacion; }

    // Checks chkAutomatico: the first thing the load does when Automatico is 1.
    void MarcaModoAutomatico();
    // The filling at load, before and after FormatoFecha is put back.
    void LlenaPrimeraParte();
    void LlenaSegundaParte();

    void cmdGrabar_Click();
    void EscribeDirQuorvik(const QString& ruta);
    QString TxtODBC() const;
    // cmdPEN opens the PEN dialog, which needs the main window's scheduler.
    QToolButton* CmdPEN() const { return m_cmdPEN; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    using Manejador = void (PanelesConfiguracion::*)();

    QWidget* CreaFrameQuorvik();
    QWidget* CreaFrameTXT();
    QWidget* CreaFrameVX();
    QWidget* CreaFrameOrvo();
    QWidget* CreaFrameQ73();
    void LlenaOrvoYQ73();
    QWidget* CreaFrameProgramacion();
    void Conecta(QCheckBox* c, Manejador m);
    void Conecta(QRadioButton* c, Manejador m);
    void Conecta(QLineEdit* c, Manejador m);

    // Set from the program, and the handler runs even when the value was already there.
    void FijaTexto(QLineEdit* c, const QString& texto, Manejador m);
    void FijaTexto(QComboBox* c, const QString& texto, Manejador m);
    void Marca(QAbstractButton* c, bool marcado, Manejador m);

    void chkAutomatico_Click();
    void chkCerrarAutomatico_Click();
    void chkBorrar_Click();
    void chkFecha_Click();
    void txtFrecuencia_Change();
    void cbFrecuenciaTipo_Change();
    void txtDirQuorvik_Change();
    void optRegistradores_Click();
    void optPEN_Click();
    void optZK_Click();
    void txtMinutosDuplicados_Change();
    void chkEventoFijo_Click();
    void chkTXTVinculo_Click();
    void txtTXT_Change();
    void optFMTVeltra_Click();
    void optFMTQel_Click();
    void optFMTBelu_Click();
    void optTRAVENDOLI_Click();
    void chkVXVinculo_Click();
    void optFB_Click();
    void optSQL_Click();
    void optORACLE_Click();
    void optPG_Click();
    void AplicaSabor(int tipo);
    void txtBDVX_Change();
    void txtCteFB_Change();
    void txtODBC_Change();
    void txtUSER_Change();
    void txtClave_Change();
    void chkVXdebug_Click();
    void chkVXBorrar_Click();

    void chkOrvoVinculo_Click();
    void txtBDOrvo_Change();
    void txtOrvoIni_Change();
    void chk116_Click();
    void chkOrvoDebug_Click();
    void chkORVOBorrar_Click();
    void cmdBDOrvo_Click();
    void chkQ73Vinculo_Click();
    void txtBDQ73_Change();
    void chkQ73Borrar_Click();

    QString Elige(const QString& filtroEspecifico);
    void Busca(QLineEdit* caja, const QString& filtroEspecifico, Manejador m);
    void cmdQuorvBuscar_Click();
    void cmdPersonas_Click();
    void cmdRelojes_Click();

    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    const FuenteTiempo& m_tiempo;
    ElectorArchivo& m_elector;
    VentanasAdministracion& m_administracion;
    QWidget* m_ventana;
    // The browse dialogs open on the file chosen last with any of them.
    QString m_ultimoArchivo;

    QWidget* m_frameDestino = nullptr;
    QWidget* m_frameProgramacion = nullptr;
    QTabWidget* m_tabDestino = nullptr;

    QCheckBox* m_chkAutomatico = nullptr;
    QCheckBox* m_chkCerrarAutomatico = nullptr;
    QCheckBox* m_chkBorrar = nullptr;
    QCheckBox* m_chkFecha = nullptr;
    QLineEdit* m_txtFrecuencia = nullptr;
    QComboBox* m_cbFrecuenciaTipo = nullptr;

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

    QCheckBox* m_chkTXTVinculo = nullptr;
    QLineEdit* m_txtTXT = nullptr;
    QToolButton* m_cmdTXTBuscar = nullptr;
    QRadioButton* m_optFMTVeltra = nullptr;
    QRadioButton* m_optFMTQel = nullptr;
    QRadioButton* m_optFMTBelu = nullptr;
    QRadioButton* m_optTRAVENDOLI = nullptr;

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

    QCheckBox* m_chkOrvoVinculo = nullptr;
    QLineEdit* m_txtBDOrvo = nullptr;
    QToolButton* m_cmdBDOrvo = nullptr;
    QLineEdit* m_txtOrvoIni = nullptr;
    QToolButton* m_cmdINIOrvo = nullptr;
    QCheckBox* m_chk116 = nullptr;
    QCheckBox* m_chkOrvoDebug = nullptr;
    QCheckBox* m_chkORVOBorrar = nullptr;

    QCheckBox* m_chkQ73Vinculo = nullptr;
    QLineEdit* m_txtBDQ73 = nullptr;
    QToolButton* m_cmdBDQ73 = nullptr;
    QCheckBox* m_chkQ73Borrar = nullptr;
};
