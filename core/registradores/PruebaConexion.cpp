#include "registradores/PruebaConexion.h"

#include "comun/Dialogos.h"
#include "comun/Numeros.h"
#include "registradores/Registrador.h"
#include "reloj/ConectaRegistrador.h"
#include "reloj/ControlReloj.h"
#include "reloj/SesionRegistrador.h"

namespace PruebaConexion {

namespace {

const char* const kLineasContador[6] = {
    " > Cant.Administradores: ", " > Cantidad de Personas: ", " > Cantidad de Huellas.: ",
    " > Cantidad dePassWord.:",  " > Manage run number...: ", " > Cantidad de registros: ",
};

// A counter the clock did not give is said so, never shown as the one before.
const QString kSinLectura = QStringLiteral("(no se pudo leer)");

// A conversion of the connection values failed: a type mismatch gets the
// configuration box after a disconnect, anything else its number and text.
void InformaConversion(ControlReloj& czkem, Dialogos& dialogos, const Fallo& f)
{
    if (f.numero == ErrorEjecucion::TiposNoCoinciden) {
        czkem.Desconecta();
        dialogos.Mensaje(QStringLiteral("hay algun error de configuracion o el registrador no responde. Verifique y "
                                        "vuelvaa intentar."));
    } else {
        dialogos.Mensaje(TextoFallo(f));
    }
}

bool Conecta(ControlReloj& czkem, Dialogos& dialogos, const Valores& v, qint16 maquina)
{
    DatosConexion d;
    d.ethernet = !v.serie;
    d.ip = v.ip;
    d.puertoTcp = v.puertoTcp;
    d.serie = v.puertoSerie;
    // Read already, by the test's own rule (NumeroMaquina), before the key went.
    d.numero = QString::number(maquina);
    d.velocidad = v.velocidad;
    const IntentoConexion intento = ConectaRegistrador(czkem, d);
    if (intento.lectura)
        InformaConversion(czkem, dialogos, intento.lectura);
    return intento.conectado;
}

} // namespace

std::optional<Modelo> BuscaModelo(const QString& nombre)
{
    static const QStringList byn = {QStringLiteral("F7"),    QStringLiteral("F8"),   QStringLiteral("F10"),
                                    QStringLiteral("CS203"), QStringLiteral("S300"), QStringLiteral("MA300"),
                                    QStringLiteral("X628")};
    static const QStringList color = {QStringLiteral("S400"), QStringLiteral("X628-C"), QStringLiteral("360")};
    if (byn.contains(nombre, Qt::CaseSensitive))
        return Modelo{ModeloByN, QStringLiteral(" (BW)")};
    if (color.contains(nombre, Qt::CaseSensitive))
        return Modelo{ModeloColor, QStringLiteral(" (TFT)")};
    return std::nullopt;
}

qint16 NumeroMaquina(const QString& texto, Dialogos& dialogos)
{
    if (!Numeros::EsNumero(texto))
        return 1;
    qint16 maquina = 0;
    if (Fallo f = Numeros::AEntero(texto, maquina)) {
        dialogos.Mensaje(TextoFallo(f));
        return 0;
    }
    return maquina;
}

Resultado Prueba(ControlReloj& czkem, Dialogos& dialogos, const Valores& v)
{
    Resultado r;
    const qint16 maquina = NumeroMaquina(v.numero, dialogos);
    if (!czkem.EstableceClaveComunicacion(v.clave)) {
        dialogos.Mensaje(QStringLiteral("Error de datos, no se puede establecer la clave de comunicacion"));
        return r;
    }
    if (!Conecta(czkem, dialogos, v, maquina)) {
        dialogos.Mensaje(
            QStringLiteral("No se pudo establecer la comunicacion. Verfique los datos y vuelva a intentar."),
            QStringLiteral("Error"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        return r;
    }
    SesionRegistrador sesion(czkem);
    r.conectado = true;
    r.lineas << QStringLiteral("CONEXION EXITOSA") << QStringLiteral("=================")
             << QStringLiteral("Estado del registrador:");
    for (int i = 1; i <= 6; ++i) {
        qint32 valor = 0;
        const bool leido = czkem.LeeEstado(maquina, i, valor);
        r.lineas << QLatin1String(kLineasContador[i - 1]) + (leido ? QString::number(valor) : kSinLectura);
    }
    QString nombre;
    if (czkem.LeeModelo(maquina, nombre)) {
        if (const auto m = BuscaModelo(nombre)) {
            r.rel_modelo = m->rel_modelo;
            nombre += m->sufijo;
        }
        r.lineas << QStringLiteral(" > Modelo: ") + nombre;
    }
    sesion.Desconecta();
    return r;
}

} // namespace PruebaConexion
