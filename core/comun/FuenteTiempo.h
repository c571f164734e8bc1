#pragma once

#include <QDateTime>

// Where "now" comes from. The program uses the system clock; tests set it.
class FuenteTiempo
{
public:
    virtual ~FuenteTiempo() = default;
    // The current local date and time, to the whole second.
    virtual QDateTime Ahora() const = 0;
};

class RelojSistema final : public FuenteTiempo
{
public:
    QDateTime Ahora() const override;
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
