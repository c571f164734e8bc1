#pragma once

#include <QString>
#include <QtGlobal>

// One punch as six texts. Writers may rewrite members for the writers after them
// (the card is fitted to DigitosTarjeta on the way).
struct Fichada
{
    QString fechaHora; // dd/mm/yyyy hh:mm:ss (PEN punches: without seconds)
    QString fecha;     // dd/mm/yyyy
    QString hora;      // hh:mm
    QString tarjeta;
    QString registrador;
    QString evento;
};

// The date-time text comes as yyyy-mm-dd hh:mm:ss or dd/mm/yyyy hh:mm[:ss]; the
// card is fitted to digitosTarjeta (the DigitosTarjeta setting).
Fichada ArmaFichada(const QString& fechaHora, const QString& tarjeta, const QString& registrador, const QString& evento,
                    qint16 digitosTarjeta);
QString RestaMinutosDuplicado(QString& fechaHora, qint16 minutos);
qint16 HoraAMinutos(const QString& hhmm);
