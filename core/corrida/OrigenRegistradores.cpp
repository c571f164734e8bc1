#include "corrida/OrigenRegistradores.h"

#include "comun/Dialogos.h"
#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "comun/MismoArchivo.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "corrida/AseguraDestinos.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/DialogosEnEspera.h"
#include "corrida/EntregaFichada.h"
#include "corrida/ManejadorFallos.h"
#include "corrida/VentanaCorrida.h"
#include "destinos/Fichada.h"
#include "registradores/CargaRegistradores.h"
#include "registradores/DatosConexionDe.h"
#include "reloj/ConectaRegistrador.h"
#include "reloj/ControlReloj.h"
#include "reloj/RegistradorQuieto.h"
#include "reloj/SesionRegistrador.h"

#include <QCoreApplication>
#include <QList>
#include <functional>

namespace {

constexpr qint32 ContadorFichadas = 6;

// The one place the run lets the window breathe while it downloads.
void AtiendeVentana()
{
    QCoreApplication::processEvents();
}

// While the clocks are read, every wait on a clock pumps as each punch does,
// so a long transfer before the first punch does not hold the window; a stop
// signal taken meanwhile gives the wait up, and the clock is let go.
class AtencionDuranteLaLectura
{
public:
    AtencionDuranteLaLectura(ControlReloj& reloj, std::function<bool()> interrumpe) : m_reloj(reloj)
    {
        m_reloj.FijaAtencion(AtiendeVentana);
        m_reloj.FijaInterrupcion(std::move(interrumpe));
    }
    ~AtencionDuranteLaLectura()
    {
        m_reloj.FijaAtencion({});
        m_reloj.FijaInterrupcion({});
    }
    AtencionDuranteLaLectura(const AtencionDuranteLaLectura&) = delete;
    AtencionDuranteLaLectura& operator=(const AtencionDuranteLaLectura&) = delete;

private:
    ControlReloj& m_reloj;
};

// The texts and the fetch call that differ between the two model families.
struct Familia
{
    QString ciclo;
    QString recibe;
    QString local;
    QString texto;
    bool textoSiempre; // the export line is logged even when the export is not linked
    QString veltra;
    // One punch as ArmaFichada takes it; false when none came.
    std::function<bool(ControlReloj&, qint32, QString&, QString&, QString&)> lee;
};

bool LeeByN(ControlReloj& c, qint32 maquina, QString& fechaHora, QString& tarjeta, QString& evento)
{
    qint32 enrolamiento = 0, verificacion = 0, codigo = 0;
    if (!c.LeeFichadaByN(maquina, enrolamiento, verificacion, codigo, fechaHora))
        return false;
    tarjeta = QString::number(enrolamiento);
    evento = QString::number(codigo);
    return true;
}

bool LeeColor(ControlReloj& c, qint32 maquina, QString& fechaHora, QString& tarjeta, QString& evento)
{
    qint32 verificacion = 0, codigo = 0, anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, trabajo = 0;
    if (!c.LeeFichadaColor(maquina, tarjeta, verificacion, codigo, anio, mes, dia, hora, minuto, segundo, trabajo))
        return false;
    auto dos = [](qint32 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // These clocks' seconds were never taken: every punch falls on its minute.
    fechaHora = QStringLiteral("%1").arg(anio, 4, 10, QLatin1Char('0')) + QLatin1Char('-') + dos(mes) +
                QLatin1Char('-') + dos(dia) + QLatin1Char(' ') + dos(hora) + QLatin1Char(':') + dos(minuto) +
                QStringLiteral(":00");
    evento = QString::number(codigo);
    return true;
}

const Familia& FamiliaDe(qint16 modelo)
{
    static const Familia byn{QStringLiteral(" >> Ciclo de descarga de registraciones"),
                             QStringLiteral(" >> Se recibe un registro del reloj"),
                             QStringLiteral(" >> Grabacion quorv"),
                             QStringLiteral(" >> Grabacion txt"),
                             true,
                             QStringLiteral(" >> Grabacion Veltra control"),
                             LeeByN};
    static const Familia color{QStringLiteral(" >> ciclo descarga de fichadas"),
                               QStringLiteral(" >> se recibe una fichada"),
                               QStringLiteral(" >> Grabacion en quorv"),
                               QStringLiteral(" >> Grabacion en txt"),
                               false,
                               QStringLiteral(" >> Grabacion en veltra control"),
                               LeeColor};
    return modelo == ModeloByN ? byn : color;
}

// Every writer gets the same record, in this order, each free to rewrite it
// for the ones after it.
void EntregaFichada(ContextoCorrida& ctx, const Familia& familia, Fichada& f, QString& archivoReloj)
{
    ++ctx.Leidas;
    ctx.log.LineaFechada(familia.local);
    EntregaLocal(ctx, f);
    if (familia.textoSiempre || ctx.cfg.LinkTXT != 0)
        ctx.log.LineaFechada(familia.texto);
    if (ctx.cfg.LinkTXT != 0 && EntregaTexto(ctx, f, archivoReloj) == 0) {
        ctx.PuedeBorrar = false;
        ctx.ventana.FijaLblInfo(QStringLiteral("Error con el archivo de texto de destino."));
        ctx.log.LineaSimple(QStringLiteral("    - Error con el archivo de texto de destino."));
    }
    EntregaOrvo(ctx, f);
    if (ctx.cfg.LinkVX != 0) {
        ctx.log.LineaFechada(familia.veltra);
        EntregaVeltra(ctx, f);
    }
    EntregaQ73(ctx, f);
}

void DescargaFichadas(ContextoCorrida& ctx, ControlReloj& reloj, const Registrador& r, qint32 maquina)
{
    const Familia& familia = FamiliaDe(r.rel_modelo);
    QString archivoReloj = r.rel_archivo;
    if (ctx.cfg.LinkTXT != 0 && !archivoReloj.isEmpty() && MismoArchivo(archivoReloj, ctx.cfg.DirTXT)) {
        // The export line already goes there; a second copy would double every punch.
        ctx.log.LineaSimple(QStringLiteral("    - El archivo del registrador es el archivo de texto de salida: cada "
                                           "fichada se graba en el una sola vez."));
        archivoReloj.clear();
    }
    ctx.log.LineaFechada(familia.ciclo);
    QString fechaHora, tarjeta, evento;
    while (familia.lee(reloj, maquina, fechaHora, tarjeta, evento)) {
        AtiendeVentana();
        ctx.log.LineaFechada(familia.recibe);
        Fichada f = ArmaFichada(fechaHora, tarjeta, r.rel_numero, evento, ctx.cfg.DigitosTarjeta);
        EntregaFichada(ctx, familia, f, archivoReloj);
        // A stop signal: what is not delivered yet stays on the clock.
        if (!ctx.Detencion().isEmpty())
            break;
    }
    ctx.log.LineaFechada(QStringLiteral(" >> fin ciclo descarga de fichadas"));
    if (r.rel_modelo == ModeloByN && reloj.UltimoFallo().numero == ErrorEjecucion::TiposNoCoinciden) {
        ctx.PuedeBorrar = false;
        ctx.log.LineaSimple(QStringLiteral("    - No se borraron las registraciones por que el registrador tiene "
                                           "enrolamientos que no son numeros (") +
                            reloj.UltimoFallo().descripcion +
                            QStringLiteral("). Verifique el modelo del registrador: ByN lee solo numeros."));
    }
}

// The control's own words for a call that failed: what the operator has to fix.
QString Motivo(const ControlReloj& reloj)
{
    const QString d = reloj.UltimoFallo().descripcion;
    return d.isEmpty() ? QStringLiteral("el control del reloj no dio detalle") : d;
}

// llamado: the control was asked, so its failure says why.
bool Conecta(ContextoCorrida& ctx, ControlReloj& reloj, const Registrador& r, bool& llamado)
{
    const IntentoConexion intento = ConectaRegistrador(reloj, DatosConexionDe(r, TipoEthernet::SoloUno));
    if (intento.lectura)
        ManejaFallo(ctx, intento.lectura);
    llamado = intento.Llamado();
    return intento.conectado;
}

// The clock can only clear everything it holds, so it is cleared only once
// what it gave is on disk in every destination, and only if it still holds
// exactly what was read: a punch taken meanwhile would go with the rest. It is
// held still from the recount to the count after the clear, so that nothing
// can land in between; people punch again as soon as it is enabled.
void BorraSiSigueIgual(ContextoCorrida& ctx, ControlReloj& reloj, const Registrador& r, qint32 maquina)
{
    qint32 numero = 0;
    if (const Fallo f = Numeros::ALargo(r.rel_numero, numero, QStringLiteral("rel_numero"))) {
        ManejaFallo(ctx, f);
        return;
    }
    if (const NoAsegurado n = AseguraDestinos(ctx, r.rel_archivo)) {
        ctx.log.LineaSimple(QStringLiteral("    - No se borraron las registraciones por que no se pudo asegurar ") +
                            n.destino + QStringLiteral(": ") + TextoFallo(n.fallo));
        return;
    }
    const RegistradorQuieto quieto(reloj, maquina);
    if (!quieto.Quieto()) {
        ctx.log.LineaSimple(
            QStringLiteral("    - No se borraron las registraciones por que no se pudo deshabilitar el registrador: ") +
            Motivo(reloj));
        return;
    }
    qint32 ahora = 0;
    if (!reloj.LeeEstado(maquina, ContadorFichadas, ahora)) {
        ctx.log.LineaSimple(QStringLiteral(
            "    - No se borraron las registraciones por que no se pudo volver a contar las del registrador"));
        return;
    }
    if (ahora != ctx.Leidas) {
        ctx.log.LineaSimple(QStringLiteral("    - No se borraron las registraciones por que el registrador recibio "
                                           "nuevas durante la lectura (leidas: %1, almacenadas: %2)")
                                .arg(ctx.Leidas)
                                .arg(ahora));
        return;
    }
    if (!reloj.BorraFichadas(numero))
        return;
    // A clock may answer the clear and keep its punches: only its own count says.
    qint32 quedan = 0;
    if (!reloj.LeeEstado(maquina, ContadorFichadas, quedan))
        ctx.log.LineaSimple(
            QStringLiteral("    - El registrador informo el borrado pero no se pudo volver a contar sus "
                           "registraciones: ") +
            Motivo(reloj));
    else if (quedan != 0)
        ctx.log.LineaSimple(
            QStringLiteral("    - El registrador informo el borrado pero aun tiene %1 registraciones").arg(quedan));
    else
        ctx.log.LineaSimple(QStringLiteral("    - Borrado de registraciones exitoso"));
}

// With its borrar flag at 1, a destination must hold every punch of the clock
// before it is cleared: one that took none, and one that failed on some.
void RetieneDestino(ContextoCorrida& ctx, qint16 borrar, qint32 cuenta, qint32 fallos, const QString& base)
{
    if (borrar != 1)
        return;
    if (cuenta == 0) {
        ctx.PuedeBorrar = false;
        ctx.log.LineaSimple(
            QStringLiteral("    - No se borraron las registraciones por que no se pudo grabar en la base de ") + base);
    } else if (fallos > 0) {
        ctx.PuedeBorrar = false;
        ctx.log.LineaSimple(
            QStringLiteral("    - No se borraron las registraciones por que no se pudieron grabar %1 de "
                           "%2 en la base de %3")
                .arg(fallos)
                .arg(ctx.Leidas)
                .arg(base));
    }
}

void ReglaDeBorrado(ContextoCorrida& ctx, ControlReloj& reloj, const Registrador& r, qint32 maquina,
                    qint32 totalAlmacenado)
{
    const Configuracion& cfg = ctx.cfg;
    if (ctx.Leidas > 0 && ctx.Leidas == totalAlmacenado) {
        // The local table is the program's own record of every punch: one it
        // failed to store (not a duplicate it skipped) must stay on the clock.
        if (ctx.baseLocal.Reemplazada()) {
            ctx.PuedeBorrar = false;
            ctx.log.LineaSimple(QStringLiteral("    - No se borraron las registraciones por que la base local "
                                               "quorvik.mdb fue reemplazada por otro archivo durante la corrida"));
        } else if (ctx.FallosLocal > 0) {
            ctx.PuedeBorrar = false;
            ctx.log.LineaSimple(QStringLiteral("    - No se borraron las registraciones por que no se pudieron grabar "
                                               "%1 de %2 en la base local quorvik.mdb")
                                    .arg(ctx.FallosLocal)
                                    .arg(ctx.Leidas));
        }
        RetieneDestino(ctx, cfg.borrarORVO, ctx.CuentaOrvo, ctx.FallosOrvo, QStringLiteral("ORVO"));
        RetieneDestino(ctx, cfg.borrarQ73, ctx.CuentaQ73, ctx.FallosQ73, QStringLiteral("Q73"));
        RetieneDestino(ctx, cfg.borrarVX, ctx.CuentaVX, ctx.FallosVX, QStringLiteral("Veltra Control"));
    }
    if (ctx.Leidas != totalAlmacenado)
        ctx.PuedeBorrar = false;
    if (cfg.BorrarManual != 0) {
        const QString pregunta = QStringLiteral("Se completo la lectura del registrador ") + r.rel_descripcion +
                                 QStringLiteral(". Fichadas leidas: ") + QString::number(ctx.Leidas) +
                                 QStringLiteral(". Desea borrar las registraciones?");
        if (ctx.dep.dialogos.Mensaje(pregunta, QStringLiteral("Confirme"), Dialogos::Botones::SiNo,
                                     Dialogos::Icono::Ninguno) != Dialogos::Respuesta::Si) {
            ctx.log.LineaSimple(QStringLiteral(
                "    - No se borraron las registraciones por que el operador no confirmo la operacion."));
            ctx.PuedeBorrar = false;
        }
    }
    // After a stop signal nothing is cleared: the clock is let go at once.
    if (ctx.Leidas > 0 && ctx.PuedeBorrar && ctx.Detencion().isEmpty())
        BorraSiSigueIgual(ctx, reloj, r, maquina);
}

void FijaHora(ContextoCorrida& ctx, ControlReloj& reloj, const Registrador& r)
{
    ctx.log.LineaFechada(QStringLiteral(" > Actualizacion fecha y hora"));
    qint32 numero = 0;
    bool hecho = false;
    if (const Fallo f = Numeros::ALargo(r.rel_numero, numero, QStringLiteral("rel_numero")))
        ManejaFallo(ctx, f);
    else
        hecho = reloj.FijaFechaHora(numero);
    ctx.log.LineaSimple(hecho ? QStringLiteral("    - Fecha y hora actualizada correctamente en el regsitrador")
                              : QStringLiteral("    - No se pudo actualizar fecha y hora"));
}

enum class TrasReloj
{
    Sigue,
    Termina // no further clock is read
};

TrasReloj LeeRegistrador(ContextoCorrida& ctx, ControlReloj& reloj, const Registrador& r)
{
    ctx.Anuncia(QStringLiteral("Conectando con registrador: ") + r.rel_descripcion + QStringLiteral(" ..."));
    ctx.log.LineaFechada(QStringLiteral("  > Registrador: ") + r.rel_descripcion);
    if (!reloj.EstableceClaveComunicacion(r.rel_clave)) {
        ctx.log.LineaFechada(QStringLiteral("  >> Error al establecer clave de conexion."));
        return TrasReloj::Termina;
    }
    ctx.log.LineaFechada(QStringLiteral(" > Conectando al registrador"));
    bool llamado = false;
    const bool conectado = Conecta(ctx, reloj, r, llamado);
    ctx.log.LineaFechada(QStringLiteral(" > Fin conectando al registrador"));
    if (!conectado) {
        ctx.ventana.FijaLblInfo(QStringLiteral("Fallo la conexion"));
        ctx.log.LineaSimple(QStringLiteral("    - Fallo la conexion."));
        if (llamado)
            ctx.log.LineaSimple(QStringLiteral("    - Causa: ") + Motivo(reloj));
        return TrasReloj::Sigue;
    }
    SesionRegistrador sesion(reloj);

    // Over the network the machine number only has to be a number; any other text reads as 1.
    const qint32 maquina = Numeros::NumeroDeMaquina(r.rel_numero, Numeros::MaquinaIlegible::EsUno);
    qint32 totalAlmacenado = 0;
    if (!reloj.LeeEstado(maquina, ContadorFichadas, totalAlmacenado)) {
        totalAlmacenado = 0;
        ctx.PuedeBorrar = false;
        ctx.log.LineaSimple(QStringLiteral("    - No se pudo leer la cantidad de fichadas del registrador: ") +
                            Motivo(reloj));
    }
    ctx.Anuncia(QStringLiteral("Connexion exitosa, descargando ") + QString::number(totalAlmacenado) +
                QStringLiteral(" registros ..."));
    ctx.log.LineaFechada(QStringLiteral(" >> Evaluando si hay registraciones almacenadas"));

    ctx.CuentasEnCero();
    if (reloj.PreparaLecturaFichadas(maquina)) {
        DescargaFichadas(ctx, reloj, r, maquina);
    } else {
        // Nothing was read, and what the clock holds stays there.
        ctx.PuedeBorrar = false;
        ctx.log.LineaSimple(QStringLiteral("    - No se pudieron leer las fichadas del registrador: ") + Motivo(reloj));
    }
    if (!ctx.Detencion().isEmpty()) {
        ctx.log.LineaFechada(QStringLiteral(" > Desconectado del registrador"));
        sesion.Desconecta();
        return TrasReloj::Termina;
    }

    ctx.cfg.LastDate = Formatos::FechaHoraGeneral(ctx.dep.tiempo.Ahora());
    ctx.log.LineaFechada(QStringLiteral(" grabando datos de ultima lectura en archivo cfg"));
    // A box would keep the session open behind it for as long as nobody looks:
    // what the save has to say waits until the clock is let go.
    DialogosEnEspera cajas(ctx.dep.dialogos);
    if (ManejaFallo(ctx, ctx.GrabaConfiguracion(cajas)) == TrasFallo::Detiene) {
        sesion.Desconecta();
        cajas.Muestra();
        return TrasReloj::Termina;
    }
    const QString resultados = QStringLiteral("Leidas: %1. VX: %2. Txt: %3. Local: %4")
                                   .arg(ctx.Leidas)
                                   .arg(ctx.CuentaVX)
                                   .arg(ctx.CuentaTexto)
                                   .arg(ctx.CuentaLocal);
    ctx.ventana.FijaLblInfo(resultados);
    ctx.ventana.FijaLblLastDate(QStringLiteral("Ultimo proceso: ") + ctx.cfg.LastDate.left(16) +
                                QStringLiteral(". Reg: ") + r.rel_descripcion + QStringLiteral(". Info: ") +
                                resultados);
    ctx.log.LineaSimple(QStringLiteral("    - Resultados: ") + resultados);

    ReglaDeBorrado(ctx, reloj, r, maquina, totalAlmacenado);
    if (ctx.cfg.ActualizarFechaHora == 1 && ctx.Detencion().isEmpty())
        FijaHora(ctx, reloj, r);
    ctx.log.LineaFechada(QStringLiteral(" > Desconectado del registrador"));
    sesion.Desconecta();
    cajas.Muestra();
    return TrasReloj::Sigue;
}

} // namespace

void OrigenRegistradores(ContextoCorrida& ctx)
{
    ctx.log.LineaFechada(QStringLiteral(" >> origen registradores"));
    ctx.Anuncia(QStringLiteral("Leyendo informacion de registradores..."));
    TablaRegistradores& tabla = ctx.dep.registradores;
    // The loader's box comes once the log says what failed.
    DialogosEnEspera cajas(ctx.dep.dialogos);
    const qint16 n = CargaRegistradores(ctx.cfg.DirQuorvikBD, cajas, tabla);
    if (n == 0) {
        ctx.ventana.FijaLblInfo(QStringLiteral("No hay registradores para leer. Verifique."));
        ctx.log.LineaSimple(QStringLiteral("    - No hay registradores para leer."));
        return;
    }
    if (n < 0) {
        ctx.dep.espera(1);
        ctx.ventana.FijaLblInfo(QStringLiteral("No se pudo leer la informacion de los registradores. Verifique."));
        ctx.log.LineaSimple(QStringLiteral(
            "    - No se pudo leer la informacion de los registradores. Verifique el archivo registradores.dat"));
        cajas.Muestra();
        return;
    }
    // The clock window may load the table again while the download pumps
    // events; the run keeps to the clocks as they were when it began.
    const QList<Registrador> relojes(tabla.begin() + 1, tabla.begin() + 1 + n);
    ControlReloj& reloj = ctx.ventana.CZKEM1();
    const AtencionDuranteLaLectura atencion(reloj, [&ctx] { return !ctx.Detencion().isEmpty(); });
    for (const Registrador& r : relojes) {
        ctx.PuedeBorrar = true;
        if (r.rel_activo != 1)
            continue;
        if (!ctx.Detencion().isEmpty() || LeeRegistrador(ctx, reloj, r) == TrasReloj::Termina)
            return;
    }
    ctx.log.LineaSimple(QStringLiteral("    - Fin del proceso. ") + Formatos::FechaHoraGeneral(ctx.dep.tiempo.Ahora()));
}
