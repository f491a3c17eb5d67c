#pragma once
// What the DICOM send of a stored exam asks of the report production (a
// higher library, which hands its implementation over at start): the
// report options laid out for the open exam without showing them, the
// report sent to the DICOM store with them, and the options freed.
class TEnvioDicomFluxo {
public:
    virtual ~TEnvioDicomFluxo() = default;
    // The report options of the open exam, made and set from the exam.
    virtual void PreparaOpcoesRelatorio() = 0;
    // The open exam's report to the DICOM store with those options; true
    // when every step succeeded.
    virtual bool EnviaDicom() = 0;
    // Frees what PreparaOpcoesRelatorio made (also after a failure).
    virtual void LiberaOpcoesRelatorio() = 0;
};

// Set at start by the program (null: exams are not sent).
extern TEnvioDicomFluxo* pEnvioDicomFluxo;
