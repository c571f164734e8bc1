#include "corrida/DialogosEnEspera.h"

#include <QStringList>
#include <utility>

Dialogos::Respuesta DialogosEnEspera::Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono)
{
    if (botones != Botones::Aceptar)
        return m_real.Mensaje(texto, titulo, botones, icono);
    m_cajas.append({texto, titulo, icono});
    return Respuesta::Aceptar;
}

QStringList DialogosEnEspera::Textos() const
{
    QStringList textos;
    for (const Caja& c : m_cajas)
        textos.append(c.texto);
    return textos;
}

void DialogosEnEspera::Muestra()
{
    for (const Caja& c : std::exchange(m_cajas, {}))
        m_real.Mensaje(c.texto, c.titulo, Botones::Aceptar, c.icono);
}
