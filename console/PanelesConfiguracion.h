#pragma once

#include "BuscadorArchivos.h"

#include <QObject>
#include <QString>

struct EstadoPrograma;
class Dialogos;
class ElectorArchivo;
class FuenteTiempo;
class PanelProgramacion;
class PestanaOrvo;
class PestanaQ73;
class PestanaQuorvik;
class PestanaTexto;
class PestanaVeltra;
class VentanasAdministracion;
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
    QWidget* FrameProgramacion() const;

    // Checks chkAutomatico: the first thing the load does when Automatico is 1.
    void MarcaModoAutomatico();
    // The filling at load, before and after FormatoFecha is put back.
    void LlenaPrimeraParte();
    void LlenaSegundaParte();

    void cmdGrabar_Click();
    void EscribeDirQuorvik(const QString& ruta);
    QString TxtODBC() const;
    // cmdPEN opens the PEN dialog, which needs the main window's scheduler.
    QToolButton* CmdPEN() const;

private:
    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    BuscadorArchivos m_buscador;

    PanelProgramacion* m_programacion = nullptr;
    PestanaQuorvik* m_quorvik = nullptr;
    PestanaTexto* m_texto = nullptr;
    PestanaVeltra* m_veltra = nullptr;
    PestanaOrvo* m_orvo = nullptr;
    PestanaQ73* m_q73 = nullptr;

    QWidget* m_frameDestino = nullptr;
    QTabWidget* m_tabDestino = nullptr;
};
