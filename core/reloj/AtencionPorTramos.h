#pragma once

#include "reloj/EnlaceZk.h"

#include <QElapsedTimer>
#include <functional>

// Long work on the window's thread (decoding or matching a clock's datasets)
// calls the attention in the same slices as a wait on the clock does; without
// one it just runs.
class AtencionPorTramos
{
public:
    explicit AtencionPorTramos(const std::function<void()>& atiende) : m_atiende(atiende) { m_tramo.start(); }

    void Paso()
    {
        // The time is asked only now and then: a step is far shorter than a slice.
        if (!m_atiende || (++m_pasos & 0x3FF) != 0 || !m_tramo.hasExpired(EnlaceZk::TramoAtencionMs))
            return;
        m_atiende();
        m_tramo.restart();
    }

private:
    const std::function<void()>& m_atiende;
    QElapsedTimer m_tramo;
    quint32 m_pasos = 0;
};
