#include "personas/Privilegios.h"

namespace {

// Value 2 is spelt differently in each place; operators know these texts.
QString Texto(const char* const (&textos)[4], qint32 privilegio)
{
    if (privilegio < 0 || privilegio > 3)
        return QString();
    return QLatin1String(textos[privilegio]);
}

const char* const kLista[4] = {"Persona", "Enrolador", "Administrdor", "Supervisor"};
const char* const kCaja[4] = {"Persona", "Enrolador", "Adminsitrador", "Supervisor"};
const char* const kReloj[4] = {"Persona", "Enrolador", "Administrador", "Supervisor"};

} // namespace

QString TextoPrivilegioLista(qint32 privilegio)
{
    return Texto(kLista, privilegio);
}

QStringList TextosPrivilegioCaja()
{
    QStringList textos;
    for (const char* t : kCaja)
        textos.append(QLatin1String(t));
    return textos;
}

bool PrivilegioDeTextoCaja(const QString& texto, qint32& privilegio)
{
    const int i = TextosPrivilegioCaja().indexOf(texto);
    if (i < 0)
        return false;
    privilegio = i;
    return true;
}

QString TextoPrivilegioReloj(qint32 privilegio)
{
    return Texto(kReloj, privilegio);
}

qint32 PrivilegioDeTextoReloj(const QString& texto)
{
    for (qint32 i = 0; i < 4; ++i)
        if (texto == QLatin1String(kReloj[i]))
            return i;
    return 0;
}
