#pragma once

#include <QDateTime>
#include <functional>
#include <mutex>

// Where "now" comes from. The program uses the system clock; tests set it.
class FuenteTiempo
{
public:
    virtual ~FuenteTiempo() = default;
    // The current local date and time, to the whole second.
    virtual QDateTime Ahora() const = 0;
    // The same, for a text written many times a second (the run log's dated
    // lines): the zone's offset may be the one found up to a minute before,
    // so a change of daylight saving time or of the system's zone shows
    // within that minute. Its fields are for showing only; it carries that
    // fixed offset, not the zone's rules.
    virtual QDateTime AhoraConZonaRecordada() const { return Ahora(); }
};

class RelojSistema final : public FuenteTiempo
{
public:
    // Milliseconds since the epoch, in UTC: the system clock unless a test
    // gives its own.
    using Instante = std::function<qint64()>;

    explicit RelojSistema(Instante instante = {});
    QDateTime Ahora() const override;
    QDateTime AhoraConZonaRecordada() const override;

private:
    qint64 SegundoActual() const;

    Instante m_instante;
    mutable std::mutex m_mutex;
    mutable bool m_zonaConocida = false;
    mutable qint64 m_zonaPreguntadaEn = 0; // the second, in ms, of the last lookup
    mutable int m_desplazamiento = 0;      // seconds east of UTC, as found then
};

// A settable clock for tests and for replaying a moment.
class RelojFijo final : public FuenteTiempo
{
public:
    explicit RelojFijo(QDateTime t = {}) : m_ahora(std::move(t)) {}
    QDateTime Ahora() const override { return m_ahora; }
    void Fija(const QDateTime& t) { m_ahora = t; }
    void Avanza(qint64 segundos) { m_ahora = m_ahora.addSecs(segundos); }

private:
    QDateTime m_ahora;
};
