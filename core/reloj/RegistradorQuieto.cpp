#include "reloj/RegistradorQuieto.h"

#include "reloj/ControlReloj.h"

RegistradorQuieto::RegistradorQuieto(ControlReloj& reloj, qint32 maquina)
    : m_reloj(reloj), m_maquina(maquina), m_quieto(reloj.DeshabilitaRegistrador(maquina))
{
}

RegistradorQuieto::~RegistradorQuieto()
{
    m_reloj.HabilitaRegistrador(m_maquina);
}
