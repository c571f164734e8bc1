// Produces the empty local database of a program folder. An existing file is
// left alone, so a rebuild never wipes an operator's data.
#include "comun/BaseLocal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "uso: quorvik_creabase RUTA\n");
        return 2;
    }
    if (QFileInfo::exists(args.at(1)))
        return 0;
    const Fallo f = CreaBaseLocalVacia(args.at(1));
    if (f) {
        std::fprintf(stderr, "%s\n", qPrintable(TextoFallo(f)));
        return 1;
    }
    return 0;
}
