/*
 * Gathers the texts of a report's DICOM objects from the exam and its patient. For patient ID,
 * size and weight the worklist text kept with the exam goes first, and the program's own record
 * fills in when that text is blank. Study and content share one exam moment, so their dates and
 * times are equal.
 */
#include "exchange/atributosexame.h"

#include "exam/examemrpa.h"
#include "platform/formato.h"
#include "store/paciente.h"

namespace {

// A moment of 0 or less counts as no date and gives an empty text; 5 March 2024 gives "20240305".
QString Data8(TDateTime v) { return v > 0 ? datahora::ParaQDate(v).toString(QStringLiteral("yyyyMMdd")) : QString(); }

QString Hora6(TDateTime v) { return v > 0 ? datahora::ParaQTime(v).toString(QStringLiteral("HHmmss")) : QString(); }

} // namespace

dicom::TAtributosDicom AtributosDicomDoExame(const TExameMRPA& exame, const TPaciente& paciente)
{
    dicom::TAtributosDicom a;
    a.accessionNumber = exame.PegaDcmAccessionNumber();
    a.nomePaciente = exame.PegaDcmPatientName();
    // The archive files the report under the worklist's patient when the
    // exam came from one; otherwise under the record number.
    a.idPaciente = exame.PegaDcmPatientId().trimmed().isEmpty() ? paciente.PegaProntuario() : exame.PegaDcmPatientId();
    a.dataNascimento = Data8(paciente.PegaDataNascimento());
    a.sexo = paciente.PegaSexo();
    a.altura = exame.PegaDcmPatientSize().trimmed();
    // Trimming above makes a worklist text of blanks count as absent. A height of 172 gives "1,72"
    // here and "1.72" after the replacement below.
    if (a.altura.isEmpty() && exame.PegaAltura() > 0)
        a.altura = formato::FormataNumero(exame.PegaAltura() * 0.01, QStringLiteral("0.00"));
    a.peso = exame.PegaDcmPatientWeight().trimmed();
    if (a.peso.isEmpty() && exame.PegaPeso() > 0)
        a.peso = formato::FormataNumero(exame.PegaPeso(), QStringLiteral("###"));
    // the program writes a decimal comma; DICOM wants a point
    a.altura.replace(u',', u'.');
    a.peso.replace(u',', u'.');
    a.studyInstanceUID = exame.PegaDcmStudyInstanceUID();
    a.modality = exame.PegaDcmModality();
    a.dataEstudo = Data8(exame.PegaDataExame());
    a.horaEstudo = Hora6(exame.PegaDataExame());
    a.dataConteudo = a.dataEstudo;
    a.horaConteudo = a.horaEstudo;
    a.medicoSolicitante = exame.PegaMedicoSolicitante();
    a.descricaoEstudo = exame.PegaDcmReqProcDesc();
    return a;
}
