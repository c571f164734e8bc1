#pragma once

#include "comun/Fallo.h"

class QWidget;

// Opens the administration windows modally and returns when they close. A
// failure while one loads comes back for the caller's box.
class VentanasAdministracion
{
public:
    virtual ~VentanasAdministracion() = default;
    virtual Fallo MuestraFrmPersonas(QWidget* padre) = 0;
    virtual Fallo MuestraFrmRegistradores(QWidget* padre) = 0;
};
