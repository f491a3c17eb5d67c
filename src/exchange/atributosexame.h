#pragma once
// The texts A1-A15 a report's DICOM objects carry, taken from the exam and
// its patient: what the report's DICOM output passes to the conversion.
#include "exchange/dicom/vltdcm.h"

class TExameMRPA;
class TPaciente;

// Size and weight come from the worklist texts kept with the exam, else
// from the exam's height (cm, as metres "0.00") and weight (kg, "###"),
// always with "." as the decimal mark; a height or weight of 0 is no
// measurement and is left out.
dicom::TAtributosDicom AtributosDicomDoExame(const TExameMRPA& exame, const TPaciente& paciente);
