#include "destinos/ConexionVeltra.h"

#include "comun/OcultaSecretos.h"
#include "configuracion/Configuracion.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Splits "k=v;k2={v;2};" into its attributes, keeping braced values whole.
QStringList Atributos(const QString& texto)
{
    QStringList partes;
    QString actual;
    bool enLlaves = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (enLlaves) {
            actual += c;
            if (c == QLatin1Char('}')) {
                if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('}'))
                    actual += texto[++i];
                else
                    enLlaves = false;
            }
        } else if (c == QLatin1Char(';')) {
            partes << actual;
            actual.clear();
        } else {
            if (c == QLatin1Char('{'))
                enLlaves = true;
            actual += c;
        }
    }
    partes << actual;
    return partes;
}

bool EsClave(const QString& atributo, QLatin1String clave)
{
    const int igual = atributo.indexOf(QLatin1Char('='));
    return igual > 0 && atributo.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0;
}

// SQLOLEDB's "Data Source" takes "host,port"; FreeTDS wants them apart.
QString ServidorFreeTds(const QString& fuente)
{
    const int coma = fuente.lastIndexOf(QLatin1Char(','));
    if (coma < 0)
        return QStringLiteral("Server=") + ValorOdbc(fuente.trimmed());
    return QStringLiteral("Server=") + ValorOdbc(fuente.left(coma).trimmed()) + QStringLiteral(";Port=") +
           ValorOdbc(fuente.mid(coma + 1).trimmed());
}

} // namespace

QString ValorOdbc(const QString& valor)
{
    static const QRegularExpression especiales(QStringLiteral("[\\[\\]{}(),;?*=!@]|^\\s|\\s$"));
    if (!valor.contains(especiales))
        return valor;
    QString v = valor;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString TextoParaQodbc(const QString& texto)
{
    const QString t = texto.trimmed();
    const QString mayus = t.toUpper();
    // Texts that QODBC passes unchanged, or turns into a file DSN.
    if (mayus.contains(QLatin1String("DRIVER=")) || mayus.contains(QLatin1String("SERVER=")) ||
        mayus.contains(QLatin1String(".DSN")))
        return t;
    const QStringList partes = Atributos(t);
    qsizetype dsn = -1;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (EsClave(partes[i], QLatin1String("DSN"))) {
            dsn = i;
            break;
        }
    }
    if (dsn < 0)
        return t; // a bare DSN name, maybe with more attributes after it
    QStringList resto = partes;
    const QString atributo = resto.takeAt(dsn);
    QString nombre = atributo.mid(atributo.indexOf(QLatin1Char('=')) + 1).trimmed();
    resto.removeAll(QString());
    resto.prepend(nombre);
    return resto.join(QLatin1Char(';'));
}

ConexionVeltra ArmaConexionVeltra(const Configuracion& cfg, const QString& txtODBC)
{
    ConexionVeltra c;
    switch (cfg.tipoBDVX) {
    case 0:
        // DriverODBC and DirFBVX named the ODBC driver and client library; the
        // Qt driver needs neither. DirVX is "host:path" or a path.
        c.driver = QStringLiteral("QIBASE");
        c.baseDatos = cfg.DirVX;
        c.usuario = cfg.userBD;
        c.clave = cfg.claveBD;
        c.opciones = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
        break;
    case 1:
        c.driver = QStringLiteral("QODBC");
        c.baseDatos = QStringLiteral("Driver={FreeTDS};") + ServidorFreeTds(cfg.DirFBVX) +
                      QStringLiteral(";Database=") + ValorOdbc(cfg.DirVX) + QStringLiteral(";UID=") +
                      ValorOdbc(cfg.userBD) + QStringLiteral(";PWD=") + ValorOdbc(cfg.claveBD) + QLatin1Char(';');
        break;
    case 3:
        c.driver = QStringLiteral("QODBC");
        c.baseDatos = TextoParaQodbc(txtODBC);
        break;
    default:
        // Oracle, and any value outside the four: the typed text plus the user
        // and password. QODBC appends them as ";UID=" and ";PWD=" unquoted.
        c.driver = QStringLiteral("QODBC");
        c.baseDatos = TextoParaQodbc(txtODBC);
        c.usuario = cfg.userBD.isEmpty() ? QString() : ValorOdbc(cfg.userBD);
        c.clave = cfg.claveBD.isEmpty() ? QString() : ValorOdbc(cfg.claveBD);
        break;
    }
    return c;
}

ValorNoAdmitido ValorNoAdmitidoVeltra(const Configuracion& cfg)
{
    if (cfg.tipoBDVX != 1)
        return {};
    // In the order of the text, each with the caption the MS-SQL panel gives its box.
    const struct
    {
        const char* ajuste;
        const char* rotulo;
        const QString& valor;
    } valores[] = {{"DirFBVX", "Servidor MS-SQL Server", cfg.DirFBVX},
                   {"DirVX", "Nombre de la base de datos", cfg.DirVX},
                   {"userBD", "Usuario", cfg.userBD},
                   {"claveBD", "Clave", cfg.claveBD}};
    for (const auto& v : valores) {
        const QString rotulo = QLatin1String(v.rotulo);
        if (v.valor.contains(QLatin1Char('}')))
            return {QLatin1String(v.ajuste),
                    QStringLiteral("El campo '%1' de Veltra Control no puede contener el caracter '}' con MS-SQL "
                                   "Server: el controlador no lo recibe. Verifique.")
                        .arg(rotulo)};
        if (v.valor.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
            return {QLatin1String(v.ajuste),
                    QStringLiteral("El campo '%1' de Veltra Control no puede contener el texto '.dsn' con MS-SQL "
                                   "Server: la conexion lo tomaria por un archivo DSN. Verifique.")
                        .arg(rotulo)};
    }
    return {};
}

QStringList SecretosDe(const ConexionVeltra& c)
{
    // A Firebird database is "host:path"; drivers quote the path alone.
    const QString ruta =
        c.driver == QLatin1String("QIBASE") ? c.baseDatos.mid(c.baseDatos.indexOf(QLatin1Char(':')) + 1) : QString();
    return {c.baseDatos, ruta, c.clave};
}

QString SinSecretos(QString mensaje, const ConexionVeltra& c)
{
    return OcultaSecretos(std::move(mensaje), SecretosDe(c), QStringLiteral("***"));
}
