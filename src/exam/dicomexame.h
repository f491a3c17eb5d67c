#pragma once
// What ties an exam to DICOM: the Study Instance UID of an exam that came
// from no worklist, and the weight and height texts of a worklist item.
#include <QString>

class TExameMRPA;
namespace db {
class TCampo;
class TParametro;
}

// Serial part of a recorder identity for the UID: the recorder kind digit
// dropped, then only the digits kept.
QString SerialParaStudyInstanceUID(const QString& gravador);

// The installation's UID root ("RaizUID" of the installation settings);
// empty while none is configured.
QString RaizUIDConfigurada();

// A new Study Instance UID for an exam recorded with 'gravador': the root,
// the recorder's serial digits and a unique suffix; the UUID form ("2.25.")
// while 'raiz' is empty or no usable UID root.
QString MontaStudyInstanceUID(const QString& gravador, const QString& raiz);

// Gives the exam a new Study Instance UID on the configured root.
void GeraStudyInstanceUID(TExameMRPA& exame);

// Weight (kg) and height texts of a worklist item into numbers. The last ","
// or "." of a text is its decimal mark; a height with one is in metres and
// becomes centimetres. An empty text leaves its number as it was. A text
// that is no number raises std::runtime_error and changes neither number.
void ConvertePesoAlturaWorklist(const QString& textoPeso, float& peso, const QString& textoAltura, float& altura);

// The Patient's Name of an exam made without a worklist, from the register's
// name: its "\", "^" and "=" (the value, component and group separators of
// a DICOM person name) become blanks, so the archive reads one whole name.
QString NomeDicomDoCadastro(const QString& nome);

// EXAMES.DCM_PATIENTNAME keeps the worklist's name as UTF-8 bytes, with no
// code page of its own: it may hold letters the database's code page lacks
// ("DVOŘÁK"), and goes on to the archive as it came.
void AjustaParametroNomeDicom(db::TParametro& parametro, const QString& nome);
QString NomeDicomDoCampo(const db::TCampo& campo);
