#pragma once

class QCoreApplication;

// Qt's own texts (the standard buttons of the boxes, the file dialog) in
// Spanish, whatever language the desktop speaks: the program's operators read
// Spanish, and a box asking in Spanish must not answer "Yes" or "No". Answers
// whether Qt's translation was found; without it Qt's texts stay in English.
bool CargaTraduccionQt(QCoreApplication& app);
