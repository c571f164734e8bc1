#include "CargaListaRegistradores.h"

#include "comun/LogCorrida.h"
#include "registradores/AbmRegistradores.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QtDebug>

void OrdenaListaRegistradores(QTreeWidget* lista, int columna)
{
    // A negative column, Qt's value for no sorting, becomes column 0.
    lista->sortItems(std::max(columna, 0), Qt::AscendingOrder);
}

void CargaListaRegistradores(QTreeWidget* lista, const QString& rutaBase, LogCorrida* logCorrida)
{
    lista->clear();
    QList<AbmRegistradores::FilaLista> filas;
    const Fallo f = AbmRegistradores::LeeLista(rutaBase, filas);
    QTreeWidgetItem* primera = nullptr;
    for (const auto& fila : filas) {
        auto* item = new QTreeWidgetItem(lista, QStringList{fila.idreloj, fila.descripcion, fila.numero});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // The pointer is kept because sorting moves rows: index 0 may be another item afterwards.
        if (!primera)
            primera = item;
    }
    if (f) {
        const QString linea = QStringLiteral(" >> Rutina CargaListaRegistradores. ") + TextoFallo(f);
        if (logCorrida)
            logCorrida->LineaSimple(linea);
        else
            qWarning().noquote() << linea;
    } else {
        OrdenaListaRegistradores(lista, lista->sortColumn());
    }
    // The first row added is the one selected, wherever the sort put it.
    if (primera)
        lista->setCurrentItem(primera);
}
