#include "Fichada.h"

#include "Formatos.h"

#include <cmath>

namespace {

// A part of a date-time text read from its leading digits; missing or
// non-numeric parts count as 0.
int Parte(const QString& texto, int desde, int largo)
{
    return int(Formatos::NumeroInicial(texto.mid(desde, largo)));
}

QString DosDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString CompletaDigitos(QString& texto, qint16 n)
{
    if (n < texto.size()) {
        texto = texto.right(n);
        return texto;
    }
    if (n >= 3 && n <= 12 && Formatos::EsNumero(texto)) {
        const qint64 v = std::llround(Formatos::NumeroInicial(texto.trimmed()));
        const QString digitos = QStringLiteral("%1").arg(qAbs(v), n, 10, QLatin1Char('0'));
        return v < 0 ? QLatin1Char('-') + digitos : digitos;
    }
    return texto;
}

QString RestaMinutosDuplicado(QString& fechaHora, qint16 minutos)
{
    int dia = Parte(fechaHora, 0, 2);
    int mes = Parte(fechaHora, 3, 2);
    int anio = Parte(fechaHora, 6, 4);
    int hora = Parte(fechaHora, 11, 2);
    int minuto = Parte(fechaHora, 14, 2);
    const int segundo = Parte(fechaHora, 17, 2);

    // Each unit borrows at most once: exact for 0..60 minutes.
    minuto -= minutos;
    if (minuto < 0) {
        minuto += 60;
        --hora;
        if (hora < 0) {
            hora += 24;
            --dia;
            if (dia == 0) {
                switch (mes) {
                case 5:
                case 7:
                case 10:
                case 12:
                    dia = 30;
                    break;
                case 3:
                    dia = anio % 4 == 0 ? 29 : 28;
                    break;
                default:
                    dia = 31;
                    break;
                }
                if (--mes == 0) {
                    mes = 12;
                    --anio;
                }
            }
        }
    }
    return DosDigitos(dia) + QLatin1Char('.') + DosDigitos(mes) + QLatin1Char('.') +
           QStringLiteral("%1").arg(anio, 4, 10, QLatin1Char('0')) + QLatin1Char(' ') + DosDigitos(hora) +
           QLatin1Char(':') + DosDigitos(minuto) + QLatin1Char(':') + DosDigitos(segundo);
}
