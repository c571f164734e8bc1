#include "PanelesConfiguracion.h"

#include "ControlesPanel.h"
#include "EstadoPrograma.h"
#include "PanelProgramacion.h"
#include "PestanaOrvo.h"
#include "PestanaQ73.h"
#include "PestanaQuorvik.h"
#include "PestanaTexto.h"
#include "PestanaVeltra.h"
#include "comun/Dialogos.h"
#include "configuracion/Configuracion.h"
#include "configuracion/ConflictoArchivoTexto.h"
#include "destinos/ConexionVeltra.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

PanelesConfiguracion::PanelesConfiguracion(EstadoPrograma& estado, Dialogos& dialogos, const FuenteTiempo& tiempo,
                                           ElectorArchivo& elector, VentanasAdministracion& administracion,
                                           QWidget* ventana)
    : QObject(ventana), m_estado(estado), m_dialogos(dialogos), m_buscador(elector, ventana),
      m_programacion(new PanelProgramacion(estado, dialogos, tiempo, this))
{
    m_frameDestino = new QWidget;
    m_frameDestino->setObjectName(QStringLiteral("frameDestino"));
    m_tabDestino = ControlesPanel::Control(new QTabWidget, QStringLiteral("tabDestino"));
    m_quorvik = new PestanaQuorvik(estado, dialogos, administracion, ventana, *m_programacion, this);
    m_tabDestino->addTab(m_quorvik->Frame(), QStringLiteral("Administrar Quorvik"));
    m_texto = new PestanaTexto(estado, m_buscador, this);
    m_tabDestino->addTab(m_texto->Frame(), QStringLiteral("Archivo de Texto"));
    m_veltra = new PestanaVeltra(estado, dialogos, m_buscador, this);
    m_tabDestino->addTab(m_veltra->Frame(), QStringLiteral("Veltra Control"));
    m_orvo = new PestanaOrvo(estado, dialogos, m_buscador, this);
    m_tabDestino->addTab(m_orvo->Frame(), QStringLiteral("Orvo Profesional"));
    m_q73 = new PestanaQ73(estado, dialogos, m_buscador, this);
    m_tabDestino->addTab(m_q73->Frame(), QStringLiteral("Q73Win"));
    auto* destino = new QVBoxLayout(m_frameDestino);
    destino->setContentsMargins(0, 0, 0, 0);
    destino->addWidget(m_tabDestino);
}

QWidget* PanelesConfiguracion::FrameProgramacion() const
{
    return m_programacion->Frame();
}

QToolButton* PanelesConfiguracion::CmdPEN() const
{
    return m_quorvik->CmdPEN();
}

void PanelesConfiguracion::EscribeDirQuorvik(const QString& ruta)
{
    m_quorvik->EscribeDirQuorvik(ruta);
}

QString PanelesConfiguracion::TxtODBC() const
{
    return m_veltra->TxtODBC();
}

// --- the load --------------------------------------------------------------

void PanelesConfiguracion::MarcaModoAutomatico()
{
    m_programacion->MarcaModoAutomatico();
}

void PanelesConfiguracion::LlenaPrimeraParte()
{
    m_programacion->Llena();
    m_quorvik->Llena();
    m_texto->Llena();
    m_veltra->Llena();
    m_orvo->Llena();
    m_q73->Llena();
}

void PanelesConfiguracion::LlenaSegundaParte()
{
    m_veltra->LlenaFormatoFecha();
    m_quorvik->MarcaOrigen();
    m_tabDestino->setCurrentIndex(0);
}

// --- Save --------------------------------------------------------------------

void PanelesConfiguracion::cmdGrabar_Click()
{
    Configuracion& cfg = m_estado.cfg;
    QComboBox* const cbDigitosTarjeta = m_quorvik->CbDigitosTarjeta();
    const std::optional<qint16> digitos = DigitosTarjetaValidos(cbDigitosTarjeta->currentText());
    if (!digitos) {
        m_dialogos.Mensaje(QStringLiteral("Los digitos de tarjeta no puede ser menor a 3"), QStringLiteral("Verifique"),
                           Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        cbDigitosTarjeta->setFocus();
        return;
    }
    cfg.DigitosTarjeta = *digitos;

    QLineEdit* const txtFrecuencia = m_programacion->TxtFrecuencia();
    if (!FrecuenciaValida(txtFrecuencia->text())) {
        m_dialogos.Mensaje(QStringLiteral("La frecuencia ingresada es incorrecta. Verfique."),
                           QStringLiteral("Error de datos"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        txtFrecuencia->setFocus();
        return;
    }

    // A number the box could not take (outside 16 bits) left the old value in
    // place; the text is what the operator sees, so it is refused too.
    QLineEdit* const txtMinutosDuplicados = m_quorvik->TxtMinutosDuplicados();
    if (!MinutosDuplicadoValidos(txtMinutosDuplicados->text(), cfg.MinutosDuplicado)) {
        m_dialogos.Mensaje(
            QStringLiteral("El valor de 'Minutos Duplicados' no es valido. Ingrese un numero entre 0 y 15."),
            QStringLiteral("Error de datos"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        txtMinutosDuplicados->setFocus();
        return;
    }

    // The run would write into the file it reads, or each punch twice into one file.
    if (const QString conflicto = ConflictoArchivoTexto(cfg); !conflicto.isEmpty()) {
        m_dialogos.Mensaje(conflicto, QStringLiteral("Error de datos"), Dialogos::Botones::Aceptar,
                           Dialogos::Icono::Advertencia);
        m_texto->TxtTXT()->setFocus();
        return;
    }

    // Saved, such a value would only fail each connection to Veltra Control.
    if (const ValorNoAdmitido v = ValorNoAdmitidoVeltra(cfg); !v.ajuste.isEmpty()) {
        m_dialogos.Mensaje(v.mensaje, QStringLiteral("Error de datos"), Dialogos::Botones::Aceptar,
                           Dialogos::Icono::Advertencia);
        const std::pair<const char*, QLineEdit*> cajas[] = {{"DirFBVX", m_veltra->TxtCteFB()},
                                                            {"DirVX", m_veltra->TxtBDVX()},
                                                            {"userBD", m_veltra->TxtUSER()},
                                                            {"claveBD", m_veltra->TxtClave()}};
        for (const auto& [ajuste, caja] : cajas)
            if (v.ajuste == QLatin1String(ajuste))
                caja->setFocus();
        return;
    }

    if (const Fallo f = GrabaConfiguracion(cfg, m_estado.carpetaPrograma, m_dialogos))
        m_dialogos.Mensaje(TextoFallo(f));
}
