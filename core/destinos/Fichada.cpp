#include "destinos/Fichada.h"

#include "comun/FormatoNumero.h"
#include "comun/Numeros.h"

namespace {

// Characters `desde` (from 1) on, as many as there are: past the end they are empty.
QString Tramo(const QString& s, qsizetype desde, qsizetype cuantos)
{
    return s.mid(desde - 1, cuantos);
}

// A part of at most four characters, read from its leading digits.
int Parte(const QString& s, qsizetype desde, qsizetype cuantos)
{
    return int(Numeros::DigitosIniciales(Tramo(s, desde, cuantos)));
}

QString DosCifras(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The last day of the month before `mes`, with every fourth February long.
int UltimoDiaAnterior(int mes, int anio)
{
    switch (mes) {
    case 3:
        return anio % 4 == 0 ? 29 : 28;
    case 5:
    case 7:
    case 10:
    case 12:
        return 30;
    default:
        return 31;
    }
}

// One step of the window start: each unit borrows at most once, which is exact
// for 0..60 minutes.
QString RestaHastaUnaHora(const QString& fechaHora, int minutos)
{
    int dia = Parte(fechaHora, 1, 2);
    int mes = Parte(fechaHora, 4, 2);
    int anio = Parte(fechaHora, 7, 4);
    int hora = Parte(fechaHora, 12, 2);
    int minuto = Parte(fechaHora, 15, 2);
    const int segundo = Parte(fechaHora, 18, 2);

    minuto -= minutos;
    if (minuto < 0) {
        minuto += 60;
        hora -= 1;
        if (hora < 0) {
            hora += 24;
            dia -= 1;
            if (dia == 0) {
                dia = UltimoDiaAnterior(mes, anio);
                mes -= 1;
                if (mes == 0) {
                    mes = 12;
                    anio -= 1;
                }
            }
        }
    }
    return DosCifras(dia) + QLatin1Char('.') + DosCifras(mes) + QLatin1Char('.') +
           QStringLiteral("%1").arg(anio, 4, 10, QLatin1Char('0')) + QLatin1Char(' ') + DosCifras(hora) +
           QLatin1Char(':') + DosCifras(minuto) + QLatin1Char(':') + DosCifras(segundo);
}

} // namespace

Fichada ArmaFichada(const QString& fechaHora, const QString& tarjeta, const QString& registrador, const QString& evento,
                    qint16 digitosTarjeta)
{
    Fichada f;
    if (Tramo(fechaHora, 5, 1) == QLatin1String("-") && Tramo(fechaHora, 8, 1) == QLatin1String("-")) {
        f.fecha = Tramo(fechaHora, 9, 2) + QLatin1Char('/') + Tramo(fechaHora, 6, 2) + QLatin1Char('/') +
                  Tramo(fechaHora, 1, 4);
        f.fechaHora = f.fecha + Tramo(fechaHora, 11, 9);
    } else {
        f.fecha = Tramo(fechaHora, 1, 10);
        f.fechaHora = Tramo(fechaHora, 1, 19);
    }
    f.hora = Tramo(fechaHora, 12, 5);
    QString copia = tarjeta;
    f.tarjeta = CompletaDigitos(copia, digitosTarjeta);
    f.registrador = registrador;
    f.evento = evento;
    return f;
}

QString RestaMinutosDuplicado(QString& fechaHora, qint16 minutos)
{
    // The settings panel keeps the window within 0..15; a longer one from the file
    // is taken an hour at a time so it still lands on the right minute.
    int resto = qMax<int>(minutos, 0);
    QString inicio = RestaHastaUnaHora(fechaHora, qMin(resto, 60));
    resto -= qMin(resto, 60);
    while (resto > 0) {
        const int paso = qMin(resto, 60);
        inicio = RestaHastaUnaHora(inicio, paso);
        resto -= paso;
    }
    return inicio;
}

qint16 HoraAMinutos(const QString& hhmm)
{
    return qint16(Parte(hhmm, 1, 2) * 60 + Parte(hhmm, 4, 2));
}
