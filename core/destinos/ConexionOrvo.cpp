#include "destinos/ConexionOrvo.h"

#include "comun/Formatos.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "destinos/DestinoOrvo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <paradox.h>
// Writes pxlib's cached data block back to the file. Exported by the library
// but missing from its header; without it the last block stays in memory
// while the header on disk already counts its records.
int px_flush(pxdoc_t* p, pxstream_t* dummy);
}

namespace {

// Paradox counts days from 1 January of year 1; pxlib works with serial day numbers.
constexpr long DesfaseDiaParadox = 1721425;
constexpr double MsPorDia = 86400000.0;

const QString NombreTabla = QStringLiteral("registra.db");

struct FechaYHora
{
    QDate fecha;
    QTime hora; // invalid when the text carries only a date
};

// Day/month/year, optionally followed by hours and minutes (and seconds), as the
// punch texts and the general date-time text carry them.
std::optional<FechaYHora> LeeFechaHora(const QString& texto)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    FechaYHora r;
    r.fecha = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!r.fecha.isValid())
        return std::nullopt;
    if (m.hasCaptured(4)) {
        r.hora = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!r.hora.isValid())
            return std::nullopt;
    }
    return r;
}

// A time of day "h:mm[:ss]", or the time part of a date-time text.
std::optional<QTime> LeeHora(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const QRegularExpressionMatch m = re.match(texto);
    if (m.hasMatch()) {
        const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
    }
    const auto fh = LeeFechaHora(texto);
    if (fh && fh->hora.isValid())
        return fh->hora;
    return std::nullopt;
}

// The general number text: C-locale digits, no decimals for whole numbers.
QString TextoNumero(double v)
{
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

bool EsTexto(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

bool EsLogico(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool;
}

// Flags follow the database convention of the writers: true is -1.
std::optional<double> ComoNumero(const QVariant& v)
{
    if (EsLogico(v))
        return v.toBool() ? -1.0 : 0.0;
    if (EsTexto(v)) {
        if (!Numeros::EsNumero(v.toString()))
            return std::nullopt;
        return Numeros::NumeroInicial(v.toString());
    }
    const std::optional<double> d = Numeros::Decimal(v);
    return d && std::isfinite(*d) ? d : std::nullopt;
}

QString ComoTexto(const QVariant& v)
{
    if (EsLogico(v))
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (EsTexto(v))
        return v.toString();
    return TextoNumero(v.toDouble());
}

std::optional<bool> ComoLogico(const QVariant& v)
{
    if (EsLogico(v))
        return v.toBool();
    if (EsTexto(v)) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    const auto n = ComoNumero(v);
    return n ? std::optional<bool>(*n != 0.0) : std::nullopt;
}

std::optional<long> ComoEntero(const QVariant& v, double minimo, double maximo)
{
    const auto n = ComoNumero(v);
    if (!n || std::floor(*n) != *n || *n < minimo || *n > maximo)
        return std::nullopt;
    return long(*n);
}

long DiaParadox(const QDate& d)
{
    return PX_GregorianToSdn(d.year(), d.month(), d.day()) - DesfaseDiaParadox;
}

Fallo Rechazo(const QString& campo, const QVariant& valor)
{
    return Fallo::de(Fallo::SentenciaRechazada,
                     QStringLiteral("El valor '%1' no es valido para el campo %2.").arg(ComoTexto(valor), campo));
}

// Puts the value into the pxlib value of the field, converted to the field's own
// type. texto keeps the bytes of an alpha value alive until the insert.
Fallo Convierte(const pxfield_t& campo, const QVariant& valor, pxval_t& destino, QByteArray& texto)
{
    const QString nombre = QString::fromLatin1(campo.px_fname);
    destino.isnull = 0;
    switch (campo.px_ftype) {
    case pxfAlpha: {
        // Characters outside Windows-1252 become '?': pxlib would store the whole
        // value empty. A value longer than the field makes pxlib crash, so it is cut.
        const QString en1252 = Formatos::De1252(Formatos::A1252(ComoTexto(valor))).left(campo.px_flen);
        texto = en1252.toUtf8();
        destino.value.str.val = texto.data();
        destino.value.str.len = int(en1252.size()); // pxlib measures it in the table's code page
        return {};
    }
    case pxfDate: {
        const auto fh = EsTexto(valor) ? LeeFechaHora(valor.toString()) : std::nullopt;
        if (!fh)
            return Rechazo(nombre, valor);
        destino.value.lval = DiaParadox(fh->fecha);
        return {};
    }
    case pxfTime: {
        const auto h = EsTexto(valor) ? LeeHora(valor.toString()) : std::nullopt;
        if (!h)
            return Rechazo(nombre, valor);
        destino.value.lval = h->msecsSinceStartOfDay();
        return {};
    }
    case pxfTimestamp: {
        const auto fh = EsTexto(valor) ? LeeFechaHora(valor.toString()) : std::nullopt;
        if (!fh)
            return Rechazo(nombre, valor);
        const int ms = fh->hora.isValid() ? fh->hora.msecsSinceStartOfDay() : 0;
        destino.value.dval = double(DiaParadox(fh->fecha)) * MsPorDia + ms;
        return {};
    }
    case pxfLogical: {
        const auto b = ComoLogico(valor);
        if (!b)
            return Rechazo(nombre, valor);
        destino.value.lval = *b ? 1 : 0;
        return {};
    }
    // The most negative value of each width is Paradox's null.
    case pxfShort: {
        const auto n = ComoEntero(valor, -32767, 32767);
        if (!n)
            return Rechazo(nombre, valor);
        destino.value.lval = *n;
        return {};
    }
    case pxfLong:
    case pxfAutoInc: {
        const auto n = ComoEntero(valor, -2147483647.0, 2147483647.0);
        if (!n)
            return Rechazo(nombre, valor);
        destino.value.lval = *n;
        return {};
    }
    case pxfNumber:
    case pxfCurrency: {
        const auto n = ComoNumero(valor);
        if (!n)
            return Rechazo(nombre, valor);
        destino.value.dval = *n;
        return {};
    }
    default:
        // Memo, BCD, binary and graphic fields: pxlib cannot write them faithfully.
        return Fallo::de(Fallo::SentenciaRechazada,
                         QStringLiteral("El campo %1 es de un tipo que no se puede grabar.").arg(nombre));
    }
}

// The lengths a field of each type can have in the record. pxlib trusts the
// header: a length that its type cannot have, or a record size that is not
// the sum of the lengths, makes it write past the record it builds.
bool LargoAdmitido(char tipo, int largo)
{
    switch (tipo) {
    case pxfAlpha:
    case pxfBytes:
        return largo >= 1 && largo <= 255;
    case pxfLogical:
        return largo == 1;
    case pxfShort:
        return largo == 2;
    case pxfDate:
    case pxfTime:
    case pxfLong:
    case pxfAutoInc:
        return largo == 4;
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp:
        return largo == 8;
    case pxfBCD:
        return largo == 17;
    // A blob field is its leader of up to 240 bytes and a 10-byte reference.
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic:
        return largo >= 10 && largo <= 250;
    default:
        return false;
    }
}

// Why pxlib must not write into a table with this header; "" when it may.
QString DefectoEstructura(const pxhead_t& cabecera, const pxfield_t* campos, int n)
{
    if (n <= 0 || campos == nullptr)
        return QStringLiteral("La tabla registra.db no tiene campos.");
    qint64 suma = 0;
    for (int i = 0; i < n; ++i) {
        if (!LargoAdmitido(campos[i].px_ftype, campos[i].px_flen))
            return QStringLiteral("La tabla registra.db no es valida: el campo %1 tiene un tipo o un largo que "
                                  "Paradox no admite.")
                .arg(QString::fromLatin1(campos[i].px_fname));
        suma += campos[i].px_flen;
    }
    if (suma != cabecera.px_recordsize)
        return QStringLiteral(
            "La tabla registra.db no es valida: el largo de su registro no es la suma de sus campos.");
    return {};
}

int CampoPorNombre(const pxfield_t* campos, int n, const QString& nombre)
{
    for (int i = 0; i < n; ++i)
        if (QString::fromLatin1(campos[i].px_fname).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

ConexionOrvo::ConexionOrvo() = default;

ConexionOrvo::~ConexionOrvo()
{
    Cierra();
}

void ConexionOrvo::Notifica(px_doc* px, int tipo, const char* mensaje, void* datos)
{
    // Warnings (such as the code page of a table opened for appending) change nothing.
    if (tipo == PX_Warning || datos == nullptr)
        return;
    static_cast<ConexionOrvo*>(datos)->m_ultimoError = QString::fromLocal8Bit(mensaje);
}

QString ConexionOrvo::UltimoError(const QString& siNoHay) const
{
    return m_ultimoError.isEmpty() ? siNoHay : m_ultimoError;
}

Fallo ConexionOrvo::Abre(const QString& dirOrvo, const QList<ColumnaOrvo>& filaTipo)
{
    Cierra();
    m_ruta = BuscaTablaRegistra(dirOrvo);
    if (m_ruta.isEmpty())
        return Fallo::de(Fallo::Generico, QStringLiteral("No se encuentra la tabla registra.db de ORVO."));
    Fallo f = AbreArchivo();
    if (!f)
        f = AdmiteFila(filaTipo);
    CierraArchivo();
    if (f)
        m_ruta.clear();
    return f;
}

void ConexionOrvo::Cierra()
{
    CierraArchivo();
    m_ruta.clear();
}

Fallo ConexionOrvo::AbreArchivo()
{
    CierraArchivo();
    m_ultimoError.clear();
    m_px = PX_new3(&ConexionOrvo::Notifica, nullptr, nullptr, nullptr, this);
    if (m_px == nullptr)
        return Fallo::de(Fallo::Generico, QStringLiteral("Sin memoria para abrir registra.db."));
    auto falla = [this](const QString& texto) {
        const Fallo f = Fallo::de(Fallo::Generico, UltimoError(texto));
        CierraArchivo();
        return f;
    };
    if (PX_open_file(m_px, QFile::encodeName(m_ruta).constData()) < 0)
        return falla(QStringLiteral("No se puede abrir registra.db."));
    // pxlib does not maintain a primary index: appending to a keyed table would
    // leave its index out of date for Orvo itself.
    if (m_px->px_head == nullptr || m_px->px_head->px_filetype != pxfFileTypNonIndexDB) {
        m_ultimoError.clear();
        return falla(QStringLiteral("La tabla registra.db tiene clave primaria; no se le pueden agregar registros."));
    }
    if (m_px->px_head->px_encryption != 0) {
        m_ultimoError.clear();
        return falla(QStringLiteral("La tabla registra.db esta protegida con clave."));
    }
    if (const QString defecto = DefectoEstructura(*m_px->px_head, PX_get_fields(m_px), PX_get_num_fields(m_px));
        !defecto.isEmpty()) {
        m_ultimoError.clear();
        return falla(defecto);
    }
    // Text arrives as UTF-8 and is stored in Windows-1252; both are needed.
    if (PX_set_parameter(m_px, "targetencoding", "CP1252") < 0 || PX_set_parameter(m_px, "inputencoding", "UTF-8") < 0)
        return falla(QStringLiteral("No se puede fijar la codificacion de registra.db."));
    return {};
}

Fallo ConexionOrvo::AdmiteFila(const QList<ColumnaOrvo>& fila) const
{
    const int n = PX_get_num_fields(m_px);
    const pxfield_t* campos = PX_get_fields(m_px);
    for (const ColumnaOrvo& c : fila) {
        const int i = CampoPorNombre(campos, n, c.nombre);
        if (i < 0)
            return Fallo::de(Fallo::Generico,
                             QStringLiteral("La tabla registra.db no tiene el campo %1.").arg(c.nombre));
        pxval_t valor{};
        QByteArray texto;
        if (Convierte(campos[i], c.valor, valor, texto))
            return Fallo::de(Fallo::Generico,
                             QStringLiteral("El campo %1 de registra.db es de un tipo que no recibe sus valores.")
                                 .arg(QString::fromLatin1(campos[i].px_fname)));
    }
    return {};
}

void ConexionOrvo::CierraArchivo()
{
    if (m_px == nullptr)
        return;
    PX_close(m_px);
    PX_delete(m_px);
    m_px = nullptr;
}

namespace {

// What an append may change: the header (record and block counts), the last
// block (its link to a new one) and the length of the file.
struct Instantanea
{
    qint64 largo = -1;
    QByteArray cabecera;
    qint64 desdeBloque = 0;
    QByteArray bloque;
};

bool LeeEn(int fd, qint64 desde, qint64 cuantos, QByteArray& salida)
{
    salida.resize(qsizetype(cuantos));
    qint64 hecho = 0;
    while (hecho < cuantos) {
        const ssize_t n = ::pread(fd, salida.data() + hecho, size_t(cuantos - hecho), off_t(desde + hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        hecho += n;
    }
    return true;
}

bool EscribeEn(int fd, qint64 desde, const QByteArray& datos)
{
    qint64 hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t n = ::pwrite(fd, datos.constData() + hecho, size_t(datos.size() - hecho), off_t(desde + hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        hecho += n;
    }
    return true;
}

Instantanea TomaInstantanea(const QString& ruta, qint64 largoCabecera, qint64 largoBloque)
{
    Instantanea i;
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return i;
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0) {
        const qint64 largo = st.st_size;
        i.desdeBloque = qMax(largoCabecera, largo - largoBloque);
        if (LeeEn(fd, 0, qMin(largoCabecera, largo), i.cabecera) &&
            LeeEn(fd, i.desdeBloque, qMax<qint64>(largo - i.desdeBloque, 0), i.bloque))
            i.largo = largo;
    }
    ::close(fd);
    return i;
}

bool Restaura(const QString& ruta, const Instantanea& i)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, off_t(i.largo)) == 0 && EscribeEn(fd, 0, i.cabecera) &&
                    EscribeEn(fd, i.desdeBloque, i.bloque) && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

Fallo ConexionOrvo::Agrega(const QList<ColumnaOrvo>& fila)
{
    if (m_ruta.isEmpty())
        return Fallo::de(Fallo::Generico, QStringLiteral("La conexion con registra.db no esta abierta."));
    Fallo f = AbreArchivo();
    if (f) {
        CierraArchivo();
        return f;
    }
    // An append cut short (a full disk) would leave a table Orvo cannot read,
    // with a count that names a block never written: it is put back as it was.
    const Instantanea antes =
        TomaInstantanea(m_ruta, m_px->px_head->px_headersize, qint64(m_px->px_head->px_maxtablesize) * 1024);
    if (antes.largo < 0) {
        CierraArchivo();
        return Fallo::de(Fallo::Generico, QStringLiteral("No se puede leer registra.db."));
    }
    f = AgregaAlArchivo(fila);
    if (f && m_px->px_stream != nullptr && m_px->px_stream->type == pxfIOFile && m_px->px_stream->s.fp != nullptr)
        __fpurge(m_px->px_stream->s.fp); // what the system refused must not go out at the close
    CierraArchivo();
    if (f && !Restaura(m_ruta, antes))
        f.descripcion += QStringLiteral(" No se pudo dejar registra.db como estaba.");
    return f;
}

Fallo ConexionOrvo::AgregaAlArchivo(const QList<ColumnaOrvo>& fila)
{
    const int n = PX_get_num_fields(m_px);
    pxfield_t* campos = PX_get_fields(m_px);
    if (n <= 0 || campos == nullptr)
        return Fallo::de(Fallo::Generico, QStringLiteral("La tabla registra.db no tiene campos."));

    std::vector<pxval_t> valores(static_cast<size_t>(n));
    std::vector<pxval_t*> punteros(static_cast<size_t>(n));
    std::vector<QByteArray> textos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        valores[i].isnull = 1;
        valores[i].type = campos[i].px_ftype;
        punteros[i] = &valores[i];
    }
    for (const ColumnaOrvo& c : fila) {
        const int i = CampoPorNombre(campos, n, c.nombre);
        if (i < 0)
            return Fallo::de(Fallo::FaltaCampo,
                             QStringLiteral("La tabla registra no tiene el campo %1.").arg(c.nombre));
        if (!c.valor.isValid())
            continue;
        if (const Fallo f = Convierte(campos[i], c.valor, valores[i], textos[i]))
            return f;
    }

    m_ultimoError.clear();
    if (PX_insert_record(m_px, punteros.data()) < 0)
        return Fallo::de(Fallo::Generico, UltimoError(QStringLiteral("No se pudo agregar el registro a registra.db.")));
    // The record must be on disk, and the table whole for Orvo to read, before
    // the clock may be cleared.
    pxstream_t* s = m_px->px_stream;
    if (px_flush(m_px, s) < 0 || (s != nullptr && s->type == pxfIOFile && s->s.fp != nullptr &&
                                  (std::fflush(s->s.fp) != 0 || ::fsync(fileno(s->s.fp)) != 0)))
        return Fallo::de(Fallo::Generico, QStringLiteral("No se pudo grabar registra.db en el disco."));
    return {};
}

QString ConexionOrvo::TextoInsercion(const QList<ColumnaOrvo>& fila)
{
    QStringList nombres;
    QStringList valores;
    for (const ColumnaOrvo& c : fila) {
        nombres << c.nombre;
        if (EsTexto(c.valor))
            valores << QLatin1Char('\'') + c.valor.toString().replace(QLatin1Char('\''), QLatin1String("''")) +
                           QLatin1Char('\'');
        else if (EsLogico(c.valor))
            valores << (c.valor.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else if (!c.valor.isValid())
            valores << QStringLiteral("null");
        else
            valores << TextoNumero(c.valor.toDouble());
    }
    return QStringLiteral("insert into registra (%1) values (%2)")
        .arg(nombres.join(QLatin1Char(',')), valores.join(QLatin1Char(',')));
}

QString BuscaTablaRegistra(const QString& dirOrvo)
{
    if (dirOrvo.isEmpty())
        return {};
    const QDir dir(dirOrvo);
    if (!dir.exists())
        return {};
    const QString exacto = dir.filePath(NombreTabla);
    if (QFileInfo(exacto).isFile())
        return exacto;
    const QFileInfoList archivos = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& fi : archivos)
        if (fi.isFile() && fi.fileName().compare(NombreTabla, Qt::CaseInsensitive) == 0)
            return fi.filePath();
    return {};
}

bool ExisteTablaRegistra(const QString& dirOrvo)
{
    return !BuscaTablaRegistra(dirOrvo).isEmpty();
}

bool ExisteIniOrvo(const QString& dirINIorvo)
{
    return !dirINIorvo.isEmpty() && QFileInfo(dirINIorvo).isFile();
}

Fallo AbreConexionOrvo(const Configuracion& cfg, ConexionOrvo& cnx)
{
    return cnx.Abre(cfg.DirORVO, FilaDeMuestraRegistra(cfg.CompatibleORVO116));
}
