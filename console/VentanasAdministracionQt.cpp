#include "VentanasAdministracionQt.h"

#include "ControlZk.h"
#include "EstadoPrograma.h"
#include "frmRegistradores.h"

#include <memory>

VentanasAdministracionQt::VentanasAdministracionQt(EstadoPrograma& estado, Dialogos& dialogos,
                                                   const FuenteTiempo& tiempo)
    : m_estado(estado), m_dialogos(dialogos), m_tiempo(tiempo)
{
}

Fallo VentanasAdministracionQt::MuestraFrmPersonas(QWidget*)
{
    // The person window arrives with person administration.
    return {};
}

Fallo VentanasAdministracionQt::MuestraFrmRegistradores(QWidget* padre)
{
    frmRegistradores ventana(m_estado, m_dialogos, std::make_unique<ControlZk>(m_tiempo), m_tiempo, padre);
    ventana.exec();
    return {};
}
