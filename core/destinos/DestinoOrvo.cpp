#include "destinos/DestinoOrvo.h"

#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "comun/LogCorrida.h"
#include "comun/ModoArchivo.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "destinos/ConexionOrvo.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"
#include "destinos/IniOrvo.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int IntentosOrvo = 5;

// orvo.log, only with debugORVO at 1. Closed writes nothing, so the writer needs
// no second branch for every line.
class LogOrvo
{
public:
    explicit LogOrvo(const FuenteTiempo& tiempo) : m_tiempo(tiempo) {}

    Fallo Abre(const QString& ruta)
    {
        m_archivo.setFileName(ruta);
        if (!AbreArchivoPropio(m_archivo, QIODevice::WriteOnly | QIODevice::Append))
            return Fallo::de(ErrorEjecucion::ErrorDeAcceso,
                             QStringLiteral("No se puede abrir orvo.log: ") + m_archivo.errorString());
        return {};
    }

    void Simple(const QString& texto)
    {
        if (!m_archivo.isOpen())
            return;
        m_archivo.write(Formatos::A1252(texto) + "\r\n");
        m_archivo.flush();
    }

    void Fechada(const QString& texto)
    {
        Simple(Formatos::FechaHoraGeneral(m_tiempo.Ahora()) + QStringLiteral(" > ") + texto);
    }

private:
    const FuenteTiempo& m_tiempo;
    QFile m_archivo;
};

QList<ColumnaOrvo> FilaRegistra(const Fichada& f, qint16 compatibleORVO116, const QDateTime& ahora)
{
    QList<ColumnaOrvo> fila{
        {QStringLiteral("fecha"), f.fecha},
        {QStringLiteral("hora"), f.hora + QStringLiteral(":00")},
        {QStringLiteral("codigotarjeta"), Numeros::NumeroInicial(f.tarjeta)},
        {QStringLiteral("procesada"), false},
        {QStringLiteral("invalida"), false},
        {QStringLiteral("responsable"), QStringLiteral("IntQuorv")},
    };
    // Orvo 1.16 tables have no xwait column.
    if (compatibleORVO116 != 1)
        fila.append({QStringLiteral("xwait"), false});
    fila.append({QStringLiteral("modificado"), Formatos::FechaHoraGeneral(ahora)});
    return fila;
}

} // namespace

QList<ColumnaOrvo> FilaDeMuestraRegistra(qint16 compatibleORVO116)
{
    Fichada f;
    f.fecha = QStringLiteral("01/01/2000");
    f.hora = QStringLiteral("00:00");
    f.tarjeta = QStringLiteral("0");
    return FilaRegistra(f, compatibleORVO116, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
}

namespace {

void ActualizaUltimaLectura(EntornoEscritura& e, LogOrvo& log)
{
    const QString ahora = Formatos::FechaHoraGeneral(e.tiempo.Ahora()).left(16);
    if (const Fallo f = ActualizaIniOrvo(e.cfg.DirINIorvo, ahora))
        log.Fechada(TextoFallo(f));
}

// Orvo takes every punch it is given: any 0 is a failure, never a duplicate.
qint16 Falla(EntornoEscritura& e)
{
    e.falloEscritura = true;
    return 0;
}

} // namespace

qint16 GrabaOrvo(Fichada& f, ConexionOrvo& cnx, qint16 compatibleORVO116, EntornoEscritura& e)
{
    LogOrvo log(e.tiempo);
    if (e.cfg.debugORVO == 1) {
        // Nothing is written without its debug log; the run log gets the failure
        // in the run's own form.
        if (const Fallo fl = log.Abre(QDir(e.carpetaPrograma).filePath(QStringLiteral("orvo.log")))) {
            e.log.LineaSimple(LineaDeError(fl));
            return Falla(e);
        }
    }
    if (!ExisteIniOrvo(e.cfg.DirINIorvo)) {
        log.Simple(QStringLiteral("Error de configuracion. No se encuentra el archivo INI de orvo definido."));
        return Falla(e);
    }

    for (int intento = 1;; ++intento) {
        const QList<ColumnaOrvo> fila = FilaRegistra(f, compatibleORVO116, e.tiempo.Ahora());
        log.Fechada(ConexionOrvo::TextoInsercion(fila));
        const Fallo fl = cnx.Agrega(fila);
        if (!fl) {
            ActualizaUltimaLectura(e, log);
            return -1;
        }
        log.Fechada(TextoFallo(fl));
        if (fl.numero == Fallo::SentenciaRechazada) {
            ActualizaUltimaLectura(e, log);
            return Falla(e);
        }
        if (fl.numero != Fallo::Generico || intento >= IntentosOrvo)
            return Falla(e);
    }
}
