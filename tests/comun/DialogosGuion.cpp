/*
 * Records each box, shows it to `alMostrar`, and only then takes the next scripted answer.
 */
#include "DialogosGuion.h"

Dialogos::Respuesta DialogosGuion::Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono)
{
    cajas.append({texto, titulo, botones, icono});
    if (alMostrar)
        alMostrar(cajas.last());
    if (!m_respuestas.isEmpty())
        return m_respuestas.takeFirst();
    return botones == Botones::SiNo || botones == Botones::SiNoCancelar ? Respuesta::No : Respuesta::Aceptar;
}

QString DialogosGuion::MuestraFrmODBC()
{
    // Counted even when no path is left and the answer is empty.
    ++vecesFrmODBC;
    return m_rutas.isEmpty() ? QString() : m_rutas.takeFirst();
}
