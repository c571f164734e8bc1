#include "corrida/ContextoCorrida.h"

#include "configuracion/Configuracion.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/DialogosEnEspera.h"
#include "corrida/VentanaCorrida.h"

ContextoCorrida::ContextoCorrida(DependenciasCorrida& d)
    : dep(d), cfg(d.cfg), ventana(d.ventana), log(d.tiempo), entorno{d.cfg, log, d.carpetaPrograma, d.tiempo}
{
}

ContextoCorrida::~ContextoCorrida()
{
    CierraExportacion();
    CierraConexiones();
    log.Cierra();
}

void ContextoCorrida::CuentasEnCero()
{
    Leidas = 0;
    CuentaTexto = 0;
    CuentaOrvo = 0;
    CuentaVX = 0;
    CuentaQ73 = 0;
    CuentaLocal = 0;
    FallosLocal = 0;
    FallosTexto = 0;
    FallosOrvo = 0;
    FallosVX = 0;
    FallosQ73 = 0;
}

void ContextoCorrida::Anuncia(const QString& texto)
{
    ventana.FijaLblInfo(texto);
    ventana.Repinta();
}

void ContextoCorrida::CierraExportacion()
{
    if (exportacion.isOpen())
        exportacion.close();
}

void ContextoCorrida::CierraConexiones()
{
    ConexionOrvo.reset();
    ConexionVX.Cierra();
    ConexionQ73.Cierra();
}

Fallo ContextoCorrida::GrabaConfiguracion(DialogosEnEspera& cajas)
{
    if (!dep.grabaConfiguracion)
        return {};
    const qsizetype antes = cajas.Textos().size();
    const Fallo f = dep.grabaConfiguracion(cajas);
    for (const QString& texto : cajas.Textos().mid(antes))
        log.LineaSimple(QStringLiteral("    - No se pudo grabar la configuracion en la base local: ") + texto);
    return f;
}

QString ContextoCorrida::Detencion() const
{
    return dep.detencion ? dep.detencion() : QString();
}
