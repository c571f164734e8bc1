#pragma once

#include <QList>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A QtSql driver that runs nothing: it records each statement with its bound
// values and answers selects from scripted rows. For the destination flavours
// that have no server here.
class DriverGrabador : public QSqlDriver
{
public:
    struct Respuesta
    {
        QString contiene; // the first answer whose text the statement contains
        QStringList columnas;
        QList<QVariantList> filas;
    };
    struct Ejecucion
    {
        QString sql;
        QVariantList valores;
    };

    QList<Respuesta> respuestas;
    QList<Ejecucion> ejecuciones; // statements and "BEGIN", "COMMIT", "ROLLBACK"
    QStringList preparadas;       // each statement text as it was prepared

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString&, const QString&, const QString&, const QString&, int, const QString&) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList Sentencias() const;
};
