/*
 * Asks for a file through the elector, starting from the last one chosen. An empty answer changes
 * nothing: the remembered file and the text box both keep what they had.
 */
#include "BuscadorArchivos.h"

#include "ElectorArchivo.h"
#include "EnlaceAjustes.h"

QString BuscadorArchivos::Elige(const QString& filtroEspecifico)
{
    // The specific type comes first, so it is the one preselected.
    const QString filtro = filtroEspecifico + QStringLiteral(";;Todos los archivos (*)");
    const QString elegido = m_elector.AbreArchivo(m_ventana, QString(), m_ultimoArchivo, filtro);
    if (!elegido.isEmpty())
        m_ultimoArchivo = elegido;
    return elegido;
}

void BuscadorArchivos::Busca(QLineEdit* caja, const QString& filtroEspecifico, const EnlaceAjustes& enlace)
{
    const QString elegido = Elige(filtroEspecifico);
    if (!elegido.isEmpty())
        enlace.FijaTexto(caja, elegido);
}
