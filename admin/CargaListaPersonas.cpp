#include "CargaListaPersonas.h"

#include "personas/CargaPersonas.h"
#include "personas/Privilegios.h"

#include <QTreeWidget>

void CargaListaPersonas(QTreeWidget* lista, const QString& rutaBase, Dialogos& dialogos, TablaPersonas& personas)
{
    const qint32 n = CargaPersonas(rutaBase, dialogos, personas);
    lista->clear();
    // Entry 0 is skipped, and the size check covers a count beyond the table.
    for (qint32 i = 1; i <= n && i < personas.size(); ++i) {
        const DatosPersona& p = personas[i];
        auto* item = new QTreeWidgetItem(lista);
        item->setText(0, QString::number(p.idPersona));
        item->setText(1, p.per_apellido);
        item->setText(2, p.per_nombre);
        item->setText(3, QString::number(p.per_numero));
        item->setText(4, p.per_nombre_corto);
        item->setText(5, TextoPrivilegioLista(p.per_tipo));
        item->setText(6, QString::number(p.per_tarjeta));
    }
    // Text order puts "10" before "9".
    lista->sortItems(0, Qt::AscendingOrder);
}
