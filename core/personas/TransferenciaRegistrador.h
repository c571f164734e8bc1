#pragma once

#include "registradores/Registrador.h"

#include <QString>
#include <functional>

class ControlReloj;
class Dialogos;

// What an exchange of persons with one clock works with: the window's own clock
// control, the clock, the boxes, the local database and the progress label.
struct TransferenciaRegistrador
{
    ControlReloj& reloj;
    const Registrador& registrador;
    Dialogos& dialogos;
    QString rutaBase;
    // Shows a progress text at once.
    std::function<void(const QString&)> informa;

    void Informa(const QString& texto) const
    {
        if (informa)
            informa(texto);
    }
};
