#include "comun/FormatoNumero.h"

#include "comun/Numeros.h"

#include <cmath>

QString NumeroConCeros(const QString& texto, int digitos)
{
    if (!Numeros::EsNumero(texto))
        return texto;
    const QString t = texto.trimmed();
    QString cifras;
    bool negativo = false;
    if (Numeros::SoloDigitos(t)) {
        // Done on the text so that a card of any length keeps all its digits.
        qsizetype i = 0;
        while (i < t.size() - 1 && t[i] == QLatin1Char('0'))
            ++i;
        cifras = t.mid(i);
    } else {
        // Signs, decimals and exponents print as the rounded whole number.
        const double v = t.toDouble();
        const double r = Numeros::RedondeoLejosDeCero(std::fabs(v));
        cifras = QString::number(r, 'f', 0);
        negativo = v < 0 && r != 0;
    }
    if (cifras.size() < digitos)
        cifras = QString(digitos - cifras.size(), QLatin1Char('0')) + cifras;
    return negativo ? QLatin1Char('-') + cifras : cifras;
}

QString CompletaDigitos(QString& texto, qint16 n)
{
    // Below one digit there is nothing to fit to: cutting would empty every card
    // and make every later punch a duplicate.
    if (n < 1)
        return texto;
    if (n < texto.size()) {
        texto = texto.right(n);
        return texto;
    }
    if (n >= 3 && n <= 12)
        return NumeroConCeros(texto, n);
    return texto;
}

QString CompletaCeros(QString& texto, qint16 n)
{
    if (n < texto.size()) {
        texto = texto.right(qMax<qint16>(n, 0));
        return texto;
    }
    if (n >= 3 && n <= 12)
        return QString(n - 1, QLatin1Char('0')) + texto;
    return texto;
}
