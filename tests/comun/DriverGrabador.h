#pragma once

#include <QList>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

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
    // At each close, how many of its statements were still alive. Shared, so
    // it can be read once QtSql has deleted the driver with its connection.
    std::shared_ptr<QList<int>> vivasAlCerrar = std::make_shared<QList<int>>();
    // The statements alive now; shared with them, since one may outlive the driver.
    std::shared_ptr<int> vivas = std::make_shared<int>(0);

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString&, const QString&, const QString&, const QString&, int, const QString&) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList Sentencias() const;
};
