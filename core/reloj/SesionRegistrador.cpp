#include "reloj/SesionRegistrador.h"

#include "reloj/ControlReloj.h"

#include <utility>

SesionRegistrador::~SesionRegistrador()
{
    Desconecta();
}

void SesionRegistrador::Desconecta()
{
    if (ControlReloj* reloj = std::exchange(m_reloj, nullptr))
        reloj->Desconecta();
}
