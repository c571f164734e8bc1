/*
 * Answers a tick by writing a fixed notice and repainting.
 */
#include "CicloProgramadoCliente.h"

#include "frmPrincipal.h"

void CicloProgramadoCliente::Ejecuta(frmPrincipal& ventana)
{
    ventana.FijaLblInfo(QStringLiteral("Este cliente no ejecuta comunicacion"));
    ventana.Repinta();
}
