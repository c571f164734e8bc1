/*
 * Turns an operation on the clock into one line of text, stores it in `llamadas`, and lets the
 * real control run only when Anota answers true. The bool operations rely on && evaluating Anota
 * first: a call that `falla` picks returns false with the real control untouched, and otherwise
 * the result is the real control's own. The void operations use an if to the same end. The line is
 * stored before `falla` is asked, so refused calls keep their place in the sequence that Llamadas
 * later reduces to names.
 */
#include "ControlRelojGrabado.h"

// Keeps order and repetitions: three reads in a row give their name three times. The filter
// compares whole names, case included, so "LeeUsuario" does not select "LeeUsuarioByN(1,7)".
QStringList ControlRelojGrabado::Llamadas(const QStringList& solo) const
{
    QStringList nombres;
    for (const QString& l : llamadas) {
        const QString nombre = l.left(l.indexOf(QLatin1Char('(')));
        if (solo.isEmpty() || solo.contains(nombre))
            nombres.append(nombre);
    }
    return nombres;
}

// The one place where calls are stored and refused. It must run exactly once per operation and
// before the real control, or the list would no longer match what the caller did.
bool ControlRelojGrabado::Anota(const QString& llamada)
{
    // Stored before `falla` is asked, so a `falla` that counts entries in `llamadas`, to refuse
    // the third read for example, already finds the current call among them.
    llamadas.append(llamada);
    // An unset std::function tests as false, so without a `falla` every call goes through;
    // invoking it while empty would throw. `falla` answers true to refuse, hence the negation.
    return !(falla && falla(llamada));
}

bool ControlRelojGrabado::EstableceClaveComunicacion(qint32 clave)
{
    return Anota(QStringLiteral("EstableceClaveComunicacion(") + QString::number(clave) + QLatin1Char(')')) &&
           m_real.EstableceClaveComunicacion(clave);
}

// Arguments are joined by a comma with no space, and a test that compares the full line has to
// match that exactly.
bool ControlRelojGrabado::ConectaTCP(const QString& direccion, qint32 puerto)
{
    return Anota(QStringLiteral("ConectaTCP(") + direccion + QLatin1Char(',') + QString::number(puerto) +
                 QLatin1Char(')')) &&
           m_real.ConectaTCP(direccion, puerto);
}

// The line keeps the parameter order, port, machine, speed: port 1, machine 2 at 115200 gives
// "ConectaSerie(1,2,115200)".
bool ControlRelojGrabado::ConectaSerie(qint32 puerto, qint32 maquina, qint32 baudios)
{
    return Anota(QStringLiteral("ConectaSerie(") + QString::number(puerto) + QLatin1Char(',') +
                 QString::number(maquina) + QLatin1Char(',') + QString::number(baudios) + QLatin1Char(')')) &&
           m_real.ConectaSerie(puerto, maquina, baudios);
}

// With no result to return, a refused disconnection is silent for the caller: the line is there,
// but the real control is not told to disconnect.
void ControlRelojGrabado::Desconecta()
{
    if (Anota(QStringLiteral("Desconecta()")))
        m_real.Desconecta();
}

// Only inputs go in the line. `valor` is an output, unknown when the line is written, and a
// refused call leaves it as the caller had it.
bool ControlRelojGrabado::LeeEstado(qint32 maquina, qint32 contador, qint32& valor)
{
    return Anota(QStringLiteral("LeeEstado(") + QString::number(maquina) + QLatin1Char(',') +
                 QString::number(contador) + QLatin1Char(')')) &&
           m_real.LeeEstado(maquina, contador, valor);
}

// A refused read does not touch `modelo`, so the caller still holds whatever text it passed in.
bool ControlRelojGrabado::LeeModelo(qint32 maquina, QString& modelo)
{
    return Anota(QStringLiteral("LeeModelo(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.LeeModelo(maquina, modelo);
}

bool ControlRelojGrabado::PreparaLecturaFichadas(qint32 maquina)
{
    return Anota(QStringLiteral("PreparaLecturaFichadas(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.PreparaLecturaFichadas(maquina);
}

// The line names only the machine, so successive reads give identical lines: "LeeFichadaByN(1)"
// again and again. To refuse one read in the middle, `falla` must count calls, since the text
// cannot tell them apart.
bool ControlRelojGrabado::LeeFichadaByN(qint32 maquina, qint32& enrolamiento, qint32& verificacion, qint32& evento,
                                        QString& fechaHora)
{
    return Anota(QStringLiteral("LeeFichadaByN(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.LeeFichadaByN(maquina, enrolamiento, verificacion, evento, fechaHora);
}

// Has a name of its own, so a test can tell from Llamadas which of the two punch reads the caller
// chose. All the date and time parts are outputs and stay out of the line.
bool ControlRelojGrabado::LeeFichadaColor(qint32 maquina, QString& enrolamiento, qint32& verificacion, qint32& evento,
                                          qint32& anio, qint32& mes, qint32& dia, qint32& hora, qint32& minuto,
                                          qint32& segundo, qint32& codigoTrabajo)
{
    return Anota(QStringLiteral("LeeFichadaColor(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.LeeFichadaColor(maquina, enrolamiento, verificacion, evento, anio, mes, dia, hora, minuto, segundo,
                                  codigoTrabajo);
}

// Refusing this call leaves the real control's punches unrequested for deletion, while the list
// still shows that the caller tried.
bool ControlRelojGrabado::BorraFichadas(qint32 maquina)
{
    return Anota(QStringLiteral("BorraFichadas(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.BorraFichadas(maquina);
}

// Recorded apart from HabilitaRegistrador, so filtering Llamadas by both names shows whether the
// caller pairs them and in which order.
bool ControlRelojGrabado::DeshabilitaRegistrador(qint32 maquina)
{
    return Anota(QStringLiteral("DeshabilitaRegistrador(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.DeshabilitaRegistrador(maquina);
}

bool ControlRelojGrabado::HabilitaRegistrador(qint32 maquina)
{
    return Anota(QStringLiteral("HabilitaRegistrador(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.HabilitaRegistrador(maquina);
}

bool ControlRelojGrabado::BorraAdministradores(qint32 maquina)
{
    return Anota(QStringLiteral("BorraAdministradores(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.BorraAdministradores(maquina);
}

// The interface passes no time, so the line cannot show which one was set, only the machine.
bool ControlRelojGrabado::FijaFechaHora(qint32 maquina)
{
    return Anota(QStringLiteral("FijaFechaHora(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.FijaFechaHora(maquina);
}

bool ControlRelojGrabado::PreparaLecturaUsuarios(qint32 maquina)
{
    return Anota(QStringLiteral("PreparaLecturaUsuarios(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.PreparaLecturaUsuarios(maquina);
}

// `enrolamiento` is an output here and is left out of the line; in LeeUsuarioByN the caller
// supplies it, so there it is recorded.
bool ControlRelojGrabado::LeeUsuarioSiguienteByN(qint32 maquina, qint32& enrolamiento, QString& nombre, QString& clave,
                                                 qint32& privilegio, bool& habilitado)
{
    return Anota(QStringLiteral("LeeUsuarioSiguienteByN(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.LeeUsuarioSiguienteByN(maquina, enrolamiento, nombre, clave, privilegio, habilitado);
}

bool ControlRelojGrabado::LeeUsuarioSiguienteColor(qint32 maquina, QString& enrolamiento, QString& nombre,
                                                   QString& clave, qint32& privilegio, bool& habilitado)
{
    return Anota(QStringLiteral("LeeUsuarioSiguienteColor(") + QString::number(maquina) + QLatin1Char(')')) &&
           m_real.LeeUsuarioSiguienteColor(maquina, enrolamiento, nombre, clave, privilegio, habilitado);
}

// Names the user asked for, so `falla` can refuse a single one: "LeeUsuarioByN(1,7)" fails while
// "LeeUsuarioByN(1,8)" goes on.
bool ControlRelojGrabado::LeeUsuarioByN(qint32 maquina, qint32 enrolamiento, QString& nombre, QString& clave,
                                        qint32& privilegio, bool& habilitado)
{
    return Anota(QStringLiteral("LeeUsuarioByN(") + QString::number(maquina) + QLatin1Char(',') +
                 QString::number(enrolamiento) + QLatin1Char(')')) &&
           m_real.LeeUsuarioByN(maquina, enrolamiento, nombre, clave, privilegio, habilitado);
}

// Here `privilegio` arrives by value, which makes it an input, so it is part of the line:
// "LeeUsuarioColor(1,7,0)". The ByN read takes it by reference and leaves it out.
bool ControlRelojGrabado::LeeUsuarioColor(qint32 maquina, const QString& enrolamiento, QString& nombre, QString& clave,
                                          qint32 privilegio, bool& habilitado)
{
    return Anota(QStringLiteral("LeeUsuarioColor(") + QString::number(maquina) + QLatin1Char(',') + enrolamiento +
                 QLatin1Char(',') + QString::number(privilegio) + QLatin1Char(')')) &&
           m_real.LeeUsuarioColor(maquina, enrolamiento, nombre, clave, privilegio, habilitado);
}

// Writes record all their arguments. Texts go in as they are, without quotes or escapes, and an
// empty one leaves two commas together: "EscribeUsuarioByN(1,7,Ana,,0,1)" has an empty `clave`. A
// comma inside `nombre` looks like a separator, so compare whole lines instead of splitting them.
bool ControlRelojGrabado::EscribeUsuarioByN(qint32 maquina, qint32 enrolamiento, const QString& nombre,
                                            const QString& clave, qint32 privilegio, bool habilitado)
{
    return Anota(QStringLiteral("EscribeUsuarioByN(") + QString::number(maquina) + QLatin1Char(',') +
                 QString::number(enrolamiento) + QLatin1Char(',') + nombre + QLatin1Char(',') + clave +
                 QLatin1Char(',') + QString::number(privilegio) + QLatin1Char(',') + QString::number(int(habilitado)) +
                 QLatin1Char(')')) &&
           m_real.EscribeUsuarioByN(maquina, enrolamiento, nombre, clave, privilegio, habilitado);
}

// `enrolamiento` is text and is recorded untouched, so "007" keeps its zeros, which the numeric
// ByN form cannot show. The int conversion writes `habilitado` as 1 or 0.
bool ControlRelojGrabado::EscribeUsuarioColor(qint32 maquina, const QString& enrolamiento, const QString& nombre,
                                              const QString& clave, qint32 privilegio, bool habilitado)
{
    return Anota(QStringLiteral("EscribeUsuarioColor(") + QString::number(maquina) + QLatin1Char(',') + enrolamiento +
                 QLatin1Char(',') + nombre + QLatin1Char(',') + clave + QLatin1Char(',') + QString::number(privilegio) +
                 QLatin1Char(',') + QString::number(int(habilitado)) + QLatin1Char(')')) &&
           m_real.EscribeUsuarioColor(maquina, enrolamiento, nombre, clave, privilegio, habilitado);
}

// When refused, the real control does not receive the number, so NumeroTarjeta, which asks that
// control, will not reflect it.
void ControlRelojGrabado::FijaNumeroTarjeta(qint32 tarjeta)
{
    if (Anota(QStringLiteral("FijaNumeroTarjeta(") + QString::number(tarjeta) + QLatin1Char(')')))
        m_real.FijaNumeroTarjeta(tarjeta);
}

// `respaldo` comes before `dedo` in both the parameters and the line; swapping them in one place
// only would make tests compare the wrong numbers. The template is recorded whole, so lines can be
// long.
bool ControlRelojGrabado::EscribeHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 dedo,
                                           qint32 privilegio, const QString& plantilla, qint32 bandera)
{
    return Anota(QStringLiteral("EscribeHuellaByN(") + QString::number(maquina) + QLatin1Char(',') +
                 QString::number(enrolamiento) + QLatin1Char(',') + QString::number(respaldo) + QLatin1Char(',') +
                 QString::number(dedo) + QLatin1Char(',') + QString::number(privilegio) + QLatin1Char(',') + plantilla +
                 QLatin1Char(',') + QString::number(bandera) + QLatin1Char(')')) &&
           m_real.EscribeHuellaByN(maquina, enrolamiento, respaldo, dedo, privilegio, plantilla, bandera);
}

// Carries no `respaldo`, `privilegio` or `bandera`, so its line has four values where the ByN one
// has seven.
bool ControlRelojGrabado::EscribeHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo,
                                             const QString& plantilla)
{
    return Anota(QStringLiteral("EscribeHuellaColor(") + QString::number(maquina) + QLatin1Char(',') + enrolamiento +
                 QLatin1Char(',') + QString::number(dedo) + QLatin1Char(',') + plantilla + QLatin1Char(')')) &&
           m_real.EscribeHuellaColor(maquina, enrolamiento, dedo, plantilla);
}

bool ControlRelojGrabado::BorraHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 dedo)
{
    return Anota(QStringLiteral("BorraHuellaByN(") + QString::number(maquina) + QLatin1Char(',') +
                 QString::number(enrolamiento) + QLatin1Char(',') + QString::number(dedo) + QLatin1Char(')')) &&
           m_real.BorraHuellaByN(maquina, enrolamiento, dedo);
}

bool ControlRelojGrabado::BorraHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo)
{
    return Anota(QStringLiteral("BorraHuellaColor(") + QString::number(maquina) + QLatin1Char(',') + enrolamiento +
                 QLatin1Char(',') + QString::number(dedo) + QLatin1Char(')')) &&
           m_real.BorraHuellaColor(maquina, enrolamiento, dedo);
}

// Four numbers, with `respaldo` third and `tipo` last; the Color form has no `respaldo`, so its
// third value is `tipo`.
bool ControlRelojGrabado::BorraUsuarioByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 tipo)
{
    return Anota(QStringLiteral("BorraUsuarioByN(") + QString::number(maquina) + QLatin1Char(',') +
                 QString::number(enrolamiento) + QLatin1Char(',') + QString::number(respaldo) + QLatin1Char(',') +
                 QString::number(tipo) + QLatin1Char(')')) &&
           m_real.BorraUsuarioByN(maquina, enrolamiento, respaldo, tipo);
}

bool ControlRelojGrabado::BorraUsuarioColor(qint32 maquina, const QString& enrolamiento, qint32 tipo)
{
    return Anota(QStringLiteral("BorraUsuarioColor(") + QString::number(maquina) + QLatin1Char(',') + enrolamiento +
                 QLatin1Char(',') + QString::number(tipo) + QLatin1Char(')')) &&
           m_real.BorraUsuarioColor(maquina, enrolamiento, tipo);
}

// `plantilla` and `longitud` are filled only by the real control; after a refusal they keep their
// previous contents, so the caller has to go by the result.
bool ControlRelojGrabado::LeeHuella(qint32 maquina, qint32 enrolamiento, qint32 dedo, QString& plantilla,
                                    qint32& longitud)
{
    return Anota(QStringLiteral("LeeHuella(") + QString::number(maquina) + QLatin1Char(',') +
                 QString::number(enrolamiento) + QLatin1Char(',') + QString::number(dedo) + QLatin1Char(')')) &&
           m_real.LeeHuella(maquina, enrolamiento, dedo, plantilla, longitud);
}

// Recorded as 1 or 0, so switching on and switching off are different lines and `falla` can refuse
// just one of them.
void ControlRelojGrabado::FijaIndicadorTransferencia(bool activo)
{
    if (Anota(QStringLiteral("FijaIndicadorTransferencia(") + QString::number(int(activo)) + QLatin1Char(')')))
        m_real.FijaIndicadorTransferencia(activo);
}
