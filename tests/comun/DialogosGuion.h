#pragma once

#include "comun/Dialogos.h"

#include <QList>
#include <QStringList>
#include <functional>

// Dialogs answered from a script. Every box is recorded; a box the script did
// not expect answers Aceptar (or No for questions) and is recorded all the same.
class DialogosGuion : public Dialogos
{
public:
    struct Caja
    {
        QString texto;
        QString titulo;
        Botones botones;
        Icono icono;
    };

    Respuesta Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono) override;
    QString MuestraFrmODBC() override;

    void Responde(Respuesta r) { m_respuestas.append(r); }
    void EligeRuta(const QString& ruta) { m_rutas.append(ruta); }

    QList<Caja> cajas;
    int vecesFrmODBC = 0;
    // Called as each box comes up, to look at what holds at that moment.
    std::function<void(const Caja&)> alMostrar;

private:
    QList<Respuesta> m_respuestas;
    QStringList m_rutas;
};
