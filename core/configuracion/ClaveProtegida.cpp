/*
 * Seals passwords with libsodium's secretbox and opens them again, as whole values or as the Pwd
 * parts of a connection text. Sealing and opening both rebuild the key on each call, by hashing
 * the machine id under a secret read from the user's configuration folder. The functions for
 * connection texts share one parser, so entry i of a list of seals stands for the i-th Pwd part;
 * that holds only while the parts keep their order.
 */
#include "configuracion/ClaveProtegida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <sodium.h>

Q_LOGGING_CATEGORY(lcClave, "quorvik.clave")

namespace ClaveProtegida {

namespace {

// This prefix alone decides whether a stored value is taken as sealed.
const QLatin1String Marca("QVK1:");
// crypto_generichash takes keys of 16 to 64 bytes, so this must stay in that range. Another length
// would make the secret files already written count as damaged.
constexpr int LargoSecreto = 32;

QString CarpetaSecreto()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is passed over, so the secret's place does not hang on the working
    // directory.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quorvik");
}

bool IniciaSodio()
{
    // sodium_init gives 1 when it has run before, so repeated calls succeed; only -1 is a failure.
    return sodium_init() >= 0;
}

// Reads the per-user secret, making it on first use. A half-written secret would
// lock every password out for good, so it is written aside and moved into place;
// the move never replaces a secret another process made meanwhile.
Fallo Secreto(QByteArray& secreto)
{
    const QString carpeta = CarpetaSecreto();
    const QString ruta = carpeta + QStringLiteral("/secreto");
    if (!QFileInfo::exists(ruta)) {
        if (!QFileInfo::exists(carpeta)) {
            if (!QDir().mkpath(carpeta))
                return Fallo::de(Fallo::Generico,
                                 QStringLiteral("No se pudo crear la carpeta de la clave del usuario."));
            QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QByteArray nuevo(LargoSecreto, '\0');
        randombytes_buf(nuevo.data(), size_t(nuevo.size()));
        // The random suffix keeps two processes from sharing a temporary file, and NewOnly refuses
        // a name already taken.
        const QString temporal = ruta + QStringLiteral(".%1.tmp").arg(randombytes_random(), 8, 16, QLatin1Char('0'));
        QFile f(temporal);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            f.write(nuevo) != nuevo.size() || !f.flush()) {
            f.close();
            QFile::remove(temporal);
            return Fallo::de(Fallo::Generico, QStringLiteral("No se pudo crear la clave del usuario."));
        }
        f.close();
        sodium_memzero(nuevo.data(), size_t(nuevo.size()));
        // A failed move is not reported here. If another process made the secret first, the read
        // below takes that one; if there is none, the open below fails.
        if (!QFile::rename(temporal, ruta))
            QFile::remove(temporal);
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return Fallo::de(Fallo::Generico, QStringLiteral("No se pudo leer la clave del usuario."));
    // One byte more than needed is asked for, so a file that is too long gives 33 bytes and is
    // refused instead of being cut to 32.
    secreto = f.read(LargoSecreto + 1);
    if (secreto.size() != LargoSecreto)
        return Fallo::de(Fallo::Generico, QStringLiteral("La clave del usuario esta danada."));
    return {};
}

QByteArray IdMaquina()
{
    QFile f(QStringLiteral("/etc/machine-id"));
    if (f.open(QIODevice::ReadOnly))
        return f.readAll().trimmed();
    qCWarning(lcClave) << "no se encuentra /etc/machine-id; la clave depende solo del usuario";
    // An empty id still yields a key, but a different one: values sealed while the id was readable
    // do not open without it.
    return {};
}

Fallo Llave(QByteArray& llave)
{
    // This comes before Secreto, which draws random bytes from the library.
    if (!IniciaSodio())
        return Fallo::de(Fallo::Generico, QStringLiteral("No se pudo iniciar libsodium."));
    QByteArray secreto;
    if (const Fallo f = Secreto(secreto))
        return f;
    const QByteArray maquina = IdMaquina();
    llave.resize(crypto_secretbox_KEYBYTES);
    // The secret is the hash key and the machine id the message, so the id may be empty while the
    // secret must have its full length.
    crypto_generichash(reinterpret_cast<unsigned char*>(llave.data()), size_t(llave.size()),
                       reinterpret_cast<const unsigned char*>(maquina.constData()), size_t(maquina.size()),
                       reinterpret_cast<const unsigned char*>(secreto.constData()), size_t(secreto.size()));
    sodium_memzero(secreto.data(), size_t(secreto.size()));
    return {};
}

// Opens a sealed value; false when it cannot be opened.
bool AbreSellado(const QString& guardada, QString& clara)
{
    const QByteArray hex = guardada.mid(Marca.size()).toLatin1();
    const QByteArray caja = QByteArray::fromHex(hex);
    // fromHex skips characters that are not hex digits, so turning the bytes back into hex shows
    // up any it dropped. The size check keeps the text length below from going negative: 24 bytes
    // of nonce and 16 of MAC are the least.
    if (caja.toHex() != hex.toLower() || caja.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    QByteArray llave;
    if (Llave(llave))
        return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(caja.constData());
    const auto* cifrado = nonce + crypto_secretbox_NONCEBYTES;
    // The length counts the MAC and the encrypted text together, as Protege lays them out after
    // the nonce.
    const qsizetype largo = caja.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray texto(largo - qsizetype(crypto_secretbox_MACBYTES), '\0');
    const bool ok =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(texto.data()), cifrado, (unsigned long long)largo,
                                   nonce, reinterpret_cast<const unsigned char*>(llave.constData())) == 0;
    sodium_memzero(llave.data(), size_t(llave.size()));
    // The caller's text is touched only when the MAC matches.
    if (ok)
        clara = QString::fromUtf8(texto);
    sodium_memzero(texto.data(), size_t(texto.size()));
    return ok;
}

// One attribute value of an ODBC connection text, as positions in the text.
struct Valor
{
    // First position after "=".
    qsizetype inicio;
    // Position of the closing ";" or the text's length; equal to inicio for an empty value.
    qsizetype fin;
};

// The values of every Pwd attribute. Braced values ({...}, "}}" inside) may hold
// ";", so every attribute is walked, not only the one we want.
QList<Valor> ValoresPwd(const QString& texto)
{
    QList<Valor> valores;
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n) {
        const qsizetype igual = texto.indexOf(QLatin1Char('='), i);
        const qsizetype puntoYComa = texto.indexOf(QLatin1Char(';'), i);
        // A part with no "=" before its ";" has no value and is stepped over.
        if (igual < 0 || (puntoYComa >= 0 && puntoYComa < igual)) {
            if (puntoYComa < 0)
                break;
            i = puntoYComa + 1;
            continue;
        }
        const QString palabra = texto.mid(i, igual - i).trimmed();
        qsizetype j = igual + 1;
        // In "DSN=x;Pwd={a;b}}c};UID=u" the value runs from 10 to 18: the inner ";" and the "}}"
        // do not end it, and the braces belong to it.
        if (j < n && texto[j] == QLatin1Char('{')) {
            ++j;
            while (j < n) {
                if (texto[j] == QLatin1Char('}')) {
                    if (j + 1 < n && texto[j + 1] == QLatin1Char('}')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            // Whatever stands between the closing brace and the next ";" counts as part of the
            // value too.
            const qsizetype fin = texto.indexOf(QLatin1Char(';'), j);
            j = fin < 0 ? n : fin;
        } else {
            const qsizetype fin = texto.indexOf(QLatin1Char(';'), j);
            j = fin < 0 ? n : fin;
        }
        if (palabra.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0)
            valores.append({igual + 1, j});
        i = j + 1;
    }
    return valores;
}

} // namespace

bool EstaProtegida(const QString& guardada)
{
    return guardada.startsWith(Marca);
}

Fallo Protege(const QString& clara, QString& guardada)
{
    // Returning before Llave means that saving an empty password neither needs nor creates the
    // user's secret.
    if (clara.isEmpty()) {
        guardada.clear();
        return {};
    }
    QByteArray llave;
    if (const Fallo f = Llave(llave))
        return f;
    QByteArray texto = clara.toUtf8();
    // Nonce, MAC and encrypted text in one block: a password of 6 bytes takes 24 + 16 + 6 = 46
    // bytes, stored as the marker and 92 hex digits.
    QByteArray caja(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + texto.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(caja.data());
    // A nonce must not repeat under the same key, so each seal draws a new one; the same password
    // sealed twice gives two different texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(texto.constData()), (unsigned long long)texto.size(),
                          nonce, reinterpret_cast<const unsigned char*>(llave.constData()));
    sodium_memzero(llave.data(), size_t(llave.size()));
    sodium_memzero(texto.data(), size_t(texto.size()));
    guardada = Marca + QString::fromLatin1(caja.toHex());
    return {};
}

QString Abre(const QString& guardada, const QString& nombre, QString* ilegible)
{
    // Cleared first, so a seal left from an earlier call is not taken for this value's.
    if (ilegible)
        ilegible->clear();
    if (!EstaProtegida(guardada))
        return guardada;
    QString clara;
    if (AbreSellado(guardada, clara))
        return clara;
    if (ilegible)
        *ilegible = guardada;
    qCWarning(lcClave).noquote() << QStringLiteral("%1: el valor protegido no se puede abrir con la clave de este "
                                                   "usuario en este equipo; se toma vacio.")
                                        .arg(nombre);
    return {};
}

Fallo ProtegePwd(const QString& texto, QString& guardado, const QStringList& ilegibles)
{
    QString salida = texto;
    const QList<Valor> valores = ValoresPwd(texto);
    const QStringList pendientes = SellosPendientes(texto, ilegibles);
    // From the end, so the earlier positions stay valid.
    for (qsizetype i = valores.size() - 1; i >= 0; --i) {
        const Valor& v = valores[i];
        // The list is empty or has one entry per Pwd part; value() gives an empty text when there
        // is none, and the part is then sealed anew.
        QString sellado = pendientes.value(i);
        if (sellado.isEmpty())
            if (const Fallo f = Protege(texto.mid(v.inicio, v.fin - v.inicio), sellado))
                return f;
        salida.replace(v.inicio, v.fin - v.inicio, sellado);
    }
    // Set only once every part is done, so a failure leaves the caller's text as it was.
    guardado = salida;
    return {};
}

QString AbrePwd(const QString& guardado, const QString& nombre, QStringList* ilegibles)
{
    QString salida = guardado;
    const QList<Valor> valores = ValoresPwd(guardado);
    QStringList sellos(valores.size());
    for (qsizetype i = valores.size() - 1; i >= 0; --i) {
        const Valor& v = valores[i];
        // The value is read from the untouched input while the replacement goes into the copy;
        // going backwards keeps both in step.
        salida.replace(v.inicio, v.fin - v.inicio, Abre(guardado.mid(v.inicio, v.fin - v.inicio), nombre, &sellos[i]));
    }
    if (ilegibles) {
        // When every part opened, the list is emptied instead of holding blank entries, which
        // SellosPendientes takes as nothing to keep.
        if (sellos.join(QString()).isEmpty())
            sellos.clear();
        *ilegibles = sellos;
    }
    return salida;
}

QStringList SellosPendientes(const QString& texto, const QStringList& ilegibles)
{
    QStringList pendientes;
    if (ilegibles.isEmpty())
        return pendientes;
    const QList<Valor> valores = ValoresPwd(texto);
    bool alguno = false;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const Valor& v = valores[i];
        // "Pwd=" keeps its seal, while "Pwd=x" drops it; "Pwd={}" counts as filled, since its
        // value is two characters long.
        const QString sello = v.fin == v.inicio ? ilegibles.value(i) : QString();
        alguno = alguno || !sello.isEmpty();
        pendientes.append(sello);
    }
    // With no seal left to write back the result is an empty list, so callers can test it with
    // isEmpty().
    if (!alguno)
        pendientes.clear();
    return pendientes;
}

} // namespace ClaveProtegida
