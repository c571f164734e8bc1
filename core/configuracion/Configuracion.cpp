#include "configuracion/Configuracion.h"

#include "comun/BaseLocal.h"
#include "comun/Dialogos.h"
#include "comun/Formatos.h"
#include "comun/ModoArchivo.h"
#include "comun/Numeros.h"
#include "configuracion/ClaveProtegida.h"
#include "configuracion/EstadoInicio.h"
#include "configuracion/VentanaInicio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <array>
#include <optional>
#include <variant>

namespace {

enum class Tipo
{
    Bandera,
    Entero,
    Cuenta,
    Texto,
    Real
};
// Which texts are stored sealed instead of as they are.
enum class Sello
{
    Ninguno,
    Clave,
    PwdEnTexto
};

using Miembro =
    std::variant<qint16 Configuracion::*, qint32 Configuracion::*, QString Configuracion::*, double Configuracion::*>;

// How a save puts a value into the cfgcomunicacion row.
enum class Grabado
{
    No,
    ComoNumero,
    ComoTexto // the frequency kind has always gone in between quotes
};

// A setting's column in the cfgcomunicacion row. Its reading follows the
// setting's Tipo: a flag is any true value, "integer" and count are 16 and 32
// bits, a text must not be null.
struct Columna
{
    const char* nombre = nullptr; // nullptr: not in the row
    int orden = 0;                // place in the reading and in the update, from 1
    Grabado grabado = Grabado::No;
};

struct Clave
{
    const char* nombre; // the key in Quorvik.dat; nullptr for a setting only the row holds
    Tipo tipo;
    Miembro miembro;
    const char* inicial; // what a new file holds
    int ordenGrabado;    // line of the key in a saved file, from 1
    Sello sello = Sello::Ninguno;
    Columna columna = {};
};

// Every setting of the file and of the cfgcomunicacion row. The 38 keys of
// Quorvik.dat come in the order a new file lists them. A save writes them by
// ordenGrabado, which differs in two places: Origen goes last and formatoTXT
// comes before DirTXT. The loader takes the keys in any order.
//
// Six settings live in both places: Automatico, Frecuencia, CerrarAlEjecutar,
// BorrarManual, ActualizarFechaHora and MinutosDuplicado. The load reads the row
// after the file, so the row's six values replace the file's; a save writes both.
// The last three entries live only in the row.
const std::array<Clave, 41> Claves{{
    {"Automatico",
     Tipo::Bandera,
     &Configuracion::Automatico,
     "0",
     1,
     Sello::Ninguno,
     {"com_automatico", 1, Grabado::ComoNumero}},
    {"Frecuencia",
     Tipo::Cuenta,
     &Configuracion::Frecuencia,
     "10",
     2,
     Sello::Ninguno,
     {"com_frecuencia_cantidad", 5, Grabado::ComoNumero}},
    {"LastDate", Tipo::Texto, &Configuracion::LastDate, "01/01/2008 00:00:00", 3},
    {"LastUser", Tipo::Texto, &Configuracion::LastUser, "0", 4},
    {"LastLogId", Tipo::Texto, &Configuracion::LastLogId, "0", 5},
    {"CerrarAlEjecutar",
     Tipo::Bandera,
     &Configuracion::CerrarAlEjecutar,
     "0",
     6,
     Sello::Ninguno,
     {"com_cerrarautomatico", 3, Grabado::ComoNumero}},
    {"BorrarManual",
     Tipo::Bandera,
     &Configuracion::BorrarManual,
     "0",
     7,
     Sello::Ninguno,
     {"com_borrar", 2, Grabado::ComoNumero}},
    {"ActualizarFechaHora",
     Tipo::Bandera,
     &Configuracion::ActualizarFechaHora,
     "0",
     8,
     Sello::Ninguno,
     {"com_fecha", 8, Grabado::ComoNumero}},
    {"MinutosDuplicado",
     Tipo::Entero,
     &Configuracion::MinutosDuplicado,
     "0",
     9,
     Sello::Ninguno,
     {"com_minutos_duplicado", 9, Grabado::ComoNumero}},
    {"DigitosTarjeta", Tipo::Entero, &Configuracion::DigitosTarjeta, "5", 10},
    {"FormatoFecha", Tipo::Entero, &Configuracion::FormatoFecha, "0", 11},
    {"ArchivoPen", Tipo::Texto, &Configuracion::ArchivoPen, "", 12},
    {"DirQuorvikBD", Tipo::Texto, &Configuracion::DirQuorvikBD, "App.Path", 13},
    {"Origen", Tipo::Entero, &Configuracion::Origen, "0", 38},
    {"Transaccion", Tipo::Real, &Configuracion::Transaccion, "0", 14},
    {"EventoFijo", Tipo::Bandera, &Configuracion::EventoFijo, "0", 15},
    {"LinkORVO", Tipo::Bandera, &Configuracion::LinkORVO, "0", 16},
    {"DirORVO", Tipo::Texto, &Configuracion::DirORVO, "C:\\ORVOWP\\BASE", 17},
    {"DirINIorvo", Tipo::Texto, &Configuracion::DirINIorvo, "C:\\WINDOWS\\Orvowpro.ini", 18},
    {"CompatibleORVO116", Tipo::Bandera, &Configuracion::CompatibleORVO116, "0", 19},
    {"debugORVO", Tipo::Bandera, &Configuracion::debugORVO, "0", 20},
    {"borrarORVO", Tipo::Bandera, &Configuracion::borrarORVO, "0", 21},
    {"LinkQ73", Tipo::Bandera, &Configuracion::LinkQ73, "0", 22},
    {"DirQ73", Tipo::Texto, &Configuracion::DirQ73, "C:\\Q73Win", 23},
    {"borrarQ73", Tipo::Bandera, &Configuracion::borrarQ73, "0", 24},
    {"LinkTXT", Tipo::Bandera, &Configuracion::LinkTXT, "0", 25},
    {"DirTXT", Tipo::Texto, &Configuracion::DirTXT, "", 27},
    {"formatoTXT", Tipo::Entero, &Configuracion::formatoTXT, "0", 26},
    {"LinkVX", Tipo::Bandera, &Configuracion::LinkVX, "0", 28},
    {"DirVX", Tipo::Texto, &Configuracion::DirVX, "C:\\veltra\\veltracontrol\\veltra.fdb", 29},
    {"DirFBVX", Tipo::Texto, &Configuracion::DirFBVX, "C:\\Archivos de programa\\FireBird2\\bin\\fbclient.dll", 30},
    {"DriverODBC", Tipo::Texto, &Configuracion::DriverODBC, "Firebird/InterBase(r) driver", 31},
    {"AliasODBC", Tipo::Texto, &Configuracion::AliasODBC, "Quorvik", 32, Sello::PwdEnTexto},
    {"debugVX", Tipo::Bandera, &Configuracion::debugVX, "0", 33},
    {"borrarVX", Tipo::Bandera, &Configuracion::borrarVX, "0", 34},
    {"tipoBDVX", Tipo::Entero, &Configuracion::tipoBDVX, "0", 35},
    {"userBD", Tipo::Texto, &Configuracion::userBD, "SYSDBA", 36},
    {"claveBD", Tipo::Texto, &Configuracion::claveBD, ClaveBDPredeterminada, 37, Sello::Clave},
    {nullptr,
     Tipo::Entero,
     &Configuracion::FrecuenciaTipo,
     nullptr,
     0,
     Sello::Ninguno,
     {"com_frecuencia_tipo", 4, Grabado::ComoTexto}},
    {nullptr, Tipo::Texto, &Configuracion::InicioComunicacion, nullptr, 0, Sello::Ninguno, {"com_inicio", 6}},
    {nullptr, Tipo::Texto, &Configuracion::FinComunicacion, nullptr, 0, Sello::Ninguno, {"com_fin", 7}},
}};

const Clave* BuscaClave(const QString& nombre)
{
    for (const Clave& c : Claves)
        if (c.nombre && nombre == QLatin1String(c.nombre))
            return &c;
    return nullptr;
}

QList<const Clave*> OrdenDeCreacion()
{
    QList<const Clave*> orden;
    for (const Clave& c : Claves)
        if (c.nombre)
            orden.append(&c);
    return orden;
}

QList<const Clave*> OrdenDeLaFila()
{
    QList<const Clave*> orden;
    for (const Clave& c : Claves)
        if (c.columna.nombre)
            orden.append(&c);
    std::sort(orden.begin(), orden.end(),
              [](const Clave* a, const Clave* b) { return a->columna.orden < b->columna.orden; });
    return orden;
}

QList<const Clave*> OrdenDeGrabado()
{
    QList<const Clave*> orden = OrdenDeCreacion();
    std::sort(orden.begin(), orden.end(),
              [](const Clave* a, const Clave* b) { return a->ordenGrabado < b->ordenGrabado; });
    return orden;
}

// The general number text of a real: C-locale digits, an exponent only for very
// large or small values.
QString NumeroGeneral(double v)
{
    return QString::number(v, 'g', 15).replace(QLatin1Char('e'), QLatin1Char('E'));
}

// The failure of a setting whose value does not read, named in the text.
Fallo FalloDelAjuste(Numeros::Lectura lectura, const char* nombre, const char* queNoEs = "un numero")
{
    return Numeros::FalloDeLectura(lectura, QLatin1String(nombre), Numeros::Redaccion::DeAjuste, queNoEs);
}

// A whole number of the given range, blanks around it allowed; decimals are no
// whole number.
Fallo EnteroDeTexto(const QString& texto, Numeros::Rango rango, const char* nombre, qint64& valor)
{
    return FalloDelAjuste(Numeros::EnteroExacto(texto, rango, valor), nombre, "un numero entero");
}

Fallo AsignaValor(const Clave& c, const QString& valor, Configuracion& cfg)
{
    switch (c.tipo) {
    case Tipo::Bandera:
    case Tipo::Entero: {
        qint64 n = 0;
        if (const Fallo f = EnteroDeTexto(valor, Numeros::Rango16, c.nombre, n))
            return f;
        cfg.*std::get<qint16 Configuracion::*>(c.miembro) = qint16(n);
        return {};
    }
    case Tipo::Cuenta: {
        // Never fails on text: the leading number, or 0.
        qint64 n = 0;
        if (const Fallo f = FalloDelAjuste(Numeros::InicialLejosDeCero(valor, Numeros::Rango32, n), c.nombre))
            return f;
        cfg.*std::get<qint32 Configuracion::*>(c.miembro) = qint32(n);
        return {};
    }
    case Tipo::Real: {
        if (!Numeros::EsNumero(valor))
            return FalloDelAjuste(Numeros::Lectura::NoEsNumero, c.nombre);
        cfg.*std::get<double Configuracion::*>(c.miembro) = valor.trimmed().toDouble();
        return {};
    }
    case Tipo::Texto: {
        QString& destino = cfg.*std::get<QString Configuracion::*>(c.miembro);
        const QString nombre = QLatin1String(c.nombre);
        switch (c.sello) {
        case Sello::Ninguno:
            destino = valor;
            break;
        case Sello::Clave:
            destino = ClaveProtegida::Abre(valor, nombre, &cfg.claveBDIlegible);
            break;
        case Sello::PwdEnTexto:
            destino = ClaveProtegida::AbrePwd(valor, nombre, &cfg.AliasODBCIlegibles);
            break;
        }
        return {};
    }
    }
    return {};
}

Fallo ValorDelArchivo(const Clave& c, const Configuracion& cfg, QString& valor)
{
    switch (c.tipo) {
    case Tipo::Bandera:
    case Tipo::Entero:
        valor = QString::number(cfg.*std::get<qint16 Configuracion::*>(c.miembro));
        return {};
    case Tipo::Cuenta:
        valor = QString::number(cfg.*std::get<qint32 Configuracion::*>(c.miembro));
        return {};
    case Tipo::Real:
        valor = NumeroGeneral(cfg.*std::get<double Configuracion::*>(c.miembro));
        return {};
    case Tipo::Texto: {
        const QString& texto = cfg.*std::get<QString Configuracion::*>(c.miembro);
        switch (c.sello) {
        case Sello::Ninguno:
            valor = texto;
            return {};
        case Sello::Clave:
            if (texto.isEmpty() && !cfg.claveBDIlegible.isEmpty()) {
                valor = cfg.claveBDIlegible;
                return {};
            }
            return ClaveProtegida::Protege(texto, valor);
        case Sello::PwdEnTexto:
            return ClaveProtegida::ProtegePwd(texto, valor, cfg.AliasODBCIlegibles);
        }
    }
    }
    return {};
}

// One line of the file, without its CR LF. A value holding a comma goes between
// double quotes with its key, since the loader reads a quoted item whole. A value
// the loader could not give back unchanged is refused rather than written.
Fallo LineaDelArchivo(const Clave& c, const Configuracion& cfg, QString& linea)
{
    QString valor;
    if (const Fallo f = ValorDelArchivo(c, cfg, valor))
        return f;
    const bool coma = valor.contains(QLatin1Char(','));
    if (valor.contains(QLatin1Char('\r')) || valor.contains(QLatin1Char('\n')) ||
        (coma && valor.contains(QLatin1Char('"'))))
        return Fallo::de(
            ErrorEjecucion::ErrorDeAcceso,
            QStringLiteral("El valor de %1 no se puede guardar en Quorvik.dat.").arg(QLatin1String(c.nombre)));
    linea = QLatin1String(c.nombre) + QLatin1Char('=') + valor;
    if (coma)
        linea = QLatin1Char('"') + linea + QLatin1Char('"');
    return {};
}

// Writes the whole file aside and moves it over the old one, so a failed write
// never leaves a truncated Quorvik.dat behind.
Fallo EscribeArchivo(const QString& carpeta, const Configuracion& cfg, const QList<const Clave*>& orden)
{
    QByteArray bytes;
    for (const Clave* c : orden) {
        QString linea;
        if (const Fallo f = LineaDelArchivo(*c, cfg, linea))
            return f;
        bytes += Formatos::A1252(linea) + "\r\n";
    }
    if (!QFileInfo(carpeta).isDir())
        return Fallo::de(ErrorEjecucion::FaltaCarpeta, QStringLiteral("No se encontro la ruta de acceso."));
    QSaveFile f(RutaArchivoConfiguracion(carpeta));
    if (!AbreArchivoPropio(f) || f.write(bytes) != bytes.size() || !f.commit()) {
        const QString d = f.errorString();
        f.cancelWriting();
        return Fallo::de(ErrorEjecucion::ErrorDeAcceso, QStringLiteral("No se pudo escribir Quorvik.dat: %1").arg(d));
    }
    return {};
}

struct Item
{
    QString texto;
    int linea; // where it begins, from 1
};

// The items of the file as the old sequential reader gave them: leading blanks
// and empty lines skipped; a quoted item runs to the next quote (whatever
// follows it up to a comma or the line's end is dropped); any other item runs to
// a comma or the line's end.
QList<Item> ItemsDelArchivo(const QString& texto)
{
    QList<Item> items;
    int linea = 1;
    qsizetype contadoHasta = 0;
    // The line of position i, counting the line ends passed since the last call.
    auto lineaDe = [&](qsizetype i) {
        for (; contadoHasta < i; ++contadoHasta)
            if (texto[contadoHasta] == QLatin1Char('\n'))
                ++linea;
        return linea;
    };
    const qsizetype n = texto.size();
    auto esFinDeItem = [&](qsizetype i) {
        const QChar c = texto[i];
        return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (texto[i] == QLatin1Char(' ') || texto[i] == QLatin1Char('\t') ||
                         texto[i] == QLatin1Char('\r') || texto[i] == QLatin1Char('\n')))
            ++i;
        if (i >= n)
            break;
        if (texto[i] == QLatin1Char('"')) {
            qsizetype fin = texto.indexOf(QLatin1Char('"'), i + 1);
            if (fin < 0)
                fin = n;
            items.append({texto.mid(i + 1, fin - i - 1), lineaDe(i)});
            i = fin + 1;
            while (i < n && !esFinDeItem(i))
                ++i;
        } else {
            qsizetype fin = i;
            while (fin < n && !esFinDeItem(fin))
                ++fin;
            items.append({texto.mid(i, fin - i), lineaDe(i)});
            i = fin;
        }
        if (i < n && texto[i] == QLatin1Char(','))
            ++i;
    }
    return items;
}

// A NUL in a key or a value is a damaged file: read on, it would cut a path
// where the system takes it, or hide a key in silence. The box shows the NULs
// as "<NUL>", and only the key of a setting that holds a password.
Fallo FalloDeNul(const Item& it, LineaConfiguracion* donde)
{
    const QChar nul(u'\0');
    if (donde) {
        QString visible = it.texto;
        visible.replace(nul, QStringLiteral("<NUL>"));
        const QString sinNul = QString(it.texto).remove(nul);
        for (const Clave& c : Claves)
            if (c.nombre && c.sello != Sello::Ninguno && sinNul.startsWith(QLatin1String(c.nombre)))
                visible = QLatin1String(c.nombre);
        // A quoted item may run over several lines: the NUL's own one counts.
        const int linea = it.linea + int(it.texto.left(it.texto.indexOf(nul)).count(QLatin1Char('\n')));
        *donde = {linea, visible};
    }
    return Fallo::de(ErrorEjecucion::ErrorDeAcceso, QStringLiteral("La linea tiene un caracter nulo."));
}

bool EsVerdadero(const QVariant& v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    const std::optional<double> n = Numeros::Decimal(t);
    return n && *n != 0.0;
}

Fallo EnteroDeColumna(const QVariant& v, Numeros::Rango rango, const char* nombre, qint64& valor)
{
    if (v.isNull())
        return Fallo::de(ErrorEjecucion::UsoNoValidoDeNulo, QStringLiteral("%1 es nulo.").arg(QLatin1String(nombre)));
    return FalloDelAjuste(Numeros::ParDeDecimal(v.toString(), rango, valor), nombre);
}

// Reads the first row column by column; a failure leaves the columns read before
// it in place.
Fallo LeeFila(const QSqlDatabase& db, Configuracion& cfg)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select * from cfgcomunicacion")))
        return FalloSql(q.lastError());
    if (!q.next()) {
        if (q.lastError().isValid())
            return FalloSql(q.lastError());
        return Fallo::de(ErrorEjecucion::SinFilaActual,
                         QStringLiteral("La tabla cfgcomunicacion no tiene ninguna fila."));
    }
    const QSqlRecord registro = q.record();
    for (const Clave* c : OrdenDeLaFila()) {
        const char* columna = c->columna.nombre;
        const int i = registro.indexOf(QLatin1String(columna));
        if (i < 0)
            return Fallo::de(Fallo::FaltaCampo,
                             QStringLiteral("No se encuentra el campo %1.").arg(QLatin1String(columna)));
        const QVariant v = q.value(i);
        qint64 n = 0;
        switch (c->tipo) {
        case Tipo::Bandera:
            cfg.*std::get<qint16 Configuracion::*>(c->miembro) = EsVerdadero(v) ? 1 : 0;
            break;
        case Tipo::Entero:
            if (const Fallo f = EnteroDeColumna(v, Numeros::Rango16, columna, n))
                return f;
            cfg.*std::get<qint16 Configuracion::*>(c->miembro) = qint16(n);
            break;
        case Tipo::Cuenta:
            if (const Fallo f = EnteroDeColumna(v, Numeros::Rango32, columna, n))
                return f;
            cfg.*std::get<qint32 Configuracion::*>(c->miembro) = qint32(n);
            break;
        case Tipo::Texto:
            if (v.isNull())
                return Fallo::de(ErrorEjecucion::UsoNoValidoDeNulo,
                                 QStringLiteral("%1 es nulo.").arg(QLatin1String(columna)));
            cfg.*std::get<QString Configuracion::*>(c->miembro) = v.toString();
            break;
        case Tipo::Real:
            Q_UNREACHABLE(); // no row column holds one
        }
    }
    return {};
}

// The value a save puts into a setting's column: a flag is true only when it is 1.
QVariant ValorDeLaFila(const Clave& c, const Configuracion& cfg)
{
    qint64 n = 0;
    switch (c.tipo) {
    case Tipo::Bandera:
        return cfg.*std::get<qint16 Configuracion::*>(c.miembro) == 1 ? 1 : 0;
    case Tipo::Entero:
        n = cfg.*std::get<qint16 Configuracion::*>(c.miembro);
        break;
    case Tipo::Cuenta:
        n = cfg.*std::get<qint32 Configuracion::*>(c.miembro);
        break;
    case Tipo::Texto:
    case Tipo::Real:
        Q_UNREACHABLE(); // no saved column holds one
    }
    return c.columna.grabado == Grabado::ComoTexto ? QVariant(QString::number(n)) : QVariant(n);
}

// The columns of the row a save writes; the rest are set elsewhere.
Fallo GrabaFila(const QSqlDatabase& db, const Configuracion& cfg)
{
    QStringList asignaciones;
    QVariantList valores;
    for (const Clave* c : OrdenDeLaFila()) {
        if (c->columna.grabado == Grabado::No)
            continue;
        asignaciones << QLatin1String(c->columna.nombre) + QStringLiteral(" = ?");
        valores << ValorDeLaFila(*c, cfg);
    }
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("update cfgcomunicacion set ") + asignaciones.join(QStringLiteral(", "))))
        return FalloSql(q.lastError());
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return FalloSql(q.lastError());
    return {};
}

} // namespace

bool ClaveVeltraIlegible(const Configuracion& cfg, const QString& txtODBC)
{
    const bool clave = cfg.claveBD.isEmpty() && !cfg.claveBDIlegible.isEmpty();
    const bool pwd = !ClaveProtegida::SellosPendientes(txtODBC, cfg.AliasODBCIlegibles).isEmpty();
    switch (cfg.tipoBDVX) {
    case 0:
    case 1:
        return clave;
    case 3:
        return pwd;
    default:
        return clave || pwd;
    }
}

QString AvisoClaveIlegible()
{
    return QStringLiteral("La clave de Veltra Control fue protegida por otra cuenta de usuario u otro equipo. "
                          "Debe escribirla de nuevo y grabar.");
}

Configuracion ConfiguracionPredeterminada()
{
    Configuracion cfg;
    for (const Clave& c : Claves) {
        if (!c.inicial)
            continue; // only the row holds it
        // The defaults are the program's own; they always convert.
        const Fallo f = AsignaValor(c, QLatin1String(c.inicial), cfg);
        Q_ASSERT(!f);
    }
    return cfg;
}

QString RutaArchivoConfiguracion(const QString& carpetaPrograma)
{
    return QDir(carpetaPrograma).filePath(QStringLiteral("Quorvik.dat"));
}

Fallo CreaConfiguracion(const QString& carpetaPrograma)
{
    return EscribeArchivo(carpetaPrograma, ConfiguracionPredeterminada(), OrdenDeCreacion());
}

Fallo LeeArchivoConfiguracion(const QString& ruta, Configuracion& cfg, LineaConfiguracion* donde)
{
    cfg.LastLogId.clear();
    cfg.Transaccion = 0;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return Fallo::de(ErrorEjecucion::ArchivoNoEncontrado,
                         QStringLiteral("No se pudo leer Quorvik.dat: %1").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    const QList<Item> items = ItemsDelArchivo(Formatos::De1252(bytes.mid(Formatos::LargoMarcaUtf8(bytes))));
    for (const Item& it : items) {
        const QString& item = it.texto;
        if (item.contains(QChar(u'\0')))
            return FalloDeNul(it, donde);
        // Only the first "=" separates: connection texts hold more of them.
        const qsizetype igual = item.indexOf(QLatin1Char('='));
        const Clave* c = BuscaClave(igual < 0 ? item : item.left(igual));
        if (!c)
            continue;
        Fallo e;
        if (igual < 0)
            e = Fallo::de(ErrorEjecucion::SubindiceFuera,
                          QStringLiteral("Falta \"=\" en la linea de %1.").arg(QLatin1String(c->nombre)));
        else
            e = AsignaValor(*c, item.mid(igual + 1), cfg);
        if (e) {
            // Only keys of numbers and a bare key fail, so the line holds no password.
            if (donde)
                *donde = {it.linea, item};
            return e;
        }
    }
    if (cfg.LastLogId.isEmpty())
        cfg.LastLogId = QStringLiteral("44000");
    return {};
}

Fallo LeeConfiguracion(EstadoInicio& estado, Dialogos& dialogos, VentanaInicio& ventana)
{
    Configuracion& cfg = estado.cfg;
    const QString ruta = RutaArchivoConfiguracion(estado.carpetaPrograma);
    LineaConfiguracion donde;
    if (const Fallo f = LeeArchivoConfiguracion(ruta, cfg, &donde)) {
        // Start-up ends here all the same; a desktop user must learn why.
        QString texto = QStringLiteral("No se puede leer el archivo de configuracion ") +
                        QDir::toNativeSeparators(ruta) + QLatin1Char('.');
        if (donde.numero > 0)
            texto += QStringLiteral("\nLinea %1: %2").arg(donde.numero).arg(donde.texto);
        texto += QStringLiteral("\nMotivo: ") + TextoFallo(f) + QStringLiteral("\nEl programa se cerrara.");
        dialogos.Mensaje(texto, QString(), Dialogos::Botones::Aceptar, Dialogos::Icono::Critico);
        return f;
    }

    std::optional<ConexionLocal> conexion;
    conexion.emplace(cfg.DirQuorvikBD);
    if (const Fallo f = conexion->Abre()) {
        if (f.numero != Fallo::Generico) {
            dialogos.Mensaje(TextoFallo(f));
            return {};
        }
        const auto r = dialogos.Mensaje(
            QStringLiteral(
                "La ruta de acceso a la base de datos es incorrecta. Desea ayuda para realizar la busqueda?"),
            QStringLiteral("Conexion con la Base de Datos"), Dialogos::Botones::SiNo, Dialogos::Icono::Advertencia);
        if (r != Dialogos::Respuesta::Si)
            return {};
        estado.RutaElegida.clear();
        estado.RutaElegida = dialogos.MuestraFrmODBC();
        if (estado.RutaElegida.isEmpty())
            return {};
        cfg.DirQuorvikBD = estado.RutaElegida;
        ventana.EscribeDirQuorvik(cfg.DirQuorvikBD);
        conexion.emplace(cfg.DirQuorvikBD);
        if (const Fallo otra = conexion->Abre())
            return otra;
        dialogos.Mensaje(QStringLiteral("Se establecio la conexion con el origen de datos correctamente"));
    }
    if (const Fallo f = LeeFila(conexion->Db(), cfg))
        dialogos.Mensaje(TextoFallo(f));
    return {};
}

Fallo GrabaConfiguracion(Configuracion& cfg, const QString& carpetaPrograma, Dialogos& dialogos)
{
    if (cfg.Frecuencia > 65534)
        cfg.Frecuencia = 65000;
    if (const Fallo f = EscribeArchivo(carpetaPrograma, cfg, OrdenDeGrabado()))
        return f;
    // A password typed over a kept seal has now replaced it in the file.
    if (!cfg.claveBD.isEmpty())
        cfg.claveBDIlegible.clear();
    cfg.AliasODBCIlegibles = ClaveProtegida::SellosPendientes(cfg.AliasODBC, cfg.AliasODBCIlegibles);

    ConexionLocal conexion(cfg.DirQuorvikBD);
    Fallo f = conexion.Abre();
    if (!f)
        f = GrabaFila(conexion.Db(), cfg);
    if (f)
        dialogos.Mensaje(TextoFallo(f));
    return {};
}

std::optional<qint16> DigitosTarjetaValidos(const QString& texto)
{
    const QString t = texto.trimmed();
    qint64 digitos = 0;
    // The least is checked before rounding: 2.6 is refused although it rounds to 3.
    if (Numeros::ParDeTexto(t, Numeros::Rango16, digitos) != Numeros::Lectura::Bien || Numeros::NumeroInicial(t) < 3)
        return std::nullopt;
    return qint16(digitos);
}

bool FrecuenciaValida(const QString& texto)
{
    return Numeros::EsNumero(texto);
}

bool MinutosDuplicadoValidos(const QString& texto, qint16 minutos)
{
    qint64 leidos = 0;
    return Numeros::ParDeTexto(texto, Numeros::Rango16, leidos) == Numeros::Lectura::Bien && minutos >= 0 &&
           minutos <= 15;
}
