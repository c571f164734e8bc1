#pragma once

class CicloTimer;
class ControlReloj;
class Dialogos;
class ElectorArchivo;
class FuenteTiempo;
class VentanasAdministracion;

// What the main window is given by main() (or a test): it makes none of these itself.
struct ServiciosVentana
{
    Dialogos& dialogos;
    const FuenteTiempo& tiempo;
    ElectorArchivo& elector;
    // The tick of Timer1.
    CicloTimer& ciclo;
    VentanasAdministracion& administracion;
    // CZKEM1: the run's clock connection.
    ControlReloj& czkem;
};
