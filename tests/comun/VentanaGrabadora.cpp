/*
 * Label texts and stops share the list sucesos, so a test can check their order against each
 * other.
 */
#include "VentanaGrabadora.h"

#include <QtGlobal>

void VentanaGrabadora::FijaLblInfo(const QString& texto)
{
    lblinfo = texto;
    historiaLblInfo.append(texto);
    sucesos.append(QStringLiteral("lblinfo:") + texto);
}

void VentanaGrabadora::DetenerComunicacion()
{
    ++detenciones;
    sucesos.append(QStringLiteral("detener"));
}

ControlReloj& VentanaGrabadora::CZKEM1()
{
    // A test must set reloj before a run asks for the clock.
    if (!reloj)
        qFatal("VentanaGrabadora: la prueba no dio un ControlReloj");
    return *reloj;
}
