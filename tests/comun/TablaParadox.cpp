#include "TablaParadox.h"

#include "comun/Formatos.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <cstring>

extern "C" {
#include <paradox.h>
}

namespace TablaParadox {

namespace {

// Added to a stored day to get the serial day pxlib converts: day 1 becomes 1721426, which is 1
// January of year 1.
constexpr long DesfaseDia = 1721425;

// Shared by Crea and Lee, which clear it at the start so that an old message is not reported; two
// calls must not run at once.
QString g_error;

void Anota(pxdoc_t*, int tipo, const char* mensaje, void*)
{
    // Warnings are dropped so that they cannot replace the text of a real error.
    if (tipo != PX_Warning)
        g_error = QString::fromLocal8Bit(mensaje);
}

QDate DeDia(long dia)
{
    int a = 0, m = 0, d = 0;
    PX_SdnToGregorian(dia + DesfaseDia, &a, &m, &d);
    return QDate(a, m, d);
}

} // namespace

QList<Campo> Registra8()
{
    return {{"fecha", Fecha, 4},          {"hora", Hora, 4},
            {"codigotarjeta", Numero, 8}, {"procesada", Logico, 1},
            {"invalida", Logico, 1},      {"responsable", Alfa, 20},
            {"xwait", Logico, 1},         {"modificado", MarcaTiempo, 8}};
}

QList<Campo> Registra7()
{
    QList<Campo> c = Registra8();
    // Index 6 is xwait, so this depends on the field order in Registra8; modificado moves up into
    // its place.
    c.removeAt(6);
    return c;
}

QString Crea(const QString& ruta, const QList<Campo>& campos, int claves)
{
    g_error.clear();
    pxdoc_t* px = PX_new2(&Anota, nullptr, nullptr, nullptr);
    // pxlib takes the array and the names over, and frees them with its own allocator.
    auto* f = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * size_t(campos.size()), "campos"));
    for (int i = 0; i < campos.size(); ++i) {
        f[i].px_fname = PX_strdup(px, campos[i].nombre.constData());
        f[i].px_ftype = campos[i].tipo;
        f[i].px_flen = campos[i].largo;
        f[i].px_fdc = 0;
    }
    // A table left at this path by an earlier call is removed first.
    QFile::remove(ruta);
    QString error;
    if (PX_create_file(px, f, int(campos.size()), QFile::encodeName(ruta).constData(), pxfFileTypNonIndexDB) < 0)
        error = QStringLiteral("PX_create_file: ") + g_error;
    else if (claves > 0 && PX_set_value(px, "numprimkeys", float(claves)) < 0)
        error = QStringLiteral("numprimkeys: ") + g_error;
    PX_close(px);
    PX_delete(px);
    return error;
}

int Tabla::columna(const QByteArray& nombre) const
{
    for (int i = 0; i < nombres.size(); ++i)
        if (nombres[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    // Callers must check for -1 before using the result as an index into a row.
    return -1;
}

Tabla Lee(const QString& ruta)
{
    Tabla t;
    g_error.clear();
    pxdoc_t* px = PX_new2(&Anota, nullptr, nullptr, nullptr);
    if (PX_open_file(px, QFile::encodeName(ruta).constData()) < 0) {
        t.error = QStringLiteral("PX_open_file: ") + g_error;
        PX_delete(px);
        return t;
    }
    const int n = PX_get_num_fields(px);
    const pxfield_t* campos = PX_get_fields(px);
    for (int i = 0; i < n; ++i)
        t.nombres << QByteArray(campos[i].px_fname);
    QByteArray registro(PX_get_recordsize(px), '\0');
    for (int r = 0; r < PX_get_num_records(px); ++r) {
        if (PX_get_record(px, r, registro.data()) == nullptr) {
            // Reading stops at the first bad record, but the rows before it stay in the result, so
            // a test must check error as well as filas.
            t.error = QStringLiteral("PX_get_record %1: ").arg(r) + g_error;
            break;
        }
        QList<Valor> fila;
        // Fields lie one after another without gaps, so the offset is the sum of the lengths
        // before: in registra, codigotarjeta starts at 4 + 4 = 8.
        int desde = 0;
        for (int i = 0; i < n; ++i) {
            Valor v;
            v.tipo = campos[i].px_ftype;
            v.crudo = registro.mid(desde, campos[i].px_flen);
            desde += campos[i].px_flen;
            // pxlib's own null tests read past 4-byte fields; all zero bytes is null.
            v.nulo = v.crudo.count('\0') == v.crudo.size();
            // A copy padded to 16 bytes, since pxlib's readers touch 8 bytes and flip bits.
            char buf[32] = {};
            std::memcpy(buf, v.crudo.constData(), size_t(qMin<qsizetype>(v.crudo.size(), 16)));
            if (!v.nulo) {
                long l = 0;
                double d = 0;
                short s = 0;
                char b = 0;
                switch (v.tipo) {
                case pxfAlpha:
                    // Taken from crudo because buf holds at most 16 bytes. The text ends at the
                    // first zero byte, and crudo is shortened with it, losing the padding.
                    v.crudo = QByteArray(v.crudo.constData(), qsizetype(qstrnlen(v.crudo.constData(), v.crudo.size())));
                    v.valor = Formatos::De1252(v.crudo);
                    break;
                case pxfDate:
                    PX_get_data_long(px, buf, 4, &l);
                    v.valor = DeDia(l);
                    break;
                case pxfTime:
                    PX_get_data_long(px, buf, 4, &l);
                    v.valor = QTime::fromMSecsSinceStartOfDay(int(l));
                    break;
                case pxfTimestamp: {
                    PX_get_data_double(px, buf, 8, &d);
                    // The value is in milliseconds, with whole days counted as in a date field:
                    // 176400000 is day 2 plus 3600000 ms, so 2 January of year 1 at 01:00.
                    const qint64 ms = qint64(d);
                    v.valor =
                        QDateTime(DeDia(long(ms / 86400000)), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
                    break;
                }
                case pxfLogical:
                    PX_get_data_byte(px, buf, 1, &b);
                    v.valor = b != 0;
                    break;
                case pxfShort:
                    PX_get_data_short(px, buf, 2, &s);
                    v.valor = qint64(s);
                    break;
                case pxfLong:
                case pxfAutoInc:
                    PX_get_data_long(px, buf, 4, &l);
                    v.valor = qint64(l);
                    break;
                case pxfNumber:
                case pxfCurrency:
                    PX_get_data_double(px, buf, 8, &d);
                    v.valor = d;
                    break;
                // Other types leave valor invalid; a test can still look at crudo.
                default:
                    break;
                }
            }
            fila << v;
        }
        t.filas << fila;
    }
    PX_close(px);
    PX_delete(px);
    return t;
}

} // namespace TablaParadox
