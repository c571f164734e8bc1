#include "reloj/ControlZk.h"

#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "comun/Numeros.h"
#include "reloj/AtencionPorTramos.h"
#include "reloj/EnlaceFlujo.h"
#include "reloj/EnlaceUdp.h"
#include "reloj/ProtocoloZk.h"
#include "reloj/SesionZk.h"

#include <QHash>
#include <QHostAddress>
#include <algorithm>

using namespace ProtocoloZk;
using namespace RegistrosZk;

namespace {

// The clock re-enables itself after this long should the link drop mid-read.
constexpr quint32 SegundosDeshabilitado = 120;

// The largest dataset the clock's own count allows, for the read's deadline.
quint64 TamanoEsperado(const QByteArray& tamanos, qsizetype posicion, int registroMayor)
{
    return 4 + quint64(LeeU32(tamanos, posicion)) * quint64(registroMayor);
}

qint32 ComoNumero(const QString& texto)
{
    return qint32(Numeros::InicialTruncadoAcotado(texto, Numeros::Rango32));
}

// 8-byte records carry only the clock's internal uid: the user list turns it
// into the enrolment number. The first user with the punch's uid gives it, as a
// scan of the list from its start always did; a uid no user has keeps its
// digits. One pass over each list, so a clock with many users takes no longer
// than its punches and users are long.
void PoneEnrolamientos(QList<FichadaZk>& fichadas, const QList<UsuarioZk>& usuarios,
                       const std::function<void()>& atiende)
{
    AtencionPorTramos atencion(atiende);
    QHash<quint16, qsizetype> primeroPorUid;
    primeroPorUid.reserve(usuarios.size());
    for (qsizetype i = 0; i < usuarios.size(); ++i) {
        if (!primeroPorUid.contains(usuarios[i].uid))
            primeroPorUid.insert(usuarios[i].uid, i);
        atencion.Paso();
    }
    for (FichadaZk& f : fichadas) {
        const auto u = primeroPorUid.constFind(f.uid);
        if (u != primeroPorUid.cend())
            f.enrolamiento = usuarios[*u].enrolamiento;
        atencion.Paso();
    }
}

} // namespace

ControlZk::ControlZk(const FuenteTiempo& tiempo, QString rutaSerie)
    : m_tiempo(tiempo), m_rutaSerie(std::move(rutaSerie))
{
}

ControlZk::~ControlZk()
{
    Desconecta();
}

QString ControlZk::RutaDePuerto(qint32 puerto)
{
    return QStringLiteral("/dev/ttyS%1").arg(puerto - 1);
}

void ControlZk::FijaEsperaMs(int ms)
{
    m_esperaMs = ms;
    if (m_sesion)
        m_sesion->FijaEspera(ms);
}

bool ControlZk::Falla(const QString& texto)
{
    m_fallo = Fallo::de(Fallo::Generico, texto);
    return false;
}

bool ControlZk::FallaSesion(const QString& paso)
{
    return Falla(paso + QStringLiteral(": ") + (m_sesion ? m_sesion->Error() : QString()));
}

bool ControlZk::Conectado()
{
    if (m_sesion)
        return true;
    return Falla(QStringLiteral("no hay conexion con el reloj"));
}

bool ControlZk::EstableceClaveComunicacion(qint32 clave)
{
    if (clave < 0)
        return Falla(QStringLiteral("clave de comunicacion negativa"));
    m_clave = quint32(clave);
    return true;
}

bool ControlZk::Inicia(std::unique_ptr<EnlaceZk> enlace)
{
    enlace->FijaAtencion(m_atiende);
    enlace->FijaInterrupcion(m_interrumpe);
    auto sesion = std::make_unique<SesionZk>(std::move(enlace), m_esperaMs);
    if (!sesion->Conecta(m_clave))
        return Falla(sesion->Error());
    m_sesion = std::move(sesion);
    m_fallo = {};
    return true;
}

bool ControlZk::ConectaTCP(const QString& direccion, qint32 puerto)
{
    Desconecta();
    if (puerto < 1 || puerto > 65535)
        return Falla(QStringLiteral("puerto de red invalido"));
    QString error, errorTcp;
    if (m_red != Red::Udp) {
        auto enlace = EnlaceFlujo::AbreTcp(direccion, quint16(puerto), m_esperaMs, error, m_atiende);
        if (enlace)
            return Inicia(std::move(enlace));
        if (m_red == Red::Tcp)
            return Falla(error);
        errorTcp = QStringLiteral("por TCP: ") + error + QStringLiteral("; por UDP: ");
    }
    // Older clocks listen on UDP only.
    QHostAddress destino(direccion);
    const QString ip = destino.isNull() ? direccion : destino.toString();
    auto enlace = EnlaceUdp::Abre(ip, quint16(puerto), error);
    if (!enlace)
        return Falla(errorTcp + error);
    if (!Inicia(std::move(enlace)))
        return Falla(errorTcp + m_fallo.descripcion);
    return true;
}

bool ControlZk::ConectaSerie(qint32 puerto, qint32 maquina, qint32 baudios)
{
    Desconecta();
    if (m_rutaSerie.isEmpty() && puerto < 1)
        return Falla(QStringLiteral("puerto serie invalido"));
    if (baudios <= 0)
        return Falla(QStringLiteral("velocidad serie invalida"));
    QString error;
    auto enlace = EnlaceFlujo::AbreSerie(m_rutaSerie.isEmpty() ? RutaDePuerto(puerto) : m_rutaSerie, baudios, error);
    if (!enlace)
        return Falla(QStringLiteral("puerto serie: ") + error);
    return Inicia(std::move(enlace));
}

void ControlZk::Desconecta()
{
    if (m_sesion) {
        // Leaving is never given up: the clock would wait for us until its own timeout.
        m_sesion->FijaInterrupcion({});
        m_sesion->Sale();
    }
    m_sesion.reset();
    m_usuarios.reset();
    m_tamanoUsuario = 0;
}

bool ControlZk::OrdenYRefresca(quint16 comando, const QByteArray& datos, const QString& paso)
{
    if (!Conectado())
        return false;
    if (!m_sesion->OrdenOk(comando, datos) || !m_sesion->OrdenOk(CmdRefresca))
        return FallaSesion(paso);
    return true;
}

bool ControlZk::Tamanos(QByteArray& tamanos)
{
    Trama t;
    if (!m_sesion->Orden(CmdTamanos, {}, t))
        return FallaSesion(QStringLiteral("estado"));
    if (t.comando != RespOk || t.datos.size() < 80)
        return Falla(QStringLiteral("estado: respuesta incompleta del reloj"));
    tamanos = t.datos;
    return true;
}

bool ControlZk::Deshabilita()
{
    if (!m_sesion->OrdenOk(CmdDeshabilita, U32(SegundosDeshabilitado)))
        return FallaSesion(QStringLiteral("deshabilitar"));
    return true;
}

bool ControlZk::Habilita()
{
    // Never given up: a clock left disabled takes no punch until its own timeout.
    m_sesion->FijaInterrupcion({});
    const bool hecho = m_sesion->OrdenOk(CmdHabilita);
    m_sesion->FijaInterrupcion(m_interrumpe);
    return hecho;
}

bool ControlZk::DeshabilitaRegistrador(qint32 maquina)
{
    return Conectado() && Deshabilita();
}

bool ControlZk::HabilitaRegistrador(qint32 maquina)
{
    if (!Conectado())
        return false;
    if (!Habilita())
        return FallaSesion(QStringLiteral("habilitar"));
    return true;
}

bool ControlZk::LeeEstado(qint32 maquina, qint32 contador, qint32& valor)
{
    QByteArray tamanos;
    if (!Conectado() || !Tamanos(tamanos))
        return false;
    if (!ContadorEstado(tamanos, contador, valor))
        return Falla(QStringLiteral("contador de estado desconocido: %1").arg(contador));
    return true;
}

bool ControlZk::LeeModelo(qint32 maquina, QString& modelo)
{
    if (!Conectado())
        return false;
    static const QByteArray clave("~DeviceName");
    Trama t;
    if (!m_sesion->Orden(CmdOpcionesLeer, clave + '\0', t))
        return FallaSesion(QStringLiteral("modelo"));
    QByteArray texto = t.datos;
    const qsizetype nul = texto.indexOf('\0');
    if (nul >= 0)
        texto.truncate(nul);
    if (t.comando != RespOk || !texto.startsWith(clave + '='))
        return Falla(QStringLiteral("modelo: el reloj no lo informa"));
    modelo = Formatos::De1252(texto.mid(clave.size() + 1));
    return true;
}

bool ControlZk::PreparaLecturaFichadas(qint32 maquina)
{
    m_fichadas.clear();
    m_proximaFichada = 0;
    if (!Conectado() || !Deshabilita())
        return false;
    QList<FichadaZk> fichadas;
    QList<UsuarioZk> usuarios;
    QByteArray tamanos, datos;
    bool bien = Tamanos(tamanos);
    if (bien && !m_sesion->LeeConjunto(ConjuntoFichadas, datos, TamanoEsperado(tamanos, PosFichadas, 49)))
        bien = FallaSesion(QStringLiteral("lectura de fichadas"));
    if (bien) {
        const quint32 total = LeeU32(datos, 0);
        const qint32 cuenta = qint32(LeeU32(tamanos, PosFichadas));
        const int tamano = TamanoRegistro(total, cuenta, {8, 16, 40});
        if (total == 0 && cuenta == 0)
            ;
        else if (tamano == 0)
            bien = Falla(
                QStringLiteral("fichadas: %1 bytes no son %2 registros de un tamano conocido").arg(total).arg(cuenta));
        else if (!DecodificaFichadas(datos.mid(4), tamano, fichadas, m_atiende))
            bien = Falla(QStringLiteral("fichadas: registros ilegibles"));
        if (bien && tamano == 8 && LeeU32(tamanos, PosUsuarios) > 0) {
            bien = LeeUsuarios(usuarios);
            PoneEnrolamientos(fichadas, usuarios, m_atiende);
        }
    }
    Habilita();
    if (!bien)
        return false;
    m_fichadas = std::move(fichadas);
    return true;
}

const FichadaZk* ControlZk::SiguienteFichada()
{
    if (m_proximaFichada >= m_fichadas.size()) {
        m_fallo = Fallo::de(Fallo::Generico, QStringLiteral("no quedan fichadas"));
        return nullptr;
    }
    return &m_fichadas[m_proximaFichada++];
}

bool ControlZk::LeeFichadaByN(qint32 maquina, qint32& enrolamiento, qint32& verificacion, qint32& evento,
                              QString& fechaHora)
{
    const FichadaZk* f = SiguienteFichada();
    if (!f)
        return false;
    // "A12" would become 0 and "12A" 12, another person's card: who punched
    // would be lost with the clear. Such a punch ends the fetch instead.
    qint64 numero = 0;
    if (!Numeros::SoloDigitos(f->enrolamiento) ||
        Numeros::EnteroExacto(f->enrolamiento, Numeros::Rango32, numero) != Numeros::Lectura::Bien) {
        m_fallo = Fallo::de(ErrorEjecucion::TiposNoCoinciden,
                            QStringLiteral("El enrolamiento \"%1\" no es un numero").arg(f->enrolamiento));
        return false;
    }
    enrolamiento = qint32(numero);
    verificacion = f->verificacion;
    evento = f->estado;
    fechaHora = f->momento.Texto();
    return true;
}

bool ControlZk::LeeFichadaColor(qint32 maquina, QString& enrolamiento, qint32& verificacion, qint32& evento,
                                qint32& anio, qint32& mes, qint32& dia, qint32& hora, qint32& minuto, qint32& segundo,
                                qint32& codigoTrabajo)
{
    const FichadaZk* f = SiguienteFichada();
    if (!f)
        return false;
    enrolamiento = f->enrolamiento;
    verificacion = f->verificacion;
    evento = f->estado;
    anio = f->momento.anio;
    mes = f->momento.mes;
    dia = f->momento.dia;
    hora = f->momento.hora;
    minuto = f->momento.minuto;
    segundo = f->momento.segundo;
    codigoTrabajo = qint32(f->codigoTrabajo);
    return true;
}

bool ControlZk::BorraFichadas(qint32 maquina)
{
    return OrdenYRefresca(CmdBorraFichadas, {}, QStringLiteral("borrar fichadas"));
}

bool ControlZk::BorraAdministradores(qint32 maquina)
{
    return OrdenYRefresca(CmdBorraAdministradores, {}, QStringLiteral("borrar administradores"));
}

bool ControlZk::FijaFechaHora(qint32 maquina)
{
    quint32 t = 0;
    if (!CodificaHora(m_tiempo.Ahora(), t))
        return Falla(QStringLiteral("la hora del equipo no cabe en el reloj"));
    return OrdenYRefresca(CmdFijaHora, U32(t), QStringLiteral("fijar hora"));
}

bool ControlZk::LeeUsuarios(QList<UsuarioZk>& lista)
{
    lista.clear();
    QByteArray tamanos, datos;
    if (!Tamanos(tamanos))
        return false;
    if (!m_sesion->LeeConjunto(ConjuntoUsuarios, datos, TamanoEsperado(tamanos, PosUsuarios, 72)))
        return FallaSesion(QStringLiteral("lectura de usuarios"));
    const quint32 total = LeeU32(datos, 0);
    const qint32 cuenta = qint32(LeeU32(tamanos, PosUsuarios));
    if (total == 0 && cuenta == 0)
        return true;
    const int tamano = TamanoRegistro(total, cuenta, {28, 72});
    if (tamano == 0 || !DecodificaUsuarios(datos.mid(4), tamano, lista, m_atiende))
        return Falla(
            QStringLiteral("usuarios: %1 bytes no son %2 registros de un tamano conocido").arg(total).arg(cuenta));
    m_tamanoUsuario = tamano;
    return true;
}

bool ControlZk::Usuarios(QList<UsuarioZk>*& lista)
{
    if (!Conectado())
        return false;
    if (!m_usuarios || !m_transferencia) {
        QList<UsuarioZk> leidos;
        if (!LeeUsuarios(leidos))
            return false;
        m_usuarios = std::move(leidos);
    }
    lista = &*m_usuarios;
    return true;
}

const RegistrosZk::UsuarioZk* ControlZk::BuscaUsuario(const QList<UsuarioZk>& lista, const QString& enrolamiento) const
{
    for (const UsuarioZk& u : lista)
        if (u.enrolamiento == enrolamiento)
            return &u;
    return nullptr;
}

bool ControlZk::PreparaLecturaUsuarios(qint32 maquina)
{
    m_leidos.clear();
    m_proximoUsuario = 0;
    if (!Conectado() || !Deshabilita())
        return false;
    QList<UsuarioZk> lista;
    const bool bien = LeeUsuarios(lista);
    Habilita();
    if (!bien)
        return false;
    m_leidos = std::move(lista);
    return true;
}

const RegistrosZk::UsuarioZk* ControlZk::SiguienteUsuario()
{
    if (m_proximoUsuario >= m_leidos.size()) {
        m_fallo = Fallo::de(Fallo::Generico, QStringLiteral("no quedan usuarios"));
        return nullptr;
    }
    const UsuarioZk* u = &m_leidos[m_proximoUsuario++];
    m_tarjeta = qint32(u->tarjeta);
    m_tarjetaFijada = false;
    return u;
}

bool ControlZk::LeeUsuarioSiguienteByN(qint32 maquina, qint32& enrolamiento, QString& nombre, QString& clave,
                                       qint32& privilegio, bool& habilitado)
{
    const UsuarioZk* u = SiguienteUsuario();
    if (!u)
        return false;
    enrolamiento = ComoNumero(u->enrolamiento);
    nombre = u->nombre;
    clave = u->clave;
    privilegio = NivelPrivilegio(u->privilegio);
    habilitado = Habilitado(u->privilegio);
    return true;
}

bool ControlZk::LeeUsuarioSiguienteColor(qint32 maquina, QString& enrolamiento, QString& nombre, QString& clave,
                                         qint32& privilegio, bool& habilitado)
{
    const UsuarioZk* u = SiguienteUsuario();
    if (!u)
        return false;
    enrolamiento = u->enrolamiento;
    nombre = u->nombre;
    clave = u->clave;
    privilegio = NivelPrivilegio(u->privilegio);
    habilitado = Habilitado(u->privilegio);
    return true;
}

bool ControlZk::LeeUsuario(const QString& enrolamiento, QString& nombre, QString& clave, qint32* privilegio,
                           bool& habilitado)
{
    QList<UsuarioZk>* lista = nullptr;
    if (!Usuarios(lista))
        return false;
    const UsuarioZk* u = BuscaUsuario(*lista, enrolamiento);
    if (!u)
        return Falla(QStringLiteral("el usuario %1 no esta en el reloj").arg(enrolamiento));
    nombre = u->nombre;
    clave = u->clave;
    if (privilegio)
        *privilegio = NivelPrivilegio(u->privilegio);
    habilitado = Habilitado(u->privilegio);
    m_tarjeta = qint32(u->tarjeta);
    m_tarjetaFijada = false;
    return true;
}

bool ControlZk::LeeUsuarioByN(qint32 maquina, qint32 enrolamiento, QString& nombre, QString& clave, qint32& privilegio,
                              bool& habilitado)
{
    return LeeUsuario(QString::number(enrolamiento), nombre, clave, &privilegio, habilitado);
}

bool ControlZk::LeeUsuarioColor(qint32 maquina, const QString& enrolamiento, QString& nombre, QString& clave,
                                qint32 privilegio, bool& habilitado)
{
    return LeeUsuario(enrolamiento, nombre, clave, nullptr, habilitado);
}

void ControlZk::FijaNumeroTarjeta(qint32 tarjeta)
{
    m_tarjeta = tarjeta;
    m_tarjetaFijada = true;
}

bool ControlZk::EscribeUsuario(const QString& enrolamiento, const QString& nombre, const QString& clave,
                               qint32 privilegio, bool habilitado, int tamanoSinUsuarios)
{
    QList<UsuarioZk>* lista = nullptr;
    if (!Usuarios(lista))
        return false;
    const int tamano = m_tamanoUsuario ? m_tamanoUsuario : tamanoSinUsuarios;
    if (enrolamiento.isEmpty() || (tamano == 28 && !Numeros::Natural32(enrolamiento)))
        return Falla(QStringLiteral("numero de usuario invalido para este reloj: %1").arg(enrolamiento));
    UsuarioZk u;
    if (const UsuarioZk* existente = BuscaUsuario(*lista, enrolamiento)) {
        u = *existente;
    } else {
        quint32 mayor = 0;
        for (const UsuarioZk& otro : *lista)
            mayor = qMax<quint32>(mayor, otro.uid);
        if (mayor >= 0xFFFF)
            return Falla(QStringLiteral("el reloj no admite mas usuarios"));
        u.uid = quint16(mayor + 1);
        u.enrolamiento = enrolamiento;
    }
    u.nombre = nombre;
    u.clave = clave;
    u.privilegio = BytePrivilegio(privilegio, habilitado);
    // A card set for this write goes in; otherwise the user keeps the card the
    // clock has, so one user's card never lands on the next user written.
    if (m_tarjetaFijada)
        u.tarjeta = quint32(m_tarjeta);
    if (!OrdenYRefresca(CmdUsuarioEscribe, CodificaUsuario(u, tamano), QStringLiteral("escribir usuario")))
        return false;
    m_tarjetaFijada = false;
    m_tamanoUsuario = tamano;
    const auto enLista = std::find_if(lista->begin(), lista->end(),
                                      [&](const UsuarioZk& otro) { return otro.enrolamiento == enrolamiento; });
    if (enLista != lista->end())
        *enLista = u;
    else
        lista->append(u);
    return true;
}

// A clock that has no users yet cannot tell its record size: the B&W calls
// write the 28-byte record, the colour ones the 72-byte record.
bool ControlZk::EscribeUsuarioByN(qint32 maquina, qint32 enrolamiento, const QString& nombre, const QString& clave,
                                  qint32 privilegio, bool habilitado)
{
    if (enrolamiento < 0)
        return Falla(QStringLiteral("numero de usuario negativo"));
    return EscribeUsuario(QString::number(enrolamiento), nombre, clave, privilegio, habilitado, 28);
}

bool ControlZk::EscribeUsuarioColor(qint32 maquina, const QString& enrolamiento, const QString& nombre,
                                    const QString& clave, qint32 privilegio, bool habilitado)
{
    return EscribeUsuario(enrolamiento, nombre, clave, privilegio, habilitado, 72);
}

bool ControlZk::UidDe(const QString& enrolamiento, quint16& uid)
{
    QList<UsuarioZk>* lista = nullptr;
    if (!Usuarios(lista))
        return false;
    const UsuarioZk* u = BuscaUsuario(*lista, enrolamiento);
    if (!u)
        return Falla(QStringLiteral("el usuario %1 no esta en el reloj").arg(enrolamiento));
    uid = u->uid;
    return true;
}

bool ControlZk::EscribeHuella(const QString& enrolamiento, qint32 dedo, const QString& plantilla)
{
    if (dedo < 0 || dedo > 9)
        return Falla(QStringLiteral("dedo invalido: %1").arg(dedo));
    const auto bytes = QByteArray::fromBase64Encoding(plantilla.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || bytes.decoded.isEmpty() || bytes.decoded.size() > 0xFFFF)
        return Falla(QStringLiteral("la plantilla no es base64 valido"));
    quint16 uid = 0;
    if (!UidDe(enrolamiento, uid))
        return false;
    QByteArray escritura = U16(uid);
    escritura += char(dedo);
    escritura += char(1); // valid template
    escritura += U16(quint16(bytes.decoded.size()));
    if (!m_sesion->EnviaDatos(bytes.decoded) || !m_sesion->OrdenOk(CmdPlantillaEscribe, escritura)) {
        m_sesion->OrdenOk(CmdLiberaDatos);
        return FallaSesion(QStringLiteral("escribir huella"));
    }
    if (!m_sesion->OrdenOk(CmdLiberaDatos) || !m_sesion->OrdenOk(CmdRefresca))
        return FallaSesion(QStringLiteral("escribir huella"));
    return true;
}

bool ControlZk::EscribeHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 dedo, qint32 privilegio,
                                 const QString& plantilla, qint32 bandera)
{
    return EscribeHuella(QString::number(enrolamiento), dedo, plantilla);
}

bool ControlZk::EscribeHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo, const QString& plantilla)
{
    return EscribeHuella(enrolamiento, dedo, plantilla);
}

bool ControlZk::BorraHuella(const QString& enrolamiento, qint32 dedo)
{
    if (dedo < 0 || dedo > 9)
        return Falla(QStringLiteral("dedo invalido: %1").arg(dedo));
    quint16 uid = 0;
    if (!UidDe(enrolamiento, uid))
        return false;
    return OrdenYRefresca(CmdPlantillaBorra, U16(uid) + char(dedo), QStringLiteral("borrar huella"));
}

bool ControlZk::BorraHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 dedo)
{
    return BorraHuella(QString::number(enrolamiento), dedo);
}

bool ControlZk::BorraHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo)
{
    return BorraHuella(enrolamiento, dedo);
}

bool ControlZk::BorraUsuario(const QString& enrolamiento)
{
    quint16 uid = 0;
    if (!UidDe(enrolamiento, uid))
        return false;
    if (!OrdenYRefresca(CmdUsuarioBorra, U16(uid), QStringLiteral("borrar usuario")))
        return false;
    if (m_usuarios)
        m_usuarios->removeIf([uid](const UsuarioZk& u) { return u.uid == uid; });
    return true;
}

bool ControlZk::BorraUsuarioByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 tipo)
{
    return BorraUsuario(QString::number(enrolamiento));
}

bool ControlZk::BorraUsuarioColor(qint32 maquina, const QString& enrolamiento, qint32 tipo)
{
    return BorraUsuario(enrolamiento);
}

bool ControlZk::LeeHuella(qint32 maquina, qint32 enrolamiento, qint32 dedo, QString& plantilla, qint32& longitud)
{
    if (dedo < 0 || dedo > 9)
        return Falla(QStringLiteral("dedo invalido: %1").arg(dedo));
    quint16 uid = 0;
    if (!UidDe(QString::number(enrolamiento), uid))
        return false;
    QByteArray bytes;
    bool hay = false;
    if (!m_sesion->OrdenConDatos(CmdPlantillaLee, U16(uid) + char(dedo), bytes, hay))
        return FallaSesion(QStringLiteral("leer huella"));
    if (!hay)
        return Falla(QStringLiteral("el usuario %1 no tiene huella en el dedo %2").arg(enrolamiento).arg(dedo));
    plantilla = QString::fromLatin1(bytes.toBase64());
    longitud = qint32(bytes.size());
    return true;
}

void ControlZk::FijaAtencion(std::function<void()> atiende)
{
    m_atiende = std::move(atiende);
    if (m_sesion)
        m_sesion->FijaAtencion(m_atiende);
}

void ControlZk::FijaInterrupcion(std::function<bool()> interrumpe)
{
    m_interrumpe = std::move(interrumpe);
    if (m_sesion)
        m_sesion->FijaInterrupcion(m_interrumpe);
}

void ControlZk::FijaIndicadorTransferencia(bool activo)
{
    m_transferencia = activo;
    if (!activo)
        m_usuarios.reset();
}
