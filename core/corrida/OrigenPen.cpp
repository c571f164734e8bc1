#include "corrida/OrigenPen.h"

#include "comun/FalloArchivo.h"
#include "comun/FormatoNumero.h"
#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/EntregaFichada.h"
#include "corrida/ManejadorFallos.h"
#include "corrida/VentanaCorrida.h"
#include "destinos/Fichada.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// The longest card, clock number or event a punch may carry. The narrowest
// destination of the three sets it: Veltra Control compares and stores the
// card and the clock number in columns of 30 characters, which refuse a longer
// value; the local store, the export and Q73Win take these texts whole, and
// Orvo and Q73Win take the card as a number. Clocks and the ATT2000 database
// give at most 24 characters, so only a damaged file goes past it.
constexpr qsizetype LargoMaximoCampo = 30;

// A rejected item goes to the log whole only when it is short.
constexpr qsizetype LargoItemEnLog = 80;

// The items of one line as list input reads them: a quoted item runs to its
// closing quote (quotes dropped, anything up to the next comma ignored); any
// other item runs to the next comma or the end of the line.
QStringList ItemsDeLinea(const QString& linea)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = linea.size();
    for (;;) {
        qsizetype j = i;
        while (j < n && linea[j] == QLatin1Char(' '))
            ++j;
        QString item;
        qsizetype coma = -1;
        if (j < n && linea[j] == QLatin1Char('"')) {
            const qsizetype cierre = linea.indexOf(QLatin1Char('"'), j + 1);
            const qsizetype fin = cierre < 0 ? n : cierre;
            item = linea.mid(j + 1, fin - j - 1);
            coma = cierre < 0 ? -1 : linea.indexOf(QLatin1Char(','), cierre + 1);
        } else {
            coma = linea.indexOf(QLatin1Char(','), i);
            item = linea.mid(i, coma < 0 ? n - i : coma - i);
        }
        items.append(item);
        if (coma < 0)
            break;
        i = coma + 1;
    }
    return items;
}

// Builds the record of one item; false when the item holds no punch that can be
// delivered, with the reason for the log.
bool ArmaFichadaPen(const QString& item, Fichada& f, QString& motivo)
{
    const QStringList campos = item.split(QLatin1Char('\t'));
    if (campos.size() < 4) {
        motivo = QStringLiteral("faltan campos");
        return false;
    }
    const QString& fh = campos[1];
    // Taken by character position; check first that those positions hold a date and time.
    if (!QDateTime::fromString(fh.left(16), QStringLiteral("yyyy-MM-dd HH:mm")).isValid()) {
        motivo = QStringLiteral("fecha y hora invalida");
        return false;
    }
    f.fechaHora = fh.mid(8, 2) + QLatin1Char('/') + fh.mid(5, 2) + QLatin1Char('/') + fh.mid(0, 4) + QLatin1Char(' ') +
                  fh.mid(11, 2) + QLatin1Char(':') + fh.mid(14, 2);
    f.fecha = f.fechaHora.left(10);
    f.hora = f.fechaHora.mid(11, 5);
    // The blanks that pad the card in some exports are not part of the number.
    f.tarjeta = campos[0].trimmed();
    const QString reloj = campos[2].trimmed();
    // The clock is a number: its value goes out, so "0001" is clock 001 like "1".
    f.registrador = Numeros::SoloDigitos(reloj) ? NumeroConCeros(reloj, 3) : campos[2];
    f.evento = campos[3];
    for (const auto& [nombre, valor] :
         {std::pair{"tarjeta", &f.tarjeta}, std::pair{"reloj", &f.registrador}, std::pair{"evento", &f.evento}}) {
        if (valor->size() > LargoMaximoCampo) {
            motivo = QStringLiteral("%1 de mas de %2 caracteres").arg(QLatin1String(nombre)).arg(LargoMaximoCampo);
            return false;
        }
    }
    return true;
}

// The log line of a rejected item: a long one is cut, with its length.
QString LineaOmitida(qint32 numeroLinea, const QString& motivo, const QString& item)
{
    const QString linea = QStringLiteral("    - Se omite un registro de la linea %1 del archivo PEN (%2): \"%3\"");
    if (item.size() <= LargoItemEnLog)
        return linea.arg(numeroLinea).arg(motivo, item);
    return linea.arg(numeroLinea).arg(motivo, item.left(LargoItemEnLog) + QStringLiteral("...")) +
           QStringLiteral(" (%1 caracteres)").arg(item.size());
}

// A PEN file that is not there says so, rather than a general access failure.
Fallo FalloAbrirPen(const QFile& archivo)
{
    const QFileInfo fi(archivo.fileName());
    if (!archivo.fileName().isEmpty() && fi.absoluteDir().exists() && !fi.exists())
        return Fallo::de(ErrorEjecucion::ArchivoNoEncontrado, QStringLiteral("No se encontro el archivo"));
    return FalloArchivo(archivo);
}

// The file's lines one at a time, ended by CR, LF or CR LF alike, as the
// programs that write these files use any of the three. Only a block of the
// file is held at a time, beside the line being read; each byte is looked at
// once, however long the line. A UTF-8 byte-order mark at the start is no
// part of the first card.
class LectorLineas
{
public:
    explicit LectorLineas(QIODevice& d) : m_d(d) {}

    // False at the end of the file or on a read failure (see Fallo).
    bool Siguiente(QByteArray& linea)
    {
        for (;;) {
            if (m_saltaLF && m_pos < m_buf.size()) {
                if (m_buf[m_pos] == '\n')
                    ++m_pos;
                m_saltaLF = false;
            }
            qsizetype i = qMax(m_pos, m_visto);
            while (i < m_buf.size() && m_buf[i] != '\r' && m_buf[i] != '\n')
                ++i;
            m_visto = i;
            if (i < m_buf.size()) {
                linea = m_buf.mid(m_pos, i - m_pos);
                m_saltaLF = m_buf[i] == '\r';
                m_pos = i + 1;
                return true;
            }
            if (m_fin) {
                if (m_pos >= m_buf.size())
                    return false;
                linea = m_buf.mid(m_pos);
                m_pos = m_buf.size();
                return true;
            }
            m_buf.remove(0, m_pos);
            m_visto -= m_pos;
            m_pos = 0;
            const QByteArray bloque = m_d.read(kBloque);
            if (bloque.isEmpty()) {
                m_fin = true;
                m_fallo = m_d.atEnd() ? false : true;
                if (m_fallo)
                    return false;
            }
            m_buf += bloque;
            if (m_inicio) {
                m_inicio = false;
                m_pos = Formatos::LargoMarcaUtf8(m_buf);
            }
        }
    }

    bool Fallo() const { return m_fallo; }

private:
    static constexpr qint64 kBloque = 64 * 1024;
    QIODevice& m_d;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qsizetype m_visto = 0;  // where the search for the line's end goes on
    bool m_inicio = true;   // no block read yet
    bool m_saltaLF = false; // the last line ended in CR: an LF right after it belongs to it
    bool m_fin = false;
    bool m_fallo = false;
};

} // namespace

void LeeArchivoPen(ContextoCorrida& ctx, QIODevice& archivo)
{
    qint32 numeroLinea = 0;
    LectorLineas lector(archivo);
    QByteArray bytes;
    while (lector.Siguiente(bytes)) {
        ++numeroLinea;
        for (const QString& item : ItemsDeLinea(Formatos::De1252(bytes))) {
            Fichada f;
            QString motivo;
            if (!ArmaFichadaPen(item, f, motivo)) {
                ctx.log.LineaSimple(LineaOmitida(numeroLinea, motivo, item));
                continue;
            }
            ++ctx.Leidas;
            EntregaLocal(ctx, f);
            EntregaADestinos(ctx, f);
        }
        if (ctx.Detenida)
            return;
    }
    if (lector.Fallo())
        ManejaFallo(ctx, Fallo::de(ErrorEjecucion::ErrorEntradaSalida,
                                   QStringLiteral("Error de E/S de dispositivo (%1)").arg(archivo.errorString())));
}

void OrigenPen(ContextoCorrida& ctx)
{
    QFile archivo(ctx.cfg.ArchivoPen);
    ctx.CuentasEnCero();
    if (!archivo.open(QIODevice::ReadOnly)) {
        if (ManejaFallo(ctx, FalloAbrirPen(archivo)) == TrasFallo::Detiene)
            return;
    } else {
        LeeArchivoPen(ctx, archivo);
        if (ctx.Detenida)
            return;
    }

    ctx.cfg.LastDate = Formatos::FechaHoraGeneral(ctx.dep.tiempo.Ahora());
    ctx.ventana.FijaLblLastDate(QStringLiteral(">> ") + ctx.cfg.LastDate + QStringLiteral(". Origen: PEN"));
    const QString resultados = QStringLiteral("VX: %1. Txt: %2").arg(ctx.CuentaVX).arg(ctx.CuentaTexto);
    ctx.ventana.FijaLblInfo(resultados);
    ctx.log.LineaSimple(QStringLiteral("    - Resultados: ") + resultados);
    archivo.close();
}
