#include "reloj/SesionReloj.h"

#include "reloj/ControlReloj.h"

#include <utility>

SesionReloj::~SesionReloj()
{
    Desconecta();
}

void SesionReloj::Desconecta()
{
    if (ControlReloj* reloj = std::exchange(m_reloj, nullptr))
        reloj->Desconecta();
}
