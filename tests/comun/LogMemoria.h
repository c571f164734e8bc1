#pragma once

#include "comun/LogCorrida.h"

#include <QList>
#include <QStringList>

// A run log that keeps its lines in memory, in order, with their form.
class LogMemoria : public LogCorrida
{
public:
    struct Linea
    {
        bool fechada = false;
        QString texto;
    };

    void LineaFechada(const QString& texto) override;
    void LineaSimple(const QString& texto) override;

    // The plain lines only, in order.
    QStringList Simples() const;

    QList<Linea> lineas;
};
