/*
 * Plays a database for QtSql: createResult hands out a ResultadoGrabador, whose calls write into
 * the lists of the driver that made it. Direct and prepared statements meet in Corre, which
 * records, picks the scripted rows and rewinds. Transaction marks go in the same list as
 * statements, so a test can check their order.
 */
#include "DriverGrabador.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

namespace {

class ResultadoGrabador : public QSqlResult
{
public:
    // QtSql passes the driver as const, yet recording has to change it, hence the cast. The
    // counter is copied as a shared pointer so that the destructor can lower it even after the
    // driver is gone.
    explicit ResultadoGrabador(const DriverGrabador* d)
        : QSqlResult(d), m_d(const_cast<DriverGrabador*>(d)), m_vivas(d->vivas)
    {
        ++*m_vivas;
    }
    ~ResultadoGrabador() override { --*m_vivas; }

protected:
    bool prepare(const QString& sql) override
    {
        m_d->preparadas << sql;
        setQuery(sql);
        return true;
    }
    bool reset(const QString& sql) override
    {
        setQuery(sql);
        return Corre({});
    }
    bool exec() override { return Corre(boundValues()); }
    // A row or column out of range gives an invalid QVariant, which isNull then reports as null.
    QVariant data(int i) override { return m_filas.value(at()).value(i); }
    bool isNull(int i) override { return data(i).isNull(); }
    bool fetch(int i) override
    {
        if (i < 0 || i >= m_filas.size())
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(m_filas.size()) - 1); }
    int size() override { return int(m_filas.size()); }
    int numRowsAffected() override { return isSelect() ? -1 : 1; }
    QSqlRecord record() const override
    {
        QSqlRecord r;
        for (const QString& c : m_columnas)
            r.append(QSqlField(c));
        return r;
    }

private:
    bool Corre(const QVariantList& valores)
    {
        m_d->ejecuciones << DriverGrabador::Ejecucion{lastQuery(), valores};
        m_columnas.clear();
        m_filas.clear();
        // The first match wins, so an answer for "fichadas where" must be listed before one for
        // "fichadas". With no match the statement still succeeds, with no rows.
        for (const auto& r : std::as_const(m_d->respuestas)) {
            if (lastQuery().contains(r.contiene, Qt::CaseInsensitive)) {
                m_columnas = r.columnas;
                m_filas = r.filas;
                break;
            }
        }
        setSelect(lastQuery().trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive));
        setActive(true);
        setAt(QSql::BeforeFirstRow);
        return true;
    }

    DriverGrabador* m_d;
    std::shared_ptr<int> m_vivas;
    QStringList m_columnas;
    QList<QVariantList> m_filas;
};

} // namespace

bool DriverGrabador::hasFeature(DriverFeature f) const
{
    return f == Transactions || f == PreparedQueries || f == PositionalPlaceholders || f == Unicode;
}

bool DriverGrabador::open(const QString&, const QString&, const QString&, const QString&, int, const QString&)
{
    setOpen(true);
    setOpenError(false);
    return true;
}

void DriverGrabador::close()
{
    // Noted at the moment of closing; a number above zero means that queries outlived the
    // connection's use.
    vivasAlCerrar->append(*vivas);
    setOpen(false);
}

QSqlResult* DriverGrabador::createResult() const
{
    return new ResultadoGrabador(this);
}

bool DriverGrabador::beginTransaction()
{
    ejecuciones << Ejecucion{QStringLiteral("BEGIN"), {}};
    return true;
}

bool DriverGrabador::commitTransaction()
{
    ejecuciones << Ejecucion{QStringLiteral("COMMIT"), {}};
    return true;
}

bool DriverGrabador::rollbackTransaction()
{
    ejecuciones << Ejecucion{QStringLiteral("ROLLBACK"), {}};
    return true;
}

QStringList DriverGrabador::Sentencias() const
{
    QStringList s;
    for (const auto& e : ejecuciones)
        s << e.sql;
    return s;
}
