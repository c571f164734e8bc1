#pragma once

#include "CicloProgramado.h"
#include "DialogosGuion.h"
#include "ElectorArchivo.h"
#include "EstadoPrograma.h"
#include "VentanasAdministracion.h"
#include "comun/FuenteTiempo.h"
#include "frmPrincipal.h"
#include "reloj/ControlZk.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// The open-file dialog answered from a script; every request is recorded.
class ElectorGuion : public ElectorArchivo
{
public:
    struct Pedido
    {
        QString titulo, carpeta, filtro;
    };
    QString AbreArchivo(QWidget* padre, const QString& titulo, const QString& carpeta, const QString& filtro) override;

    QStringList respuestas; // "" answers as Cancel
    QList<Pedido> pedidos;
};

// Records which administration window was opened; can fail instead.
class VentanasGuion : public VentanasAdministracion
{
public:
    Fallo MuestraFrmPersonas(QWidget* padre) override;
    Fallo MuestraFrmRegistradores(QWidget* padre) override;

    QStringList abiertas;
    Fallo falla;
};

// A main window on a temporary program folder with its own empty local
// database, a settable clock, scripted boxes and a recording run.
struct BancoVentana
{
    BancoVentana();

    // Builds the window; the settings are taken as they are now.
    frmPrincipal& Crea();
    // Builds and loads it, as start-up does by writing the next-run label.
    frmPrincipal& Carga();

    QString Base() const;

    QTemporaryDir dir;
    EstadoPrograma estado;
    DialogosGuion dialogos;
    RelojFijo reloj;
    ElectorGuion elector;
    VentanasGuion ventanas;
    ControlZk czkem{reloj};

    // The run: counts itself and does what the test wants while it runs.
    int corridas = 0;
    std::function<void(VentanaCorrida&)> durante;
    CicloProgramado ciclo;
    std::unique_ptr<frmPrincipal> ventana;
};
