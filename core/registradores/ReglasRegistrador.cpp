#include "registradores/ReglasRegistrador.h"

#include "comun/Numeros.h"

#include <algorithm>

namespace ReglasRegistrador {

bool ClaveValida(const QString& texto)
{
    if (!Numeros::EsNumero(texto))
        return false;
    return std::count_if(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); }) <= 6;
}

std::optional<qint32> ClaveDelTexto(const QString& texto)
{
    qint32 valor = 0;
    if (Numeros::ALargo(texto, valor))
        return std::nullopt;
    return valor;
}

bool ArchivoPermitido(const QString& archivo, const QString& dirTxt)
{
    return archivo != dirTxt;
}

QString Descripcion(const QString& texto)
{
    return texto.left(LargoDescripcion);
}

QString CarpetaBaseLocal(const QString& dirQuorvikBD)
{
    // The file's own folder, whatever the letter case of its name; a path that
    // names no ".mdb" in lower case must not become a folder itself.
    const qsizetype corte =
        std::max(dirQuorvikBD.lastIndexOf(QLatin1Char('\\')), dirQuorvikBD.lastIndexOf(QLatin1Char('/')));
    return dirQuorvikBD.left(corte + 1);
}

Propuesta ProponeNuevo(int filas, const QString& dirQuorvikBD)
{
    const QString numero = QString::number(filas + 1);
    Propuesta p;
    p.numero = numero;
    p.descripcion = QStringLiteral("Registrador numero ") + numero + QStringLiteral(" (nuevo)");
    p.velocidad = QStringLiteral("115200");
    p.serie = QStringLiteral("COM1");
    p.ip = QStringLiteral("192.168.1.201");
    p.tcp = QStringLiteral("4370");
    p.archivo = CarpetaBaseLocal(dirQuorvikBD) + QStringLiteral("Reg-") + numero + QStringLiteral(".vlt");
    p.clave = QStringLiteral("0");
    return p;
}

} // namespace ReglasRegistrador
