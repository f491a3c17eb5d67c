#pragma once
// Texts of DICOM objects: the character set an object's texts need, and
// Decimal String values.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dicom {

// "ISO_IR 100" when every text fits ISO 8859-1 (Latin-1), else
// "ISO_IR 192" (UTF-8).
QString ConjuntoCaracteresPara(const QStringList& textos);
// A text in the bytes of that character set.
QByteArray CodificaTexto(const QString& texto, const QString& conjunto);

// A Decimal String: "." as decimal mark (a comma becomes one), no blanks;
// empty when the text is no finite number or does not fit 16 characters.
QString NumeroDecimalDicom(const QString& texto);

// A Code String (modality, sex): the letters a-z upper-cased and the blanks
// around it dropped, as peers match and file them.
QString CodigoDicom(const QString& texto);

// Date YYYYMMDD and time HHMMSS[.FFFFFF] as DICOM wants them; anything else
// is left out (empty).
QString DataDicom(const QString& texto);
QString HoraDicom(const QString& texto);

} // namespace dicom
