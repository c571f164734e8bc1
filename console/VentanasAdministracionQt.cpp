#include "VentanasAdministracionQt.h"

#include "EstadoPrograma.h"
#include "MotorHuellasFprint.h"
#include "frmDownload.h"
#include "frmPersonas.h"
#include "frmRegistradores.h"
#include "frmUpload.h"
#include "reloj/ControlZk.h"

#include <memory>

VentanasAdministracionQt::VentanasAdministracionQt(EstadoPrograma& estado, Dialogos& dialogos,
                                                   const FuenteTiempo& tiempo)
    : m_estado(estado), m_dialogos(dialogos), m_tiempo(tiempo)
{
}

Fallo VentanasAdministracionQt::MuestraFrmPersonas(QWidget* padre)
{
    // The window receives a factory, not a ready engine: a MotorHuellasFprint exists only once the
    // window calls it.
    frmPersonas ventana(
        m_estado, m_dialogos, m_tiempo, [] { return std::make_unique<MotorHuellasFprint>(); }, padre);
    ventana.exec();
    return {};
}

Fallo VentanasAdministracionQt::MuestraFrmRegistradores(QWidget* padre)
{
    frmRegistradores ventana(m_estado, m_dialogos, std::make_unique<ControlZk>(m_tiempo), m_tiempo, padre);
    // The transfer windows connect to the clock shown, each with a control of its own.
    ventana.FijaVentanasTransferencia(
        [this, &ventana] {
            // RegistradorActual is read when the transfer is asked for, not when the lambda is
            // made. Capturing ventana by reference relies on the lambda running while ventana is
            // still alive.
            frmUpload subir(m_estado, m_estado.RegistradorActual, std::make_unique<ControlZk>(m_tiempo), m_dialogos,
                            m_tiempo, &ventana);
            subir.exec();
        },
        [this, &ventana] {
            frmDownload bajar(m_estado, m_estado.RegistradorActual, std::make_unique<ControlZk>(m_tiempo), m_dialogos,
                              m_tiempo, &ventana);
            bajar.exec();
        });
    ventana.exec();
    return {};
}
