#pragma once

#include "comun/Dialogos.h"

#include <QList>

// The boxes a run raises while a clock is held: a box with only OK waits here
// (answered OK at once) until the clock has been let go and the run has logged
// its cause. A box that needs an answer cannot wait and goes through at once.
class DialogosEnEspera final : public Dialogos
{
public:
    explicit DialogosEnEspera(Dialogos& real) : m_real(real) {}

    Respuesta Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono) override;
    QString MuestraFrmODBC() override { return m_real.MuestraFrmODBC(); }

    // The texts of the boxes waiting, in order.
    QStringList Textos() const;
    // Shows the waiting boxes, in order, and forgets them.
    void Muestra();

private:
    struct Caja
    {
        QString texto;
        QString titulo;
        Icono icono;
    };

    Dialogos& m_real;
    QList<Caja> m_cajas;
};
