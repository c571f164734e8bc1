#pragma once

#include "corrida/VentanaCorrida.h"

#include <QStringList>

// The run's view of the main window, recording what a run does to it.
class VentanaGrabadora : public VentanaCorrida
{
public:
    void FijaLblInfo(const QString& texto) override;
    QString LblInfo() const override { return lblinfo; }
    void FijaLblLastDate(const QString& texto) override { lblLastDate = texto; }
    QString LblLastDate() const override { return lblLastDate; }
    void FijaTextoIcono(const QString& texto) override { textoIcono = texto; }
    QString TxtODBC() const override { return txtODBC; }
    void DetenerComunicacion() override;
    ControlReloj& CZKEM1() override;
    void Repinta() override { repintados.append(lblinfo); }

    QString lblinfo;
    QString lblLastDate;
    QString textoIcono;
    QString txtODBC;
    QStringList historiaLblInfo; // every text lblinfo was given, in order
    QStringList repintados;      // lblinfo at each repaint
    int detenciones = 0;
    // Every event in order: "lblinfo:...", "detener", and what a test adds.
    QStringList sucesos;
    ControlReloj* reloj = nullptr;
};
