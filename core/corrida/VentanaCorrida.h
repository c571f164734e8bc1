#pragma once

#include <QString>

class ControlReloj;

// What a collection run needs of the main window. The window implements it;
// tests give a recording one.
class VentanaCorrida
{
public:
    virtual ~VentanaCorrida() = default;

    // The labels as the window shows them, which may be another's text (the
    // tick's, a stop's, an earlier run's): the tray tooltip repeats them at the end.
    virtual void FijaLblInfo(const QString& texto) = 0;
    virtual QString LblInfo() const = 0;
    virtual void FijaLblLastDate(const QString& texto) = 0;
    virtual QString LblLastDate() const = 0;
    // The tray icon's tooltip.
    virtual void FijaTextoIcono(const QString& texto) = 0;
    // The current text of the connection box, for Oracle and PostgreSQL.
    virtual QString TxtODBC() const = 0;
    // Shows "DETENIDO" and stops the scheduler; a run in progress still ends.
    virtual void DetenerComunicacion() = 0;
    // The window's own clock control instance (CZKEM1).
    virtual ControlReloj& CZKEM1() = 0;
    // Paints the labels now, so a step's announcement shows while the run holds the window.
    virtual void Repinta() = 0;
};
