/*
 * Each override forwards its arguments unchanged to the wrapped control, m_real, and appends its
 * own name to llamadas, so a test can compare the sequence of calls that was made. Calls with a
 * result run the real method first and hand its answer to Nota, which adds the name and returns
 * that answer as it is. The void calls have no answer to pass along, so they append the name
 * themselves and then forward. Neither arguments nor results are kept, and a call that fails is
 * listed just like one that succeeds.
 */
#include "ControlRelojEspia.h"

QStringList ControlRelojEspia::Llamadas(const QStringList& solo) const
{
    // An empty filter means no filter, not an empty result.
    if (solo.isEmpty())
        return llamadas;
    QStringList filtradas;
    // Walking the calls rather than the filter keeps call order and repeats. The calls LeeModelo,
    // LeeEstado, LeeModelo, Desconecta filtered by Desconecta and LeeModelo give LeeModelo,
    // LeeModelo, Desconecta.
    for (const QString& l : llamadas)
        if (solo.contains(l))
            filtradas.append(l);
    return filtradas;
}

bool ControlRelojEspia::EstableceClaveComunicacion(qint32 clave)
{
    // The forwarded call is an argument of Nota, so it has finished before the name is appended.
    // If the real control called back through this object meanwhile, those names would come first
    // in the list.
    return Nota("EstableceClaveComunicacion", m_real.EstableceClaveComunicacion(clave));
}
bool ControlRelojEspia::ConectaTCP(const QString& direccion, qint32 puerto)
{
    return Nota("ConectaTCP", m_real.ConectaTCP(direccion, puerto));
}
bool ControlRelojEspia::ConectaSerie(qint32 puerto, qint32 maquina, qint32 baudios)
{
    return Nota("ConectaSerie", m_real.ConectaSerie(puerto, maquina, baudios));
}
void ControlRelojEspia::Desconecta()
{
    // Here the name goes in before the real call, the reverse of the calls that return bool. The
    // difference shows only if something reads or extends llamadas while the real call runs.
    llamadas.append(QStringLiteral("Desconecta"));
    m_real.Desconecta();
}
bool ControlRelojEspia::LeeEstado(qint32 maquina, qint32 contador, qint32& valor)
{
    // valor is handed on by reference, so the real control works directly on the caller's variable
    // and no copy is held here.
    return Nota("LeeEstado", m_real.LeeEstado(maquina, contador, valor));
}
bool ControlRelojEspia::LeeModelo(qint32 maquina, QString& modelo)
{
    return Nota("LeeModelo", m_real.LeeModelo(maquina, modelo));
}
bool ControlRelojEspia::PreparaLecturaFichadas(qint32 maquina)
{
    return Nota("PreparaLecturaFichadas", m_real.PreparaLecturaFichadas(maquina));
}
bool ControlRelojEspia::LeeFichadaByN(qint32 maquina, qint32& enrolamiento, qint32& verificacion, qint32& evento,
                                      QString& fechaHora)
{
    // A loop that reads until the answer is false leaves one entry more than the records it got:
    // three records give four entries.
    return Nota("LeeFichadaByN", m_real.LeeFichadaByN(maquina, enrolamiento, verificacion, evento, fechaHora));
}
bool ControlRelojEspia::LeeFichadaColor(qint32 maquina, QString& enrolamiento, qint32& verificacion, qint32& evento,
                                        qint32& anio, qint32& mes, qint32& dia, qint32& hora, qint32& minuto,
                                        qint32& segundo, qint32& codigoTrabajo)
{
    return Nota("LeeFichadaColor", m_real.LeeFichadaColor(maquina, enrolamiento, verificacion, evento, anio, mes, dia,
                                                          hora, minuto, segundo, codigoTrabajo));
}
bool ControlRelojEspia::BorraFichadas(qint32 maquina)
{
    return Nota("BorraFichadas", m_real.BorraFichadas(maquina));
}
bool ControlRelojEspia::BorraAdministradores(qint32 maquina)
{
    return Nota("BorraAdministradores", m_real.BorraAdministradores(maquina));
}
bool ControlRelojEspia::FijaFechaHora(qint32 maquina)
{
    return Nota("FijaFechaHora", m_real.FijaFechaHora(maquina));
}
bool ControlRelojEspia::PreparaLecturaUsuarios(qint32 maquina)
{
    return Nota("PreparaLecturaUsuarios", m_real.PreparaLecturaUsuarios(maquina));
}
bool ControlRelojEspia::LeeUsuarioSiguienteByN(qint32 maquina, qint32& enrolamiento, QString& nombre, QString& clave,
                                               qint32& privilegio, bool& habilitado)
{
    // The ByN and Color variants are noted as distinct names and the filter compares whole
    // strings, so "LeeUsuarioSiguiente" alone would match neither.
    return Nota("LeeUsuarioSiguienteByN",
                m_real.LeeUsuarioSiguienteByN(maquina, enrolamiento, nombre, clave, privilegio, habilitado));
}
bool ControlRelojEspia::LeeUsuarioSiguienteColor(qint32 maquina, QString& enrolamiento, QString& nombre, QString& clave,
                                                 qint32& privilegio, bool& habilitado)
{
    return Nota("LeeUsuarioSiguienteColor",
                m_real.LeeUsuarioSiguienteColor(maquina, enrolamiento, nombre, clave, privilegio, habilitado));
}
bool ControlRelojEspia::LeeUsuarioByN(qint32 maquina, qint32 enrolamiento, QString& nombre, QString& clave,
                                      qint32& privilegio, bool& habilitado)
{
    return Nota("LeeUsuarioByN", m_real.LeeUsuarioByN(maquina, enrolamiento, nombre, clave, privilegio, habilitado));
}
bool ControlRelojEspia::LeeUsuarioColor(qint32 maquina, const QString& enrolamiento, QString& nombre, QString& clave,
                                        qint32 privilegio, bool& habilitado)
{
    // privilegio is an input here, passed by value, while LeeUsuarioByN takes it by reference. The
    // signature has to follow the base class, or override stops it compiling.
    return Nota("LeeUsuarioColor",
                m_real.LeeUsuarioColor(maquina, enrolamiento, nombre, clave, privilegio, habilitado));
}
bool ControlRelojEspia::EscribeUsuarioByN(qint32 maquina, qint32 enrolamiento, const QString& nombre,
                                          const QString& clave, qint32 privilegio, bool habilitado)
{
    return Nota("EscribeUsuarioByN",
                m_real.EscribeUsuarioByN(maquina, enrolamiento, nombre, clave, privilegio, habilitado));
}
bool ControlRelojEspia::EscribeUsuarioColor(qint32 maquina, const QString& enrolamiento, const QString& nombre,
                                            const QString& clave, qint32 privilegio, bool habilitado)
{
    return Nota("EscribeUsuarioColor",
                m_real.EscribeUsuarioColor(maquina, enrolamiento, nombre, clave, privilegio, habilitado));
}
void ControlRelojEspia::FijaNumeroTarjeta(qint32 tarjeta)
{
    // Two calls with different card numbers look the same in the list, since the number is not
    // noted.
    llamadas.append(QStringLiteral("FijaNumeroTarjeta"));
    m_real.FijaNumeroTarjeta(tarjeta);
}
bool ControlRelojEspia::EscribeHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 dedo,
                                         qint32 privilegio, const QString& plantilla, qint32 bandera)
{
    // respaldo and dedo are neighbours of the same type, so swapping them would still compile;
    // keep the order of the declaration.
    return Nota("EscribeHuellaByN",
                m_real.EscribeHuellaByN(maquina, enrolamiento, respaldo, dedo, privilegio, plantilla, bandera));
}
bool ControlRelojEspia::EscribeHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo,
                                           const QString& plantilla)
{
    return Nota("EscribeHuellaColor", m_real.EscribeHuellaColor(maquina, enrolamiento, dedo, plantilla));
}
bool ControlRelojEspia::BorraHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 dedo)
{
    return Nota("BorraHuellaByN", m_real.BorraHuellaByN(maquina, enrolamiento, dedo));
}
bool ControlRelojEspia::BorraHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo)
{
    return Nota("BorraHuellaColor", m_real.BorraHuellaColor(maquina, enrolamiento, dedo));
}
bool ControlRelojEspia::BorraUsuarioByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 tipo)
{
    return Nota("BorraUsuarioByN", m_real.BorraUsuarioByN(maquina, enrolamiento, respaldo, tipo));
}
bool ControlRelojEspia::BorraUsuarioColor(qint32 maquina, const QString& enrolamiento, qint32 tipo)
{
    return Nota("BorraUsuarioColor", m_real.BorraUsuarioColor(maquina, enrolamiento, tipo));
}
bool ControlRelojEspia::LeeHuella(qint32 maquina, qint32 enrolamiento, qint32 dedo, QString& plantilla,
                                  qint32& longitud)
{
    return Nota("LeeHuella", m_real.LeeHuella(maquina, enrolamiento, dedo, plantilla, longitud));
}
void ControlRelojEspia::FijaIndicadorTransferencia(bool activo)
{
    // Switching the indicator on and switching it off leave the same entry: the list shows that it
    // was set, not to which value.
    llamadas.append(QStringLiteral("FijaIndicadorTransferencia"));
    m_real.FijaIndicadorTransferencia(activo);
}
