#include "BancoVentana.h"

#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"

#include <QDir>

QString ElectorGuion::AbreArchivo(QWidget*, const QString& titulo, const QString& carpeta, const QString& filtro)
{
    pedidos.append({titulo, carpeta, filtro});
    // Answers are used up in order; once none are left, the dialog acts as cancelled.
    return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
}

Fallo VentanasGuion::MuestraFrmPersonas(QWidget*)
{
    abiertas.append(QStringLiteral("frmPersonas"));
    return falla;
}

Fallo VentanasGuion::MuestraFrmRegistradores(QWidget*)
{
    abiertas.append(QStringLiteral("frmRegistradores"));
    return falla;
}

BancoVentana::BancoVentana()
    : ciclo(estado, reloj, [this](VentanaCorrida& v) {
          // Counted before durante runs, so the test's function already sees the current run in
          // corridas.
          ++corridas;
          if (durante)
              durante(v);
      })
{
    estado.carpetaPrograma = dir.path();
    estado.cfg = ConfiguracionPredeterminada();
    estado.cfg.DirQuorvikBD = Base();
    CreaBaseLocalVacia(Base());
    reloj.Fija(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)));
}

QString BancoVentana::Base() const
{
    return QDir(dir.path()).filePath(QStringLiteral("quorvik.mdb"));
}

frmPrincipal& BancoVentana::Crea()
{
    // A second call replaces the window, and references to the earlier one become invalid.
    ventana =
        std::make_unique<frmPrincipal>(estado, ServiciosVentana{dialogos, reloj, elector, ciclo, ventanas, czkem});
    return *ventana;
}

frmPrincipal& BancoVentana::Carga()
{
    Crea().Carga();
    return *ventana;
}
