#pragma once
// Windows code page 1252: the single-byte text of the database, of the
// phrase files and of rich text. Characters outside the page become "?".
#include <QByteArray>
#include <QString>

namespace cp1252 {
QString Decodifica(const QByteArray& bytes);
QString DecodificaByte(unsigned char b);
QByteArray Codifica(const QString& texto);
bool Representavel(QChar c);
// Code point of c in the page, or -1.
int Byte(QChar c);
}

// Letter case. "AZ": only the letters a to z change; "Pagina": the code
// page's own rules (accented letters change too).
QString MaiusculasAZ(const QString& s);
QString MinusculasAZ(const QString& s);
QString MaiusculasPagina(const QString& s);
QString MinusculasPagina(const QString& s);
