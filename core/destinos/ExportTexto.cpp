#include "destinos/ExportTexto.h"

#include "comun/FalloArchivo.h"
#include "comun/FormatoNumero.h"
#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "comun/LogCorrida.h"
#include "comun/ModoArchivo.h"
#include "comun/Numeros.h"
#include "comun/RotaArchivo.h"
#include "configuracion/Configuracion.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Event codes of formats 0 and 3. The comparison is exact: "i" is not "I".
QString CodigoEvento(const QString& evento, qint16 formato, qint16 eventoFijo)
{
    const bool tres = formato == 3;
    if (eventoFijo == 1 || evento == QLatin1String("0") || evento == QLatin1String("I"))
        return tres ? QStringLiteral("E") : QStringLiteral("20");
    if (evento == QLatin1String("1") || evento == QLatin1String("O"))
        return tres ? QStringLiteral("S") : QStringLiteral("21");
    return tres ? QStringLiteral("?") : QStringLiteral("99");
}

// Transaccion is kept as a real number; a whole one prints without decimals.
QString TextoTransaccion(double t)
{
    return QString::number(t, 'g', 15);
}

const QLatin1Char kBlanco(' ');

QString LineaDelFormato(Fichada& f, const Configuracion& cfg)
{
    switch (cfg.formatoTXT) {
    case 0:
        return CompletaDigitos(f.tarjeta, cfg.DigitosTarjeta) + kBlanco + f.fecha + kBlanco + f.hora + kBlanco +
               NumeroConCeros(f.registrador, 2) + kBlanco + CodigoEvento(f.evento, 0, cfg.EventoFijo);
    case 1:
        return NumeroConCeros(f.tarjeta, 8) + kBlanco + f.fecha + kBlanco + f.hora + QStringLiteral(" E   000");
    case 2:
        // The writers after this one get the padded clock number too.
        f.registrador = CompletaCeros(f.registrador, 5);
        return NumeroConCeros(f.tarjeta, 5) + kBlanco + f.fecha.left(6) + f.fecha.mid(8, 2) + kBlanco + f.hora +
               kBlanco + f.registrador + QStringLiteral(" 20");
    default:
        return TextoTransaccion(cfg.Transaccion) + QLatin1Char(';') + NumeroConCeros(f.tarjeta, 7) + QLatin1Char(';') +
               f.fechaHora.left(10) + QLatin1Char(';') + f.fechaHora.mid(11, 8) + QLatin1Char(';') +
               CodigoEvento(f.evento, 3, cfg.EventoFijo);
    }
}

// Appends one whole line and hands it to the system, so the run can take the
// file to disk before it clears a clock. A line that does not go in whole is
// taken out again: a reader must never find half a punch, and the next line
// must not be glued to one. The line goes to the descriptor itself, past
// QFile's buffer, so the cut-back works even when the system refused the
// bytes (a full disk): the buffer would keep them and write them later.
Fallo AgregaLinea(QFile& archivo, const QByteArray& linea)
{
    if (!archivo.flush())
        return FalloArchivo(archivo);
    const int fd = archivo.handle();
    if (fd < 0 || archivo.isSequential()) {
        if (archivo.write(linea) == linea.size() && archivo.flush())
            return {};
        const Fallo f = FalloArchivo(archivo);
        archivo.unsetError();
        return f;
    }
    const off_t antes = ::lseek(fd, 0, SEEK_END);
    if (antes < 0)
        return FalloArchivo(std::error_code(errno, std::generic_category()), archivo.fileName());
    qsizetype hecho = 0;
    while (hecho < linea.size()) {
        const ssize_t n = ::write(fd, linea.constData() + hecho, size_t(linea.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            // Back to where the file ended; a failed cut-back is named too.
            if (::ftruncate(fd, antes) != 0 || ::lseek(fd, antes, SEEK_SET) < 0)
                return FalloArchivo(std::error_code(errno, std::generic_category()), archivo.fileName());
            return Fallo::de(
                ErrorEjecucion::ErrorEntradaSalida,
                QStringLiteral("Error de escritura en el archivo (%1)").arg(QString::fromLocal8Bit(std::strerror(e))));
        }
        hecho += n;
    }
    return {};
}

Fallo AbreArchivoReloj(QFile& reloj, const QString& ruta, const FuenteTiempo& tiempo)
{
    Fallo f;
    const bool anew = RotaArchivo(ruta, tiempo, &f);
    if (f)
        return f;
    reloj.setFileName(ruta);
    const QIODevice::OpenMode modo = QIODevice::WriteOnly | (anew ? QIODevice::Truncate : QIODevice::Append);
    if (!AbreArchivoPropio(reloj, modo))
        return FalloArchivo(reloj);
    return {};
}

} // namespace

qint16 GrabaTexto(Fichada& f, QString& archivoReloj, QFile& exportacion, EntornoEscritura& e)
{
    if (!Numeros::EsNumero(f.tarjeta)) {
        e.log.LineaSimple(QStringLiteral(" >> Error grabando en archivo reloj: Numero de tarjeta invalida"));
        e.log.LineaSimple(QStringLiteral(
            " >> Este problema se debe a que esta bajando con un modelo de reloj incorrecto, o tiene problemas de "
            "compatibilidad con el paquete de librerias. Este ultimo caso, es por tener instalado Att2008"));
        // Refused, not failed: no later try could write such a record. A clock
        // that gave it is still kept from its clear by the answer 0.
        return 0;
    }
    // A format the panel cannot set writes nothing, so it must not count as
    // written: the clock would be cleared with its punches nowhere.
    if (e.cfg.formatoTXT < 0 || e.cfg.formatoTXT > 3) {
        e.log.LineaSimple(QStringLiteral(" >> Error grabando en archivo reloj: Formato de texto invalido (") +
                          QString::number(e.cfg.formatoTXT) + QLatin1Char(')'));
        e.falloEscritura = true;
        return 0;
    }

    QFile reloj;
    Fallo fallo;
    if (!archivoReloj.isEmpty())
        fallo = AbreArchivoReloj(reloj, archivoReloj, e.tiempo);
    if (!fallo) {
        const QByteArray linea = Formatos::A1252(LineaDelFormato(f, e.cfg) + QStringLiteral("\r\n"));
        fallo = AgregaLinea(exportacion, linea);
        if (!fallo && e.cfg.formatoTXT != 3 && reloj.isOpen())
            fallo = AgregaLinea(reloj, linea);
        if (!fallo && e.cfg.formatoTXT == 3)
            e.cfg.Transaccion += 1;
    }
    if (reloj.isOpen())
        reloj.close();
    if (fallo) {
        e.log.LineaSimple(QStringLiteral(" >> grabando en archivo reloj se produjo el error: ") + TextoFallo(fallo));
        e.falloEscritura = true;
        return 0;
    }
    return -1;
}
