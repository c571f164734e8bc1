#include "comun/FuenteTiempo.h"

QDateTime RelojSistema::Ahora() const
{
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}
