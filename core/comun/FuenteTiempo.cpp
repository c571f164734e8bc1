#include "comun/FuenteTiempo.h"

namespace {

// How long the zone's offset is kept before the C library is asked again.
constexpr qint64 kVigenciaZonaMs = 60 * 1000;

} // namespace

RelojSistema::RelojSistema(Instante instante) : m_instante(std::move(instante)) {}

qint64 RelojSistema::SegundoActual() const
{
    const qint64 ms = m_instante ? m_instante() : QDateTime::currentMSecsSinceEpoch();
    // Down to the whole second, also before the epoch.
    qint64 resto = ms % 1000;
    if (resto < 0)
        resto += 1000;
    return ms - resto;
}

QDateTime RelojSistema::Ahora() const
{
    return QDateTime::fromMSecsSinceEpoch(SegundoActual());
}

QDateTime RelojSistema::AhoraConZonaRecordada() const
{
    const qint64 segundo = SegundoActual();
    int desplazamiento = 0;
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        // Asking for the local offset makes the C library look at the zone
        // again (the TZ variable, a stat of /etc/localtime): once a minute is
        // enough. A clock set back asks again at once.
        if (!m_zonaConocida || segundo < m_zonaPreguntadaEn || segundo - m_zonaPreguntadaEn >= kVigenciaZonaMs) {
            m_desplazamiento = QDateTime::fromMSecsSinceEpoch(segundo).offsetFromUtc();
            m_zonaPreguntadaEn = segundo;
            m_zonaConocida = true;
        }
        desplazamiento = m_desplazamiento;
    }
    return QDateTime::fromMSecsSinceEpoch(segundo, Qt::OffsetFromUTC, desplazamiento);
}
